#include "timefmt/ClockTime.h"

#include "platform/kernel/Clock.h"

TClockTime ClockTimeOf(const mirelo::kernel::LocalClock& now) {
    TClockTime time;
    time.minute = std::uint8_t(now.minute);
    time.hour = std::uint8_t(now.hour);
    time.hundredths = std::uint8_t(now.hundredths);
    time.second = std::uint8_t(now.second);
    return time;
}

TClockDate ClockDateOf(const mirelo::kernel::LocalClock& now) {
    TClockDate date;
    date.year = std::int16_t(now.year);
    date.day = std::int8_t(now.day);
    date.month = std::int8_t(now.month);
    return date;
}

void GetClockTime(TClockTime& time) {
    time = ClockTimeOf(mirelo::kernel::ReadLocalClock());
}

void GetClockDate(TClockDate& date) {
    date = ClockDateOf(mirelo::kernel::ReadLocalClock());
}
