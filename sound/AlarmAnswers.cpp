// An alarm's notification offers Stop and Snooze; one slept through offers Snooze only. What
// they do is the clock's: Stop ends the sound of an alarm still ringing, Snooze also moves the
// alarm to ten minutes after the press and saves it, so that a restart rings it all the same.
#include "app/ClockWindow.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/kernel/Profile.h"
#include "platform/owl/Notification.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr const char* StopKey = "stop";
constexpr const char* SnoozeKey = "snooze";
constexpr int SnoozeMinutes = 10;

// The wall-clock minute the given number of minutes after the date and time.
std::pair<TClockDate, TClockTime> MinutesLater(TClockDate date, TClockTime time, int minutes) {
    using namespace std::chrono;
    const sys_days day{year{date.year} / month{unsigned(date.month)} / unsigned(date.day)};
    const sys_time<std::chrono::minutes> later =
        day + hours{time.hour} + std::chrono::minutes{time.minute + minutes};
    const sys_days laterDay = floor<days>(later);
    const year_month_day ymd{laterDay};
    const auto ofDay = duration_cast<std::chrono::minutes>(later - laterDay).count();
    TClockDate d{std::int16_t(int(ymd.year())), std::int8_t(unsigned(ymd.day())),
                 std::int8_t(unsigned(ymd.month()))};
    TClockTime t;
    t.hour = std::uint8_t(ofDay / 60), t.minute = std::uint8_t(ofDay % 60);
    return {d, t};
}

// The row in use that holds the alarm as it rang, its own row first: rows move up when one
// above is deleted. -1 when it is gone or has been changed since.
int RowOf(const TEventTable& table, const TRingingAlarm& alarm) {
    const int end = EndOfAlarms(table);
    for (int row = FirstAlarmRow; row < end; ++row) {
        const TSoundEvent& e = table[row];
        if (std::strcmp(e.name, alarm.name) == 0 && e.time.hour == alarm.time.hour &&
            e.time.minute == alarm.time.minute && e.date == alarm.date)
            return row;
    }
    return -1;
}

} // namespace

void TClockWindow::NotifyAlarm(const TSoundEvent& alarm, std::string text, bool missed) {
    mirelo::owl::Notification n{alarm.name, std::move(text), {}, 0};
    if (!missed) n.actions.push_back({StopKey, "Stop"});
    n.actions.push_back({SnoozeKey, "Snooze"});
    n.tag = ringingAlarms.Add(alarm, currentTime, currentDate);
    mirelo::owl::ShowNotification(n);
}

void TClockWindow::AlarmAnswered(std::uint64_t tag, const std::string& key) {
    const TRingingAlarm* alarm = ringingAlarms.Find(tag);
    if (!alarm) return;
    const bool stop = key == StopKey, snooze = key == SnoozeKey;
    // A later alarm may be playing now; the sound of this one is over then.
    if ((stop || snooze) && ringingAlarms.RangLast(tag)) sndPlaySound(nullptr, SND_SYNC);
    if (snooze) {
        TEventTable& table = *eventTable;
        const int row = RowOf(table, *alarm);
        if (row >= 0) {
            TClockTime time;
            TClockDate date;
            GetClockTime(time);
            GetClockDate(date);
            TSoundEvent& e = table[row];
            const auto [laterDate, laterTime] = MinutesLater(date, time, SnoozeMinutes);
            e.date = laterDate, e.time = laterTime, e.enable = 1;
            SaveEventTable(table, *timeFormat);
            if (!WritePrivateProfileString(nullptr, nullptr, nullptr, SettingsFile)) {
                const mirelo::kernel::ProfileError error = mirelo::kernel::LastProfileError();
                std::fprintf(stderr, "mirelo: cannot save the snoozed alarm to %s: %s\n",
                             error.path.c_str(), std::strerror(error.error));
            }
        }
    }
    ringingAlarms.Forget(tag);
}
