// The tick's decisions on their own: which alarms a tick rings and whether each was missed, the
// limit of the catch-up, the clock set back, and when the next tick is asked for.
#include "sound/ClockTick.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Rung {
    int row;
    bool missed;
    friend bool operator==(const Rung&, const Rung&) = default;
};

std::ostream& operator<<(std::ostream& o, const Rung& r) {
    return o << "row " << r.row << (r.missed ? " missed" : "");
}

constexpr TClockDate kToday{2027, 2, 3}, kYesterday{2027, 1, 3}; // 2 and 1 March

TClockTime At(int hour, int minute, int second = 0) {
    TClockTime t;
    t.hour = std::uint8_t(hour), t.minute = std::uint8_t(minute), t.second = std::uint8_t(second);
    return t;
}

// Chimes off; each alarm enabled unless said otherwise.
struct AlarmRow {
    const char* name;
    TClockDate date;
    int hour, minute;
    std::int16_t enable = 1;
};
TEventTable TableOf(std::initializer_list<AlarmRow> alarms) {
    TEventTable t;
    for (int row = 0; row < FirstAlarmRow; ++row)
        t[row].enable = 0;
    for (const AlarmRow& a : alarms) {
        const int row = AddAlarm(t, a.name);
        t[row].date = a.date, t[row].time = At(a.hour, a.minute), t[row].enable = a.enable;
    }
    return t;
}

std::vector<Rung> Ring(TClockTick& tick, const TEventTable& table, TClockTime previous,
                       TClockTime current, TClockDate date) {
    std::vector<Rung> rung;
    const TClockTick::TDue due = tick.Decide(table, previous, current, date);
    for (const TClockTick::TAlarmDue& a : due.Alarms())
        rung.push_back({a.row, a.missed});
    return rung;
}

} // namespace

// The first tick has no tick before it: it continues from the time the window started with,
// taken as yesterday's when it is later than now, and reaches back twelve hours at most.
TEST(TickDecisions, TheFirstTickCountsFromTheTimeTheWindowStartedWith) {
    const TEventTable table = TableOf({
        {"Wake", kToday, 7, 30},               // row 3
        {"Later", kToday, 7, 45},              // row 4
        {"No such day", {2027, 30, 2}, 7, 40}, // row 5: 30 February is no 2 March
        {"Evening", kYesterday, 19, 31},       // row 6
        {"Off", kToday, 7, 30, 0},             // row 7
    });
    const struct {
        const char* what;
        TClockTime previous, current;
        std::vector<Rung> rung;
    } cases[] = {
        {"the minute begins", At(7, 29, 59), At(7, 30), {{3, false}}},
        {"started in the minute: not new", At(7, 30), At(7, 30, 1), {}},
        {"skipped ones missed, the current not", At(7, 0), At(7, 45), {{3, true}, {4, false}}},
        {"all of them skipped", At(7, 0), At(7, 46), {{3, true}, {4, true}}},
        {"from yesterday, twelve hours back", At(19, 29), At(7, 30), {{3, false}, {6, true}}},
        {"from yesterday, twelve hours is too old", At(19, 30), At(7, 31), {{3, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TClockTick tick;
        EXPECT_EQ(Ring(tick, table, c.previous, c.current, kToday), c.rung);
    }
}

TEST(TickDecisions, AClockSetBackRingsOnlyANewMinuteAndNoAlarmTwice) {
    const TEventTable table = TableOf({{"Wake", kToday, 7, 30}, {"Early", kToday, 6, 30}});
    TClockTick tick;
    EXPECT_EQ(Ring(tick, table, At(7, 59, 59), At(8, 0), kToday), (std::vector<Rung>{}));
    // Back to a minute with another number: that minute's alarm rings.
    EXPECT_EQ(Ring(tick, table, At(8, 0), At(7, 30), kToday), (std::vector<Rung>{{3, false}}));
    // Back by a whole hour, the minute's number the same: no new minute, nothing rings.
    EXPECT_EQ(Ring(tick, table, At(7, 30), At(6, 30), kToday), (std::vector<Rung>{}));
    EXPECT_EQ(Ring(tick, table, At(6, 30), At(6, 31), kToday), (std::vector<Rung>{}));
    // Forward over 7:30 again: it rang in this run already.
    EXPECT_EQ(Ring(tick, table, At(6, 31), At(7, 31), kToday), (std::vector<Rung>{}));
}

TEST(TickDecisions, AlarmsSilenceTheChimesAndAnyStartedSoundTheSecondChime) {
    TEventTable table = TableOf({{"Wake", kToday, 8, 0}});
    for (int row = 0; row < FirstAlarmRow; ++row)
        table[row].enable = 1;
    const struct {
        const char* what;
        TClockTime previous, current;
        int chimeRow;
        bool secondChime;
        int alarms;
    } cases[] = {
        {"a second", At(7, 58, 0), At(7, 58, 1), -1, true, 0},
        {"a minute", At(7, 58, 59), At(7, 59), MinuteChimeRow, false, 0},
        {"an hour with its alarm", At(7, 59, 59), At(8, 0), -1, false, 1},
        {"an hour", At(8, 59, 59), At(9, 0), HourChimeRow, false, 0},
    };
    TClockTick tick;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TClockTick::TDue due = tick.Decide(table, c.previous, c.current, kToday);
        EXPECT_EQ(due.chimeRow, c.chimeRow);
        EXPECT_EQ(due.secondChime, c.secondChime);
        EXPECT_EQ(due.alarmCount, c.alarms);
    }
}

TEST(TickDecisions, TheNextTickComesEachSecondOrAtTheNextMinute) {
    mirelo::kernel::LocalClock now;
    now.hour = 13, now.minute = 7, now.second = 20, now.epochSecond = 1'000'020;
    TClockTick tick;
    EXPECT_EQ(tick.NextTickAt(now, At(13, 7), false), 1'000'060);
    // Back from the minute's rest the time on hand may be old: at once, then each second.
    EXPECT_EQ(tick.NextTickAt(now, At(13, 7), true), 1'000'020);
    EXPECT_EQ(tick.NextTickAt(now, At(13, 7), true), 1'000'021);
    // A minute no tick has seen is due at the next second.
    EXPECT_EQ(tick.NextTickAt(now, At(13, 6), false), 1'000'021);
    EXPECT_EQ(tick.NextTickAt(now, At(12, 7), false), 1'000'021);
}
