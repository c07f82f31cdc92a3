// An alarm that rings is also shown as a desktop notification: its name, and its time in the
// locale's form, or when the clock missed its minute (asleep, set forward) when it was missed.
// Its Stop ends the sound still ringing; its Snooze rings the alarm again ten minutes after the
// press, saved, so that a restart keeps it.
#include "ClockFixture.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/owl/Notification.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using mirelo::owl::Notification;
using mirelo::owl::NotificationAction;
using mirelo::owl::ShownNotifications;

struct Shown {
    std::string title, text;
    friend bool operator==(const Shown&, const Shown&) = default;
};

const std::vector<NotificationAction> StopAndSnooze{{"stop", "Stop"}, {"snooze", "Snooze"}};
const std::vector<NotificationAction> SnoozeOnly{{"snooze", "Snooze"}};

class AlarmNotification : public ClockFixture {
  protected:
    void SetUp() override {
        ClockFixture::SetUp();
        mirelo::audio::SetPlaySink([this](const char* name, UINT) {
            played.push_back(name ? std::optional<std::string>(name) : std::nullopt);
        });
        mirelo::owl::ForgetShownNotifications();
    }
    void TearDown() override {
        mirelo::audio::SetPlaySink(nullptr);
        ClockFixture::TearDown();
    }
    void At(int hour, int minute, int second = 0) {
        now.hour = hour, now.minute = minute, now.second = second;
    }
    std::vector<Notification> TickAt(int hour, int minute, int second = 0) {
        mirelo::owl::ForgetShownNotifications();
        played.clear();
        At(hour, minute, second);
        Tick();
        return ShownNotifications();
    }
    std::vector<Shown> ShownAt(int hour, int minute, int second = 0) {
        std::vector<Shown> shown;
        for (const Notification& n : TickAt(hour, minute, second))
            shown.push_back({n.title, n.text});
        return shown;
    }
    int Alarm(const char* name, int hour, int minute, int enable = 1) {
        auto& t = *window_->eventTable;
        const int row = AddAlarm(t, name);
        t[row].wavFile = "alarm.wav";
        t[row].time.hour = std::uint8_t(hour), t[row].time.minute = std::uint8_t(minute);
        t[row].date =
            TClockDate{std::int16_t(now.year), std::int8_t(now.day), std::int8_t(now.month)};
        t[row].enable = std::int16_t(enable);
        return row;
    }
    // The user's answer to a notification, as the desktop reports it.
    void Answer(const Notification& n, const char* key) {
        played.clear();
        mirelo::owl::NotificationAnswered(n.tag, key);
    }
    bool Stopped() const { return played == std::vector<std::optional<std::string>>{std::nullopt}; }

    std::vector<std::optional<std::string>> played; // nullopt: the sound playing was ended
};

TEST_F(AlarmNotification, EachAlarmThatRingsIsShownInRowOrder) {
    At(7, 29, 59);
    Start();
    auto& chimes = *window_->eventTable;
    chimes[1].wavFile = "minute.wav", chimes[1].enable = 1;
    Alarm("Off", 7, 30, 0);
    Alarm("Get up", 7, 30);
    Alarm("Tea", 7, 30);
    Alarm("Evening", 19, 5);
    EXPECT_EQ(ShownAt(7, 30, 0), (std::vector<Shown>{{"Get up", "7:30 AM"}, {"Tea", "7:30 AM"}}));
    // Chimes and ticks without an alarm show nothing.
    EXPECT_EQ(ShownAt(7, 30, 1), std::vector<Shown>{});
    EXPECT_EQ(ShownAt(7, 31, 0), std::vector<Shown>{});
    EXPECT_EQ(ShownAt(19, 5, 0), (std::vector<Shown>{{"Evening", "7:05 PM"}}));
}

// A minute the clock did not see rings its alarms at once, and says when they were due; there is
// nothing to stop any more, only to snooze.
TEST_F(AlarmNotification, AnAlarmRungLateSaysWhenItWasMissed) {
    At(7, 0, 0);
    Start();
    Alarm("Get up", 7, 30);
    Alarm("Now", 8, 15);
    const std::vector<Notification> shown = TickAt(8, 15, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Get up");
    EXPECT_EQ(shown[0].text, "missed at 7:30 AM");
    EXPECT_EQ(shown[0].actions, SnoozeOnly);
    EXPECT_EQ(shown[1].text, "8:15 AM");
    EXPECT_EQ(shown[1].actions, StopAndSnooze);
    EXPECT_NE(shown[0].tag, shown[1].tag);
    EXPECT_EQ(ShownAt(8, 16, 0), std::vector<Shown>{});
}

TEST_F(AlarmNotification, StopEndsTheSoundOfTheAlarmThatRangLast) {
    At(7, 29, 59);
    Start();
    Alarm("Get up", 7, 30);
    Alarm("Tea", 7, 30);
    Alarm("Later", 7, 31);
    const std::vector<Notification> first = TickAt(7, 30, 0);
    ASSERT_EQ(first.size(), 2u);
    // Either alarm of the tick: the first may still ring, the second may wait behind it.
    Answer(first[1], "stop");
    EXPECT_TRUE(Stopped());
    const std::vector<Notification> later = TickAt(7, 31, 0);
    ASSERT_EQ(later.size(), 1u);
    // The sound of 7:30 is over; the one playing now is another alarm's.
    Answer(first[0], "stop");
    EXPECT_EQ(played, std::vector<std::optional<std::string>>{});
    // Closed, the notification is answered no more; its Stop came too late.
    Answer(later[0], "");
    Answer(later[0], "stop");
    EXPECT_EQ(played, std::vector<std::optional<std::string>>{});
    Answer(Notification{"Nobody's", "", {}, 12345}, "stop");
    EXPECT_EQ(played, std::vector<std::optional<std::string>>{});
}

// Snooze moves the alarm to ten minutes after the press (not after the ring), ends its sound and
// saves it; it rings again then, with its actions, and a clock started anew rings it too.
TEST_F(AlarmNotification, SnoozeRingsAgainTenMinutesAfterThePress) {
    At(7, 29, 59);
    Start();
    const int row = Alarm("Get up", 7, 30);
    const std::vector<Notification> shown = TickAt(7, 30, 0);
    ASSERT_EQ(shown.size(), 1u);
    At(7, 32, 40);
    Answer(shown[0], "snooze");
    EXPECT_TRUE(Stopped());
    const TSoundEvent& e = (*window_->eventTable)[row];
    EXPECT_EQ(e.time.hour, 7);
    EXPECT_EQ(e.time.minute, 42);
    EXPECT_EQ(Saved("Alarms", "Time1"), "7:42 AM");
    EXPECT_EQ(Saved("Alarms", "Date1"), "3/5/95");
    EXPECT_EQ(Saved("Alarms", "Enable1"), "1");
    // Pressed again, the old notification moves nothing.
    Answer(shown[0], "snooze");
    EXPECT_EQ(e.time.minute, 42);

    EXPECT_EQ(ShownAt(7, 41, 0), std::vector<Shown>{});
    const std::vector<Notification> again = TickAt(7, 42, 0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, "7:42 AM");
    EXPECT_EQ(again[0].actions, StopAndSnooze);
    EXPECT_EQ(played, std::vector<std::optional<std::string>>{"alarm.wav"});

    // Snoozed again and the clock closed: the next start rings it at the new time.
    At(7, 43, 5);
    Answer(again[0], "snooze");
    Close();
    At(7, 50, 0);
    Start();
    EXPECT_EQ(ShownAt(7, 52, 59), std::vector<Shown>{});
    EXPECT_EQ(ShownAt(7, 53, 0), (std::vector<Shown>{{"Get up", "7:53 AM"}}));
}

TEST_F(AlarmNotification, SnoozeCarriesIntoTheNextDayMonthAndYear) {
    struct Case {
        mirelo::kernel::LocalClock press;
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {{1995, 3, 5, 23, 52, 30, 0}, "12:02 AM", "3/6/95"},
        {{1996, 2, 28, 23, 55, 0, 0}, "12:05 AM", "2/29/96"},
        {{1995, 2, 28, 23, 55, 0, 0}, "12:05 AM", "3/1/95"},
        {{1999, 12, 31, 23, 59, 59, 0}, "12:09 AM", "1/1/00"},
        {{1995, 3, 5, 10, 49, 0, 0}, "10:59 AM", "3/5/95"},
        {{1995, 3, 5, 10, 50, 0, 0}, "11:00 AM", "3/5/95"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.date);
        now = c.press;
        At(c.press.hour, c.press.minute == 0 ? 0 : c.press.minute - 1, 59);
        Start();
        Alarm("Late", c.press.hour, c.press.minute);
        const std::vector<Notification> shown = TickAt(c.press.hour, c.press.minute, 0);
        ASSERT_EQ(shown.size(), 1u);
        now = c.press;
        Answer(shown[0], "snooze");
        EXPECT_EQ(Saved("Alarms", "Time1"), c.time);
        EXPECT_EQ(Saved("Alarms", "Date1"), c.date);
        Close();
        WriteFile("mirelo.ini", "");
    }
}

// The alarm is found where it is now: an alarm deleted above it moves it up a row. One changed
// or deleted since it rang is not brought back by its old notification.
TEST_F(AlarmNotification, SnoozeFollowsTheAlarmAndLeavesOneChangedSince) {
    At(7, 29, 59);
    Start();
    auto& t = *window_->eventTable;
    Alarm("Above", 9, 0);
    Alarm("Get up", 7, 30);
    Alarm("Tea", 7, 30);
    const std::vector<Notification> shown = TickAt(7, 30, 0);
    ASSERT_EQ(shown.size(), 2u);
    DeleteAlarm(t, FirstAlarmRow);
    t[FirstAlarmRow + 1].time.minute = 35; // "Tea" set to 7:35 by hand
    At(7, 31, 0);
    Answer(shown[0], "snooze");
    EXPECT_EQ(std::string(t[FirstAlarmRow].name), "Get up");
    EXPECT_EQ(t[FirstAlarmRow].time.minute, 41);
    Answer(shown[1], "snooze");
    EXPECT_EQ(t[FirstAlarmRow + 1].time.minute, 35);
    DeleteAlarm(t, FirstAlarmRow);
    EXPECT_EQ(AlarmsInUse(t), 1);
}

} // namespace
