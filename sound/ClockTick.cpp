#include "sound/ClockTick.h"

#include <algorithm>
#include <optional>

namespace {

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

TClockTick::TDue TClockTick::Decide(const TEventTable& table, TClockTime previous,
                                    TClockTime current, TClockDate date) {
    TDue due;
    const bool newMinute = previous.minute != current.minute;
    const std::int64_t now = LocalMinute(date, current).value_or(0);
    // The first tick continues from the time the window was set up with, on today's date (or
    // yesterday's, when that time is later than now).
    std::int64_t before = previousMinute_;
    if (before < 0) {
        before = LocalMinute(date, previous).value_or(now);
        if (before > now) before -= kMinutesADay;
    }

    // Alarms: those of every minute since the previous tick, so that the minutes the clock
    // skipped (set forward, the machine asleep, the change to summer time) are not lost; when
    // the clock went back, only the minute it shows now, and only when its minute is new.
    std::int64_t from = before;
    if (now < before) from = newMinute ? now - 1 : now;
    from = std::max(from, now - kLongestCatchUp);
    const int end = EndOfAlarms(table);
    for (int row = FirstAlarmRow; row < end && now > from; ++row) {
        const TSoundEvent& e = table[row];
        const std::optional<std::int64_t> at = LocalMinute(e.date, e.time);
        if (!e.enable || !at || *at <= from || *at > now || ringLog_.Contains(row, e)) continue;
        due.alarms[std::size_t(due.alarmCount++)] = {row, *at < now};
        ringLog_.Add(row, e);
    }
    const bool alarmFired = due.alarmCount > 0;

    // Chimes: only for the minute that began now, never for skipped ones.
    if (newMinute) {
        if (previous.hour != current.hour && !alarmFired) {
            if (table[HourChimeRow].enable) due.chimeRow = HourChimeRow;
        } else if (!alarmFired && table[MinuteChimeRow].enable) {
            due.chimeRow = MinuteChimeRow;
        }
    }
    // Redraw whenever the face or title would show another time or date than they do, also when
    // the clock was set by whole hours and the minute's number stayed the same.
    due.shownChanged =
        newMinute || previous.hour != current.hour || now / kMinutesADay != before / kMinutesADay;

    const bool soundStarted = alarmFired || due.chimeRow >= 0;
    due.secondChime = table[SecondChimeRow].enable && !soundStarted;

    previousMinute_ = now;
    return due;
}

bool TClockTick::EverySecond(const TNeeds& needs) {
    // A settings dialog edits what the tick reads while it is open.
    if (needs.settingsOpen) return true;
    if (needs.secondChime) return true;
    if (needs.showSec != 1) return false;
    // Minimised, only the icon clock's second hand moves; digital shows no seconds there.
    if (needs.minimized) return needs.iconClock && !needs.digital;
    return true;
}

long long TClockTick::NextTickAt(const mirelo::kernel::LocalClock& now, TClockTime shown,
                                 bool everySecond) {
    // Between two minutes nothing else changes, unless a minute began that no tick has seen.
    const bool minuteSeen = now.minute == shown.minute && now.hour == shown.hour;
    long long due = now.epochSecond - now.second + 60;
    // Coming from the minute's rest the time on hand may be that old: a tick at once puts the
    // seconds right before the next second does.
    if (everySecond)
        due = rests_ ? now.epochSecond : now.epochSecond + 1;
    else if (!minuteSeen)
        due = now.epochSecond + 1;
    rests_ = !everySecond;
    return due;
}
