// The local wall clock, read at once into the fields the clock's time and date are made of.
#pragma once

namespace mirelo::kernel {

struct LocalClock {
    int year = 0;   // full year
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;   // 0-23
    int minute = 0; // 0-59
    int second = 0; // 0-59 (a leap second reads as 59)
    int hundredths = 0;
    long long epochSecond = 0; // the same moment in whole seconds since 1970 (UTC)
};

// Reads clock_gettime(CLOCK_REALTIME) through localtime_r, so faketime can drive it.
LocalClock ReadLocalClock();

// Tests replace the clock here; nullptr restores the real one.
using ClockSource = LocalClock (*)();
void SetClockSource(ClockSource source);

} // namespace mirelo::kernel
