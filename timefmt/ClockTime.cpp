/*
 * Each call takes its own reading of the local clock and narrows the parts to the record's small
 * fields, so a time and a date come from separate readings.
 */
#include "timefmt/ClockTime.h"

#include "platform/kernel/Clock.h"

void GetClockTime(TClockTime& time) {
    const mirelo::kernel::LocalClock now = mirelo::kernel::ReadLocalClock();
    time.minute = std::uint8_t(now.minute);
    time.hour = std::uint8_t(now.hour);
    time.hundredths = std::uint8_t(now.hundredths);
    time.second = std::uint8_t(now.second);
}

void GetClockDate(TClockDate& date) {
    const mirelo::kernel::LocalClock now = mirelo::kernel::ReadLocalClock();
    date.year = std::int16_t(now.year);
    date.day = std::int8_t(now.day);
    date.month = std::int8_t(now.month);
}
