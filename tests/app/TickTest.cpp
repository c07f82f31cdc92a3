#include "ClockFixture.h"

#include "platform/audio/SndPlaySound.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Played {
    std::string name;
    UINT flags;
    friend bool operator==(const Played&, const Played&) = default;
};

std::ostream& operator<<(std::ostream& o, const Played& p) {
    return o << p.name << "/" << p.flags;
}

class Tick : public ClockFixture {
  protected:
    void SetUp() override {
        ClockFixture::SetUp();
        mirelo::audio::SetPlaySink([this](const char* name, UINT flags) {
            played.push_back({name, flags});
        });
    }
    void At(int hour, int minute, int second = 0) {
        now.hour = hour, now.minute = minute, now.second = second;
    }
    std::vector<Played> TickAt(int hour, int minute, int second = 0) {
        played.clear();
        At(hour, minute, second);
        window_->SendMessage(WM_TIMER, ClockTimerId, 0);
        return played;
    }
    void Chimes(int hour, int minute, int second) {
        auto& t = *window_->eventTable;
        t[0].wavFile = "hour.wav", t[0].enable = std::int16_t(hour);
        t[1].wavFile = "minute.wav", t[1].enable = std::int16_t(minute);
        t[2].wavFile = "tick.wav", t[2].enable = std::int16_t(second);
    }
    int Alarm(const char* name, const char* sound, int hour, int minute, int enable = 1) {
        auto& t = *window_->eventTable;
        int row = AddAlarm(t, name);
        t[row].wavFile = sound;
        t[row].time.hour = std::uint8_t(hour), t[row].time.minute = std::uint8_t(minute);
        t[row].date =
            TClockDate{std::int16_t(now.year), std::int8_t(now.day), std::int8_t(now.month)};
        t[row].enable = std::int16_t(enable);
        return row;
    }
    std::vector<Played> played;
};

const Played kHour{"hour.wav", 3}, kMinute{"minute.wav", 3}, kSecond{"tick.wav", 3};

} // namespace

TEST_F(Tick, ChimeOrderAtNewHoursAndMinutes) {
    At(9, 59, 58);
    Start();
    Chimes(1, 1, 1);
    EXPECT_EQ(TickAt(9, 59, 59), (std::vector<Played>{kSecond}));
    EXPECT_EQ(TickAt(10, 0, 0), (std::vector<Played>{kHour}));
    EXPECT_EQ(TickAt(10, 0, 1), (std::vector<Played>{kSecond}));
    EXPECT_EQ(TickAt(10, 1, 0), (std::vector<Played>{kMinute}));

    // Only the minute chime on: nothing at the hour, the chime a minute later.
    Chimes(0, 1, 0);
    EXPECT_EQ(TickAt(11, 0, 0), (std::vector<Played>{}));
    EXPECT_EQ(TickAt(11, 1, 0), (std::vector<Played>{kMinute}));
}

TEST_F(Tick, TheFirstTickAfterStartIsNoNewMinute) {
    At(7, 30, 0);
    Start();
    Chimes(1, 1, 0);
    Alarm("Now", "alarm.wav", 7, 30);
    EXPECT_EQ(TickAt(7, 30, 1), (std::vector<Played>{}));
}

TEST_F(Tick, DueAlarmsPlayInRowOrderAndSilenceTheChimes) {
    At(7, 29, 59);
    Start();
    Chimes(1, 1, 1);
    Alarm("Off", "off.wav", 7, 30, 0);
    Alarm("First", "first.wav", 7, 30);
    Alarm("Second", "second.wav", 7, 30);
    Alarm("Other", "other.wav", 7, 31);
    EXPECT_EQ(TickAt(7, 30, 0), (std::vector<Played>{{"first.wav", 2}, {"second.wav", 2}}));
    // A disabled alarm silences nothing: the next minute's due alarm plays, and only it.
    EXPECT_EQ(TickAt(7, 31, 0), (std::vector<Played>{{"other.wav", 2}}));
    EXPECT_EQ(TickAt(7, 32, 0), (std::vector<Played>{kMinute}));
}

TEST_F(Tick, NoneCountsAsAStartedSound) {
    At(8, 0, 59);
    Start();
    Chimes(0, 1, 1);
    (*window_->eventTable)[1].wavFile = "<none>";
    EXPECT_EQ(TickAt(8, 1, 0), (std::vector<Played>{{"<none>", 3}}));
    Alarm("Quiet", "<none>", 8, 2);
    EXPECT_EQ(TickAt(8, 2, 0), (std::vector<Played>{{"<none>", 2}}));
}

TEST_F(Tick, FreeRowsAndOtherDatesDoNotPlay) {
    At(6, 59, 59);
    Start();
    int row = Alarm("Gone", "gone.wav", 7, 0);
    DeleteAlarm(*window_->eventTable, row);
    int past = Alarm("Past", "past.wav", 7, 0);
    (*window_->eventTable)[past].date.year = 1994;
    EXPECT_EQ(TickAt(7, 0, 0), (std::vector<Played>{}));
}

TEST_F(Tick, SettingTheClock) {
    At(10, 15, 0);
    Start();
    Chimes(1, 1, 0);
    // Set from 10:15 to 14:15: the minute is unchanged, so nothing plays.
    EXPECT_EQ(TickAt(14, 15, 0), (std::vector<Played>{}));
    EXPECT_EQ(TickAt(10, 15, 1), (std::vector<Played>{}));
    // Set from 10:15 to 14:16: minute and hour differ, so the hour chime plays.
    EXPECT_EQ(TickAt(14, 16, 0), (std::vector<Played>{kHour}));
}

TEST_F(Tick, AnAlarmRingsOnceWhenTheClockFallsBack) {
    At(1, 29, 59);
    Start();
    Alarm("Night", "night.wav", 1, 30);
    int off = Alarm("Off", "off.wav", 1, 30, 0);
    EXPECT_EQ(TickAt(1, 30, 0), (std::vector<Played>{{"night.wav", 2}}));
    TickAt(1, 59, 59);
    // Daylight saving time ends: 1:00 to 1:59 comes again.
    TickAt(1, 0, 0);
    // Only the alarm that rang is held back: one enabled or added meanwhile rings.
    (*window_->eventTable)[off].enable = 1;
    Alarm("Late", "late.wav", 1, 30);
    EXPECT_EQ(TickAt(1, 30, 0), (std::vector<Played>{{"off.wav", 2}, {"late.wav", 2}}));
    TickAt(1, 59, 59);
    TickAt(1, 0, 0);
    EXPECT_EQ(TickAt(1, 30, 0), (std::vector<Played>{}));
}

// Minutes that no tick saw (the clock set forward, the machine asleep) ring their alarms at
// once, in row order, each once however the clock goes back and forth; chimes are not caught up.
TEST_F(Tick, AlarmsOfSkippedMinutesRingOnceAtOnce) {
    At(7, 0, 0);
    Start();
    Chimes(1, 1, 1);
    Alarm("Later", "later.wav", 7, 45);
    Alarm("Wake", "wake.wav", 7, 30);
    Alarm("Off", "off.wav", 7, 40, 0);
    Alarm("Coming", "coming.wav", 8, 30);
    EXPECT_EQ(TickAt(8, 0, 5), (std::vector<Played>{{"later.wav", 2}, {"wake.wav", 2}}));
    EXPECT_EQ(TickAt(8, 0, 6), (std::vector<Played>{kSecond}));
    EXPECT_EQ(TickAt(7, 0, 0), (std::vector<Played>{kSecond}));
    EXPECT_EQ(TickAt(7, 30, 0), (std::vector<Played>{kMinute}));
    EXPECT_EQ(TickAt(8, 10, 0), (std::vector<Played>{kHour}));
    // Set forward by whole hours, the minute's number the same: the skipped alarm still rings.
    EXPECT_EQ(TickAt(9, 10, 0), (std::vector<Played>{{"coming.wav", 2}}));
}

TEST_F(Tick, TheHourThatSummerTimeSkipsRingsItsAlarmsAtThree) {
    now = {2027, 3, 28, 1, 59, 59, 0}; // Europe/Berlin: 2:00 becomes 3:00
    Start();
    Alarm("Night", "night.wav", 2, 30);
    EXPECT_EQ(TickAt(3, 0, 0), (std::vector<Played>{{"night.wav", 2}}));
}

TEST_F(Tick, ASkipOverMidnightRingsBothDaysAlarmsButNoneOlderThanTwelveHours) {
    now = {1995, 3, 5, 6, 0, 0, 0};
    Start();
    Alarm("Morning", "morning.wav", 7, 0);
    Alarm("Evening", "evening.wav", 23, 50);
    int early = Alarm("Early", "early.wav", 0, 10);
    (*window_->eventTable)[early].date.day = 6;
    now = {1995, 3, 6, 0, 20, 0, 0};
    EXPECT_EQ(TickAt(0, 20, 0), (std::vector<Played>{{"evening.wav", 2}, {"early.wav", 2}}));
}

// The face and title show a clock set by whole hours (or days) at the next tick, not only when
// the minute's number changes.
TEST_F(Tick, AClockSetByWholeHoursOrDaysIsRedrawnAtOnce) {
    At(10, 15, 0);
    Start();
    struct Case {
        const char* label;
        int day, hour, minute, second;
        bool redrawn;
    } cases[] = {
        {"the next second", 5, 10, 15, 1, false},         {"an hour back", 5, 9, 15, 2, true},
        {"the next second after it", 5, 9, 15, 3, false}, {"a day forward", 6, 9, 15, 4, true},
        {"an hour forward", 6, 10, 15, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Peer().runPendingPaint();
        now.day = c.day;
        TickAt(c.hour, c.minute, c.second);
        EXPECT_EQ(Peer().paintPending(), c.redrawn);
    }
}

// A sound's name or path is played whole, however long.
TEST_F(Tick, SoundNamesArePlayedWhole) {
    At(7, 29, 59);
    Start();
    const std::string path =
        "/home/anna/sounds/" + std::string(200, 'x') + "/alarm-clock-elapsed.wav";
    Alarm("Wake", path.c_str(), 7, 30);
    EXPECT_EQ(TickAt(7, 30, 0), (std::vector<Played>{{path, 2}}));
}

TEST_F(Tick, DraggingSuppressesDrawingButNotSound) {
    At(9, 0, 59);
    Start();
    Chimes(0, 1, 0);
    Peer().runPendingPaint();
    window_->tracking = 1;
    EXPECT_EQ(TickAt(9, 1, 0), (std::vector<Played>{kMinute}));
    EXPECT_FALSE(Peer().paintPending());
    EXPECT_FALSE(window_->ClientSurface().hasDamage());
    window_->tracking = 0;
    TickAt(9, 2, 0);
    EXPECT_TRUE(Peer().paintPending());
}
