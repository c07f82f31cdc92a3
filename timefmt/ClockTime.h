// A time of day and a calendar date, four bytes each and in a fixed field order, as every sound
// event stores them. They travel through the whole system.
#pragma once

#include <cstddef>
#include <cstdint>

struct TClockTime {
    std::uint8_t minute = 0;     // 0-59
    std::uint8_t hour = 0;       // 0-23
    std::uint8_t hundredths = 0; // 0-99
    std::uint8_t second = 0;     // 0-59
    friend bool operator==(const TClockTime&, const TClockTime&) = default;
};
static_assert(sizeof(TClockTime) == 4);
static_assert(offsetof(TClockTime, hour) == 1 && offsetof(TClockTime, second) == 3);

struct TClockDate {
    std::int16_t year = 0; // the full year, such as 1995
    std::int8_t day = 0;   // 1-31
    std::int8_t month = 0; // 1-12
    friend bool operator==(const TClockDate&, const TClockDate&) = default;
};
static_assert(sizeof(TClockDate) == 4);
static_assert(offsetof(TClockDate, day) == 2 && offsetof(TClockDate, month) == 3);

// Fill the records from the local wall clock.
void GetClockTime(TClockTime& time);
void GetClockDate(TClockDate& date);
