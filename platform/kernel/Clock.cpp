/*
 * Splits one reading of the system clock into local calendar fields. Callers reach it through a
 * replaceable function pointer, which starts as RealClock and is never null.
 */
#include "Clock.h"

#include <ctime>

namespace mirelo::kernel {

namespace {

LocalClock RealClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    LocalClock c;
    c.year = local.tm_year + 1900;
    c.month = local.tm_mon + 1;
    c.day = local.tm_mday;
    c.hour = local.tm_hour;
    c.minute = local.tm_min;
    c.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // Integer division cuts off: 999999999 ns gives 99, never 100.
    c.hundredths = int(now.tv_nsec / 10000000);
    c.epochSecond = now.tv_sec;
    return c;
}

ClockSource currentSource = &RealClock;

} // namespace

LocalClock ReadLocalClock() {
    return currentSource();
}

void SetClockSource(ClockSource source) {
    currentSource = source ? source : &RealClock;
}

} // namespace mirelo::kernel
