#include "app/ClockWindow.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/kernel/Clock.h"
#include "platform/owl/ClientDC.h"
#include "timefmt/SystemTime.h"

#include <algorithm>
#include <optional>

namespace {

constexpr UINT kAlarmFlags = SND_SYNC | SND_NODEFAULT;
constexpr UINT kChimeFlags = SND_ASYNC | SND_NODEFAULT;
constexpr std::int64_t kMinutesADay = 24 * 60;
// Alarms of minutes the clock skipped ring when it comes back, but not those of a longer
// absence: an alarm from the day before is of no use any more.
constexpr std::int64_t kLongestCatchUp = 12 * 60;

// Days from 1 January 1970 to the date, in the Gregorian calendar.
std::int64_t DayNumber(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The minute as the local wall clock counts it: minutes from midnight of 1 January 1970 by the
// dates and times the clock shows (a change to summer time skips 60 of them, the change back
// repeats 60). Empty for a time or date no clock shows.
std::optional<std::int64_t> LocalMinute(TClockDate date, TClockTime time) {
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month) || time.hour > 23 || time.minute > 59)
        return std::nullopt;
    return DayNumber(date.year, date.month, date.day) * kMinutesADay + time.hour * 60 + time.minute;
}

} // namespace

void TClockWindow::EvTimer(UINT) {
    bool alarmFired = false;
    bool soundStarted = false;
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

    const bool newMinute = previousTime.minute != currentTime.minute;
    const std::int64_t now = LocalMinute(currentDate, currentTime).value_or(0);
    // The first tick continues from the time the window was set up with, on today's date (or
    // yesterday's, when that time is later than now).
    std::int64_t before = previousTickMinute;
    if (before < 0) {
        before = LocalMinute(currentDate, previousTime).value_or(now);
        if (before > now) before -= kMinutesADay;
    }

    // Alarms: those of every minute since the previous tick, so that the minutes the clock
    // skipped (set forward, the machine asleep, the change to summer time) are not lost; when
    // the clock went back, only the minute it shows now, and only when its minute is new.
    std::int64_t from = before;
    if (now < before) from = newMinute ? now - 1 : now;
    from = std::max(from, now - kLongestCatchUp);
    TEventTable& table = *eventTable;
    const int end = EndOfAlarms(table);
    for (int row = FirstAlarmRow; row < end && now > from; ++row) {
        const TSoundEvent& e = table[row];
        const std::optional<std::int64_t> due = LocalMinute(e.date, e.time);
        if (!e.enable || !due || *due <= from || *due > now || ringLog.Contains(row, e)) continue;
        sndPlaySound(e.wavFile.c_str(), kAlarmFlags);
        char at[TSystem_time::TimeTextSize];
        timeFormat->FormatTime(e.time, at, TSystem_time::TimeHoursMinutes);
        NotifyAlarm(e, (*due < now ? std::string("missed at ") : "") + at, *due < now);
        ringLog.Add(row, e);
        alarmFired = soundStarted = true;
    }

    // Chimes: only for the minute that began now, never for skipped ones.
    if (newMinute) {
        if (previousTime.hour != currentTime.hour && !alarmFired) {
            if (table[HourChimeRow].enable) {
                sndPlaySound(table[HourChimeRow].wavFile.c_str(), kChimeFlags);
                soundStarted = true;
            }
        } else if (!alarmFired && table[MinuteChimeRow].enable) {
            sndPlaySound(table[MinuteChimeRow].wavFile.c_str(), kChimeFlags);
            soundStarted = true;
        }
    }
    // Redraw whenever the face or title would show another time or date than they do, also when
    // the clock was set by whole hours and the minute's number stayed the same.
    const bool shownChanged = newMinute || previousTime.hour != currentTime.hour ||
                              now / kMinutesADay != before / kMinutesADay;
    if (shownChanged && !tracking) InvalidateRect(nullptr, IsIconic() && iconClock);

    if (table[SecondChimeRow].enable && !soundStarted)
        sndPlaySound(table[SecondChimeRow].wavFile.c_str(), kChimeFlags);

    previousTime = currentTime;
    previousTickMinute = now;
    ArmTick();
}

bool TClockWindow::TickEverySecond() const {
    // A settings dialog edits what the tick reads while it is open.
    if (settingsOpen > 0) return true;
    if ((*eventTable)[SecondChimeRow].enable) return true;
    if (visual.showSec != 1) return false;
    // Minimised, only the icon clock's second hand moves; digital shows no seconds there.
    if (IsIconic()) return iconClock && !digital;
    return true;
}

void TClockWindow::ArmTick() {
    if (!eventTable || !clientDC) return; // not set up, or being destroyed
    const mirelo::kernel::LocalClock now = mirelo::kernel::ReadLocalClock();
    // Between two minutes nothing else changes, unless a minute began that no tick has seen.
    const bool minuteSeen = now.minute == previousTime.minute && now.hour == previousTime.hour;
    const bool everySecond = TickEverySecond();
    long long due = now.epochSecond - now.second + 60;
    // Coming from the minute's rest the time on hand may be that old: a tick at once puts the
    // seconds right before the next second does.
    if (everySecond)
        due = tickRests ? now.epochSecond : now.epochSecond + 1;
    else if (!minuteSeen)
        due = now.epochSecond + 1;
    tickRests = !everySecond;
    SetTimerAt(ClockTimerId, due);
}
