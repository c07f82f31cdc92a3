// The tick's decisions, with no window: which alarms and chimes are due in the minutes since the
// previous tick, whether the face and title would show another time, and when the next tick
// should come. The window reads the clock, asks, and plays, draws and arms what it is told.
#pragma once

#include "platform/kernel/Clock.h"
#include "sound/RingLog.h"
#include "sound/SoundEvent.h"
#include "timefmt/ClockTime.h"

#include <array>
#include <cstdint>
#include <span>

class TClockTick {
  public:
    struct TAlarmDue {
        int row = 0;
        bool missed = false; // due in a minute the clock skipped, not in this one
    };

    // What one tick does, in this order: ring the alarms in row order, start the chime, redraw,
    // start the second chime. A request counts as a started sound even for "<none>".
    struct TDue {
        std::array<TAlarmDue, EventTableSize - FirstAlarmRow> alarms{};
        int alarmCount = 0;
        int chimeRow = -1; // HourChimeRow or MinuteChimeRow; -1 for none
        bool secondChime = false;
        bool shownChanged = false; // the face or title would show another time or date
        std::span<const TAlarmDue> Alarms() const& {
            return {alarms.data(), std::size_t(alarmCount)};
        }
        // A view of a temporary would outlive it, as in a loop over Decide(...).Alarms().
        std::span<const TAlarmDue> Alarms() const&& = delete;
    };

    // The tick at `current` on `date`, after the window last showed `previous` (the previous
    // tick's time or a later paint's). The alarms it returns count as rung from here on.
    TDue Decide(const TEventTable& table, TClockTime previous, TClockTime current, TClockDate date);

    // What shows or sounds each second, or only once a minute.
    struct TNeeds {
        bool settingsOpen = false; // a settings dialog edits what the tick reads
        bool secondChime = false;
        int showSec = 0; // only 1 draws the seconds
        bool minimized = false;
        bool iconClock = false;
        bool digital = false;
    };
    static bool EverySecond(const TNeeds& needs);

    // The wall-clock second at which the next tick is due, when the window holds the time
    // `shown` (the previous tick's or paint's) and the clock reads `now`.
    long long NextTickAt(const mirelo::kernel::LocalClock& now, TClockTime shown, bool everySecond);

  private:
    TRingLog ringLog_;                 // alarms rung in this run
    std::int64_t previousMinute_ = -1; // local minutes since 1970 at the last tick; -1 before it
    bool rests_ = false;               // the tick was asked for the next minute, not second
};
