/*
 * Checks that the time and date records are filled from the kernel's local clock, first with a
 * fixed clock installed as its source, then with no source set.
 */
#include "timefmt/ClockTime.h"

#include "platform/kernel/Clock.h"

#include <gtest/gtest.h>

namespace {

// The seven values all differ, so a field filled from the wrong source field shows up.
mirelo::kernel::LocalClock FixedClock() {
    mirelo::kernel::LocalClock c;
    c.year = 2026;
    c.month = 12;
    c.day = 31;
    c.hour = 23;
    c.minute = 59;
    c.second = 58;
    c.hundredths = 99;
    return c;
}

class ClockTimeTest : public ::testing::Test {
  protected:
    // The source outlives a test, so without this the range test could read the fixed clock.
    void TearDown() override { mirelo::kernel::SetClockSource(nullptr); }
};

TEST_F(ClockTimeTest, RecordsAreFilledFromTheLocalClock) {
    mirelo::kernel::SetClockSource(&FixedClock);
    TClockTime time;
    GetClockTime(time);
    EXPECT_EQ(time, (TClockTime{.minute = 59, .hour = 23, .hundredths = 99, .second = 58}));
    TClockDate date;
    GetClockDate(date);
    EXPECT_EQ(date, (TClockDate{.year = 2026, .day = 31, .month = 12}));
}

TEST_F(ClockTimeTest, RealClockGivesValuesInRange) {
    TClockTime time;
    GetClockTime(time);
    TClockDate date;
    GetClockDate(date);
    EXPECT_LE(time.hour, 23);
    EXPECT_LE(time.minute, 59);
    EXPECT_LE(time.second, 59);
    EXPECT_LE(time.hundredths, 99);
    EXPECT_GE(date.year, 2000);
    EXPECT_GE(date.month, 1);
    EXPECT_LE(date.month, 12);
    EXPECT_GE(date.day, 1);
    EXPECT_LE(date.day, 31);
}

} // namespace
