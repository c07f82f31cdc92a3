// An alarm that rings is also shown as a desktop notification: its name, and its time in the
// locale's form, or when the clock missed its minute (asleep, set forward) when it was missed.
#include "ClockFixture.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/owl/Notification.h"

#include <vector>

namespace {

using mirelo::owl::Notification;
using mirelo::owl::ShownNotifications;

class AlarmNotification : public ClockFixture {
  protected:
    void SetUp() override {
        ClockFixture::SetUp();
        mirelo::audio::SetPlaySink([](const char*, UINT) {});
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
        At(hour, minute, second);
        Tick();
        return ShownNotifications();
    }
    void Alarm(const char* name, int hour, int minute, int enable = 1) {
        auto& t = *window_->eventTable;
        const int row = AddAlarm(t, name);
        t[row].wavFile = "alarm.wav";
        t[row].time.hour = std::uint8_t(hour), t[row].time.minute = std::uint8_t(minute);
        t[row].date =
            TClockDate{std::int16_t(now.year), std::int8_t(now.day), std::int8_t(now.month)};
        t[row].enable = std::int16_t(enable);
    }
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
    EXPECT_EQ(TickAt(7, 30, 0),
              (std::vector<Notification>{{"Get up", "7:30 AM"}, {"Tea", "7:30 AM"}}));
    // Chimes and ticks without an alarm show nothing.
    EXPECT_EQ(TickAt(7, 30, 1), std::vector<Notification>{});
    EXPECT_EQ(TickAt(7, 31, 0), std::vector<Notification>{});
    EXPECT_EQ(TickAt(19, 5, 0), (std::vector<Notification>{{"Evening", "7:05 PM"}}));
}

// A minute the clock did not see rings its alarms at once, and says when they were due.
TEST_F(AlarmNotification, AnAlarmRungLateSaysWhenItWasMissed) {
    At(7, 0, 0);
    Start();
    Alarm("Get up", 7, 30);
    Alarm("Now", 8, 15);
    EXPECT_EQ(TickAt(8, 15, 0),
              (std::vector<Notification>{{"Get up", "missed at 7:30 AM"}, {"Now", "8:15 AM"}}));
    EXPECT_EQ(TickAt(8, 16, 0), std::vector<Notification>{});
}

} // namespace
