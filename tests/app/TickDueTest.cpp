// When the clock asks for its next tick: each second while something shows or sounds each
// second, else at the next minute, re-asked at once when what is shown changes.
#include "ClockFixture.h"

#include "app/Commands.h"

namespace {

class TickDue : public ClockFixture {
  protected:
    // The clock at 13:07:20 (seconds since 1970 counting as the test sets them).
    static constexpr long long kNow = 1'000'020;
    void At(int minute, int second) {
        now.minute = minute, now.second = second;
        now.epochSecond = kNow - 20 + (minute - 7) * 60 + second;
    }
    // Seconds from now to the tick asked for, or -1 when none is asked for.
    long long Ahead() {
        const auto& at = Peer().timersAt;
        const auto it = at.find(ClockTimerId);
        return it == at.end() ? -1 : it->second - now.epochSecond;
    }
};

struct DueCase {
    const char* what;
    std::int16_t showSec, digital, secondChime;
    bool minimised;
    std::int16_t iconClock;
    long long ahead; // at 13:07:20: 1 for the next second, 40 for 13:08:00
};

const DueCase kCases[] = {
    {"analog with seconds", 1, 0, 0, false, 0, 1},
    {"analog without seconds", 0, 0, 0, false, 0, 40},
    {"ShowSec other than 1 draws no seconds", 2, 0, 0, false, 0, 40},
    {"digital with seconds", 1, 1, 0, false, 0, 1},
    {"digital without seconds", 0, 1, 0, false, 0, 40},
    {"the second chime", 0, 0, 1, false, 0, 1},
    {"minimised, Icon Clock off, seconds on", 1, 0, 0, true, 0, 40},
    {"minimised, Icon Clock on, analog with seconds", 1, 0, 0, true, 1, 1},
    {"minimised, Icon Clock on, analog without seconds", 0, 0, 0, true, 1, 40},
    {"minimised, Icon Clock on, digital with seconds", 1, 1, 0, true, 1, 40},
    {"minimised, the second chime", 0, 0, 1, true, 0, 1},
};

} // namespace

TEST_F(TickDue, EachTickAsksForTheNextMomentSomethingIsDue) {
    for (const DueCase& c : kCases) {
        SCOPED_TRACE(c.what);
        At(7, 0);
        TClockWindow& w = Start();
        w.visual.showSec = c.showSec;
        w.digital = c.digital;
        w.iconClock = c.iconClock;
        (*w.eventTable)[SecondChimeRow].enable = c.secondChime;
        if (c.minimised) w.Show(SW_MINIMIZE);
        At(7, 19);
        Tick(); // in the state given
        At(7, 20);
        Tick();
        EXPECT_EQ(Ahead(), c.ahead);
        EXPECT_TRUE(Peer().timers.empty()) << "no periodic timer besides";
        Close();
    }
}

TEST_F(TickDue, TheLastSecondOfAMinuteAsksForTheNextSecond) {
    At(7, 0);
    TClockWindow& w = Start();
    w.visual.showSec = 0;
    At(7, 59);
    Tick();
    EXPECT_EQ(Ahead(), 1);
    // Started in the middle of a minute, the clock asks for the minute's end.
    Close();
    At(7, 33);
    Start();
    EXPECT_EQ(Ahead(), 27);
}

TEST_F(TickDue, WhatChangesTheNeedAsksAgainAtOnce) {
    // Asked for seconds after the minute's rest, the tick comes at once (0 s ahead): the time
    // the window holds may be a minute old.
    At(7, 0);
    TClockWindow& w = Start();
    w.visual.showSec = 1;
    At(7, 20);
    Tick();
    EXPECT_EQ(Ahead(), 1);

    // Minimised with Icon Clock off, only the title shows: the minute will do.
    w.Show(SW_MINIMIZE);
    EXPECT_EQ(Ahead(), 40);
    w.SendMessage(WM_COMMAND, CM_ICONCLOCK, 0);
    EXPECT_EQ(Ahead(), 0);
    Tick();
    EXPECT_EQ(Ahead(), 1);
    w.SendMessage(WM_COMMAND, CM_ICONCLOCK, 0);
    EXPECT_EQ(Ahead(), 40);
    w.Show(SW_RESTORE);
    EXPECT_EQ(Ahead(), 0);
    Tick();

    // Digital with seconds minimised shows none, even on the icon.
    w.iconClock = 1;
    w.SendMessage(WM_COMMAND, CM_DIGITAL, 0);
    EXPECT_EQ(Ahead(), 1);
    w.Show(SW_MINIMIZE);
    EXPECT_EQ(Ahead(), 40);
    w.SendMessage(WM_COMMAND, CM_ANALOG, 0);
    EXPECT_EQ(Ahead(), 0);
}

TEST_F(TickDue, AMinuteNoTickHasSeenIsDueAtOnce) {
    At(7, 0);
    TClockWindow& w = Start();
    w.visual.showSec = 0;
    At(7, 20);
    Tick();
    EXPECT_EQ(Ahead(), 40);
    // Asked again when the minute has changed since the last tick: its chimes and alarms are
    // due now, not a minute later.
    At(8, 5);
    w.SendMessage(WM_COMMAND, CM_ICONCLOCK, 0);
    EXPECT_EQ(Ahead(), 1);
    Tick();
    EXPECT_EQ(Ahead(), 55);
}
