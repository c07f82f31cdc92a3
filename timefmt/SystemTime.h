// Time and date text in the user's locale conventions (section "intl" of the system profile),
// and the reading of such text back into a time or a date.
//
// Every operation writes into a buffer the caller supplies, cut on a whole UTF-8 character at
// the given size; nothing is allocated. Only ReadLocale changes the fields.
#pragma once

#include "timefmt/ClockTime.h"

#include <cstddef>
#include <cstdint>

class TSystem_time {
  public:
    enum TimeStyle : int {
        TimeHoursMinutes = 0,
        TimeWithSeconds = 1,
        TimeNoDesignator = 2,
    };
    enum DateOrder : int {
        MonthDayYear = 0,
        DayMonthYear = 1,
        YearMonthDay = 2,
    };

    // A designator or separator keeps its first 9 characters, of up to 4 bytes each.
    static constexpr std::size_t LocaleCharacters = 9;
    static constexpr std::size_t LocaleBytes = 4 * LocaleCharacters;

    // Room a caller provides, terminator included.
    static constexpr std::size_t LocaleTextSize = LocaleBytes + 1; // a designator or separator
    // "23:59:59 PM": three two-digit numbers, two separators, a blank and the designator.
    static constexpr std::size_t TimeTextSize = 3 * 2 + 3 * LocaleBytes + 1 + 1;
    // "31/12/1995": four-digit years.
    static constexpr std::size_t DateTextSize = 2 + 2 + 4 + 2 * LocaleBytes + 1;
    static constexpr std::size_t NumberTextSize = 12; // an hour, day, month or year

    TSystem_time() { ReadLocale(); }

    // Reads the seven "intl" values and sets every field.
    void ReadLocale();

    void FormatHour(int hour, char* text, std::size_t size = NumberTextSize) const;
    void FormatDesignator(int hour, char* text, std::size_t size = LocaleTextSize) const;
    void FormatTime(TClockTime time, char* text, int style, std::size_t size = TimeTextSize) const;

    void FormatMonth(int month, char* text, std::size_t size = NumberTextSize) const;
    void FormatDay(int day, char* text, std::size_t size = NumberTextSize) const;
    void FormatYear(int year, char* text, std::size_t size = NumberTextSize) const;
    void FormatDate(TClockDate date, char* text, std::size_t size = DateTextSize) const;

    // Sets hour and minute; hundredths and second stay as they were.
    void ParseTime(const char* text, TClockTime& time) const;
    // Sets year, month and day.
    void ParseDate(const char* text, TClockDate& date) const;

    std::int16_t twelveHour = 0;  // 1: 12-hour form
    std::int16_t leadingZero = 1; // 1: the hour always has two digits
    char s1159[LocaleTextSize] = {};
    char s2359[LocaleTextSize] = {};
    char sDate[LocaleTextSize] = {};
    char sTime[LocaleTextSize] = {};
    std::int16_t monthLetters = 0; // counts of M, d and y in the short-date pattern
    std::int16_t dayLetters = 0;
    std::int16_t yearLetters = 0;
    std::int16_t dateOrder = MonthDayYear;
};
