// The window's side of the tick: reads the clock, moves the second hand, plays and shows what
// the tick's decisions say is due, and asks for the next tick.
#include "app/ClockWindow.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/kernel/Clock.h"
#include "platform/owl/ClientDC.h"
#include "timefmt/SystemTime.h"

namespace {

constexpr UINT kAlarmFlags = SND_SYNC | SND_NODEFAULT;
constexpr UINT kChimeFlags = SND_ASYNC | SND_NODEFAULT;

} // namespace

void TClockWindow::EvTimer(UINT) {
    GetClockTime(currentTime);
    GetClockDate(currentDate);
    // At midnight the two readings may straddle the change of day; the second pair does not.
    TClockTime again;
    GetClockTime(again);
    if (again.hour != currentTime.hour || again.minute != currentTime.minute) {
        currentTime = again;
        GetClockDate(currentDate);
    }

    if (digital) {
        if (!tracking && visual.showSec == 1 && !IsIconic()) InvalidateRect(nullptr, false);
    } else if (!tracking && visual.showSec == 1) {
        DrawSecondHand(*clientDC, previousTime);
        DrawSecondHand(*clientDC, currentTime);
    }

    const TEventTable& table = *eventTable;
    const TClockTick::TDue due = tick.Decide(table, previousTime, currentTime, currentDate);
    for (const TClockTick::TAlarmDue& alarm : due.Alarms()) {
        const TSoundEvent& e = table[alarm.row];
        sndPlaySound(e.wavFile.c_str(), kAlarmFlags);
        char at[TSystem_time::TimeTextSize];
        timeFormat->FormatTime(e.time, at, TSystem_time::TimeHoursMinutes);
        NotifyAlarm(e, (alarm.missed ? std::string("missed at ") : "") + at, alarm.missed);
    }
    if (due.chimeRow >= 0) sndPlaySound(table[due.chimeRow].wavFile.c_str(), kChimeFlags);
    if (due.shownChanged && !tracking) InvalidateRect(nullptr, IsIconic() && iconClock);
    if (due.secondChime) sndPlaySound(table[SecondChimeRow].wavFile.c_str(), kChimeFlags);

    previousTime = currentTime;
    ArmTick();
}

bool TClockWindow::TickEverySecond() const {
    return TClockTick::EverySecond({settingsOpen > 0, (*eventTable)[SecondChimeRow].enable != 0,
                                    visual.showSec, IsIconic(), iconClock != 0, digital != 0});
}

void TClockWindow::ArmTick() {
    if (!eventTable || !clientDC) return; // not set up, or being destroyed
    const mirelo::kernel::LocalClock now = mirelo::kernel::ReadLocalClock();
    SetTimerAt(ClockTimerId, tick.NextTickAt(now, previousTime, TickEverySecond()));
}
