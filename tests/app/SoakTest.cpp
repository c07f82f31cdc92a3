// A week of ticks, one a second, through the replaceable clock: every chime and alarm sounds once
// in the tick where it is due and never elsewhere, and the week leaves no descriptor open.
// The heap in use at the start and the end goes to the test's properties (scripts/soak reads it).
#include "ClockFixture.h"

#include "platform/audio/SndPlaySound.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace chr = std::chrono;

constexpr long kWeek = 7 * 24 * 3600;
// Friday 26 February 2027, 00:00: the week crosses the end of a month.
const chr::sys_days kFirstDay = chr::year{2027} / chr::February / 26;

long seconds = 0; // since the start of the week

mirelo::kernel::LocalClock WeekClock() {
    const chr::sys_days day = kFirstDay + chr::days{seconds / 86400};
    const chr::year_month_day date{day};
    const long s = seconds % 86400;
    return {int(date.year()),
            int(unsigned(date.month())),
            int(unsigned(date.day())),
            int(s / 3600),
            int(s / 60 % 60),
            int(s % 60),
            0};
}

struct Due {
    const char* name;
    const char* sound;
    int month, day, hour, minute;
    int enable = 1;
};

// Row order is list order; two share a minute, one is off, one falls on a chime's hour, one on
// the midnight that ends a month, one outside the week.
const Due kAlarms[] = {
    {"Wake", "wake.wav", 3, 1, 7, 30},    {"Month end", "midnight.wav", 3, 1, 0, 0},
    {"Lunch", "lunch.wav", 3, 2, 12, 15}, {"Call", "call.wav", 3, 2, 12, 15},
    {"Off", "off.wav", 3, 3, 6, 0, 0},    {"Hour", "hour-alarm.wav", 2, 27, 18, 0},
    {"Later", "later.wav", 3, 9, 8, 0},
};

int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

class Soak : public ClockFixture {
  protected:
    void SetUp() override {
        ClockFixture::SetUp();
        mirelo::audio::SetPlaySink([](const char* name, UINT flags) {
            played().push_back(std::string(name) + "/" + std::to_string(flags));
        });
        seconds = 0;
        mirelo::kernel::SetClockSource(WeekClock);
    }
    static std::vector<std::string>& played() {
        static std::vector<std::string> list;
        return list;
    }
    // What the tick at the current second must play.
    static std::vector<std::string> Expected() {
        const mirelo::kernel::LocalClock c = WeekClock();
        if (c.second != 0) return {"tick.wav/3"};
        std::vector<std::string> sounds;
        for (const Due& a : kAlarms)
            if (a.enable && a.month == c.month && a.day == c.day && a.hour == c.hour &&
                a.minute == c.minute)
                sounds.push_back(std::string(a.sound) + "/2");
        if (sounds.empty()) sounds.push_back(c.minute == 0 ? "hour.wav/3" : "minute.wav/3");
        return sounds;
    }
};

std::string Stamp() {
    const mirelo::kernel::LocalClock c = WeekClock();
    std::ostringstream s;
    s << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
      << c.second;
    return s.str();
}

} // namespace

TEST_F(Soak, AWeekOfTicksPlaysEverySoundOnceWhereDue) {
    Start();
    auto& table = *window_->eventTable;
    table[HourChimeRow].wavFile = "hour.wav", table[HourChimeRow].enable = 1;
    table[MinuteChimeRow].wavFile = "minute.wav", table[MinuteChimeRow].enable = 1;
    table[SecondChimeRow].wavFile = "tick.wav", table[SecondChimeRow].enable = 1;
    for (const Due& a : kAlarms) {
        const int row = AddAlarm(table, a.name);
        table[row].wavFile = a.sound;
        table[row].time.hour = std::uint8_t(a.hour),
        table[row].time.minute = std::uint8_t(a.minute);
        table[row].date = TClockDate{2027, std::int8_t(a.day), std::int8_t(a.month)};
        table[row].enable = std::int16_t(a.enable);
    }
    Peer().runPendingPaint();
    const int descriptors = OpenDescriptors();
    std::size_t heapAtStart = 0;

    long wrong = 0, alarms = 0;
    std::string first;
    for (seconds = 1; seconds <= kWeek; ++seconds) {
        played().clear();
        Tick();
        if (Peer().paintPending()) Peer().runPendingPaint();
        Peer().presented.clear(); // the null display's own record, not the clock's memory
        const std::vector<std::string> expected = Expected();
        for (const std::string& s : played())
            alarms += s.ends_with("/2");
        if (played() != expected && wrong++ == 0) {
            first = Stamp() + ": played";
            for (const std::string& s : played())
                first += " " + s;
            first += "; due";
            for (const std::string& s : expected)
                first += " " + s;
        }
        if (seconds == 3600) heapAtStart = mallinfo2().uordblks;
    }
    EXPECT_EQ(wrong, 0) << "first wrong tick: " << first;
    EXPECT_EQ(alarms, 5);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    RecordProperty("heap_after_an_hour", std::to_string(heapAtStart));
    RecordProperty("heap_after_a_week", std::to_string(mallinfo2().uordblks));
}
