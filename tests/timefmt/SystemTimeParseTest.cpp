/*
 * Checks that ParseTime and ParseDate read text back into the clock records under locales written
 * by the fixture. Tables of texts run through ExpectTimes and ExpectDates; the round-trip tests
 * format a value and parse the result, so the two directions must agree. The parsers go by the
 * digits: separators need not match the locale, minus signs are passed over, and numbers the text
 * lacks read as 0.
 */
#include "IntlFixture.h"

#include <string>

namespace {

using ParseTimeTest = IntlFixture;
using ParseDateTest = IntlFixture;

struct TimeCase {
    const char* text;
    int hour, minute;
};

// ParseTime sets the hour and minute and must leave the rest of the record alone, so the seconds
// and hundredths start with marker values that have to survive the call.
void ExpectTimes(const TSystem_time& f, std::initializer_list<TimeCase> cases) {
    for (const TimeCase& c : cases) {
        TClockTime t;
        t.hundredths = 42;
        t.second = 17;
        f.ParseTime(c.text, t);
        EXPECT_EQ(t.hour, c.hour) << '"' << c.text << '"';
        EXPECT_EQ(t.minute, c.minute) << '"' << c.text << '"';
        EXPECT_EQ(t.hundredths, 42) << c.text;
        EXPECT_EQ(t.second, 17) << c.text;
    }
}

// In the 12-hour form 12 reads as 0 unless PM follows, so "12:00" alone is midnight while "12:30
// PM" stays 12. Seconds are passed over on the way to the designator, so "1:05:30 PM" is 13:05.
TEST_F(ParseTimeTest, LocaleA) {
    ExpectTimes(Load(kLocaleA), {
                                    {"1:05 PM", 13, 5},
                                    {"1:05 pm", 13, 5},
                                    {"1:05 pM", 13, 5},
                                    {"12:30 PM", 12, 30},
                                    {"12:05 AM", 0, 5},
                                    {"11:59PM", 23, 59},
                                    {"7:45", 7, 45},
                                    {"7:", 7, 0},
                                    {"12:00", 0, 0},
                                    // The designator must run to the end of the text.
                                    {"1:05 PM.", 1, 5},
                                    {"1:05 PMX", 1, 5},
                                    // It must follow the last number taken.
                                    {"PM 1:05", 1, 5},
                                    {"1:05:30 PM", 13, 5},
                                    {"-1:-05 PM", 13, 5},
                                    {"", 0, 0},
                                    {"<none>", 0, 0},
                                    // Components the text never reaches read as 0.
                                    {"7", 7, 0},
                                    // The minute's scan passes over the designator.
                                    {"11 PM", 11, 0},
                                    {"PM", 0, 0},
                                });
}

// PM adds 12 to an hour below 12 and leaves later ones alone, so in locale C both "9:30 PM" and
// "21:30 PM" give 21.
TEST_F(ParseTimeTest, TwentyFourHourLocales) {
    ExpectTimes(Load(kLocaleB), {
                                    {"09.05", 9, 5},
                                    {"12.00", 12, 0},
                                    {"00.00", 0, 0},
                                    {"23.59", 23, 59},
                                    {"9 PM", 9, 0}, // no PM designator to find
                                });
    ExpectTimes(Load(kLocaleC), {
                                    {"21:30 PM", 21, 30},
                                    {"9:30 PM", 21, 30},
                                    {"12:00", 12, 0}, // 12 stays 12 in the 24-hour form
                                    {"0:01 AM", 0, 1},
                                });
}

// Any 19 digits fit in an unsigned 64-bit number, while 20 may not. The value is then cut to 8
// bits, so 300 becomes 44. The rest of a long run is skipped and not taken as the minute, which is
// why the first long text still has minute 5.
TEST_F(ParseTimeTest, NumbersAreStoredInEightBitsAndLongRunsAreBounded) {
    ExpectTimes(Load(kLocaleB),
                {
                    {"300.70", 300 % 256, 70},
                    // A run keeps its first 19 digits and stays one number.
                    {"12345678901234567899999.05", std::uint8_t(1234567890123456789ull), 5},
                    {"99999999999999999999999999999999999999.99999999999999999999999",
                     std::uint8_t(9999999999999999999ull), std::uint8_t(9999999999999999999ull)},
                    // Leading zeros are not among the 19.
                    {"00000000000000000000000000000000000000009.08", 9, 8},
                });
}

// With designators the day's halves cannot be told apart by, the longer one that ends the text
// is the one written; equal ones (ignoring case) are no designator at all.
TEST_F(ParseTimeTest, DesignatorsThatOverlap) {
    // "1:05 AM" ends in both AM and M; the longer one wins and the hour stays 1. The time
    // separator of this locale is "/" while the texts use ":", which makes no difference to the
    // reading.
    ExpectTimes(Load({"0", "0", "AM", "M", ":", "/", ""}), {
                                                               {"1:05 AM", 1, 5},
                                                               {"1:05 am", 1, 5},
                                                               {"12:05 AM", 0, 5},
                                                               {"1:05 M", 13, 5},
                                                               {"12:05 M", 12, 5},
                                                           });
    // Here the morning designator is the tail of the other one, so settling for M would read "1:05
    // PM" as morning.
    ExpectTimes(Load({"0", "0", "M", "PM", ":", "/", ""}), {
                                                               {"1:05 M", 1, 5},
                                                               {"1:05 PM", 13, 5},
                                                           });
    // 24-hour form with one designator for both halves: the hour alone decides.
    ExpectTimes(Load({"1", "0", "h", "H", ":", "/", ""}), {
                                                              {"9:30 h", 9, 30},
                                                              {"21:30 H", 21, 30},
                                                              {"9:30 H", 9, 30},
                                                          });
}

// All 1440 minutes of the day are tried in each locale. In locale A midnight and noon are written
// "12:00 AM" and "12:00 PM" and must come back as 0 and 12. ASSERT ends the test at the first
// mismatch, which spares a flood of messages.
TEST_F(ParseTimeTest, EveryMinuteRoundTripsInTheDesignLocales) {
    const IntlValues* locales[] = {&kLocaleA, &kLocaleB, &kLocaleC};
    for (const IntlValues* locale : locales) {
        const TSystem_time f = Load(*locale);
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                TClockTime t;
                t.hour = std::uint8_t(hour);
                t.minute = std::uint8_t(minute);
                char text[TSystem_time::TimeTextSize];
                f.FormatTime(t, text, TSystem_time::TimeHoursMinutes);
                TClockTime back;
                f.ParseTime(text, back);
                ASSERT_EQ(back.hour, hour) << text << " in sTime " << locale->sTime;
                ASSERT_EQ(back.minute, minute) << text << " in sTime " << locale->sTime;
            }
        }
    }
}

// Long, multi-byte and lower-case designators still read back every minute.
TEST_F(ParseTimeTest, EveryMinuteRoundTripsWithLongDesignators) {
    // The rows hold nine-letter designators with a three-byte separator, two designators that
    // share their first four bytes, one that ends in the other, and two that differ only in case.
    // In the last row the designator cannot help, so the 24-hour number alone must give the hour
    // back.
    const IntlValues locales[] = {
        {"0", "1", "vormittag", "NACHMITTA", "/", "\xE2\x80\xAF", ""},
        {"0", "0", "\xE5\x8D\x88\xE5\x89\x8D", "\xE5\x8D\x88\xE5\xBE\x8C", "/", ":", ""},
        {"0", "0", "a.m.", "m.", "/", ":", ""},
        {"1", "1", "am", "AM", "/", "h", ""},
    };
    for (const IntlValues& v : locales) {
        const TSystem_time f = Load(v);
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                TClockTime t;
                t.hour = std::uint8_t(hour);
                t.minute = std::uint8_t(minute);
                char text[TSystem_time::TimeTextSize];
                f.FormatTime(t, text, TSystem_time::TimeHoursMinutes);
                TClockTime back;
                f.ParseTime(text, back);
                ASSERT_EQ(back.hour, hour) << text;
                ASSERT_EQ(back.minute, minute) << text;
            }
        }
    }
}

struct DateCase {
    const char* text;
    int year, month, day;
};

void ExpectDates(const TSystem_time& f, std::initializer_list<DateCase> cases) {
    for (const DateCase& c : cases) {
        TClockDate d;
        f.ParseDate(c.text, d);
        EXPECT_EQ(d.year, c.year) << '"' << c.text << '"';
        EXPECT_EQ(d.month, c.month) << '"' << c.text << '"';
        EXPECT_EQ(d.day, c.day) << '"' << c.text << '"';
    }
}

// The pattern decides which number is which: 15 is the second number under month-day-year and the
// first under day-month-year. The year's length in the text need not match the pattern, so
// "M/d/yy" reads four digits too.
TEST_F(ParseDateTest, OrdersOfTheDesign) {
    ExpectDates(Load(kLocaleA), {
                                    {"3/15/95", 1995, 3, 15},
                                    {"3/15/1995", 1995, 3, 15},
                                    {"12/22/26", 2026, 12, 22},
                                    {"12/22/2026", 2026, 12, 22},
                                });
    ExpectDates(Load(kLocaleB), {{"15.3.95", 1995, 3, 15}});
    ExpectDates(Load({.sShortDate = "yyyy-MM-dd"}), {{"1995-03-05", 1995, 3, 5}});
    ExpectDates(Load({.sShortDate = "yy/MM/dd"}), {{"95/03/05", 1995, 3, 5}});
}

// Numbers below 100 go into the window 1969-2068: 0 to 68 get 2000 added, 69 to 99 get 1900. The
// value counts and not the number of digits, so "0" and "00" both give 2000.
TEST_F(ParseDateTest, YearNumbers) {
    ExpectDates(Load(kLocaleA), {
                                    {"1/1/0", 2000, 1, 1},
                                    {"1/1/00", 2000, 1, 1},
                                    {"1/1/5", 2005, 1, 1},
                                    {"1/1/68", 2068, 1, 1},
                                    {"1/1/69", 1969, 1, 1},
                                    {"1/1/99", 1999, 1, 1},
                                    {"1/1/100", 100, 1, 1},
                                    {"1/1/2100", 2100, 1, 1},
                                    {"1/1/32767", 32767, 1, 1},
                                    {"1/1/32768", -32768, 1, 1}, // 16 bits, no range test
                                });
}

// A missing year is 0 and so becomes 2000. Month and day are stored in signed 8 bits without a
// range test, so 300 becomes 44 and 200 becomes -56. A fourth number is ignored.
TEST_F(ParseDateTest, ShortAndOddTexts) {
    ExpectDates(Load(kLocaleA),
                {
                    // Numbers the text never reaches read as 0.
                    {"3/15", 2000, 3, 15},
                    {"3", 2000, 3, 0},
                    {"", 2000, 0, 0},
                    {"<none>", 2000, 0, 0},
                    {"-3/-15/-95", 1995, 3, 15},
                    {"300/200/95", 1995, 300 - 256, 200 - 256},
                    {"3/15/95/7", 1995, 3, 15},
                    {"1234567890123456789012/1/1", 2001, std::int8_t(1234567890123456789ull), 1},
                });
}

// Every date an alarm can hold reads back from its own text: 1969-2068 in every pattern,
// and every year from 100 on in the four-letter patterns.
TEST_F(ParseDateTest, DatesRoundTripInEveryPattern) {
    // The fullYear flag marks the patterns that still have four year letters after the cut to nine
    // characters. The separators include one of two characters and some of several bytes, which
    // the parser must pass over as well.
    struct Pattern {
        const char* pattern;
        const char* separator;
        bool fullYear;
    } patterns[] = {
        {"M/d/yy", "/", false},   {"dd.MM.yy", ".", false},        {"yyyy-MM-dd", "-", true},
        {"yy/MM/dd", "/", false}, {"dd/MM/yyyy", "/", false}, // cut to dd/MM/yyy: the short form
        {"d.M.yyyy", ". ", true}, {"MM-dd-yy", "\xC2\xB7", false}, {"y-M-d", "\xE2\x80\x93", false},
    };
    for (const Pattern& p : patterns) {
        const TSystem_time f = Load({.sDate = p.separator, .sShortDate = p.pattern});
        // A year below 100 would read back inside the window, 50 as 2050, so the full patterns
        // start at 100 and run to the largest 16-bit year. The short forms are tried in the
        // window, where two digits name a single year.
        const int first = p.fullYear ? 100 : 1969;
        const int last = p.fullYear ? 32767 : 2068;
        for (int year = first; year <= last; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= 31; ++day) {
                    // The full patterns cover 32668 years, over twelve million dates with all 372
                    // pairs of day and month. Outside the window just the 12 dates whose day
                    // equals the month are tried, to keep the run short.
                    if (p.fullYear && (year < 1969 || year > 2068) && day != month) continue;
                    // The braces follow the record's own order of year, day, month. Both of the
                    // last two are 8-bit numbers, so swapping them would still compile.
                    const TClockDate date{std::int16_t(year), std::int8_t(day), std::int8_t(month)};
                    char text[TSystem_time::DateTextSize];
                    f.FormatDate(date, text);
                    TClockDate back;
                    f.ParseDate(text, back);
                    ASSERT_EQ(back, date) << p.pattern << ": " << text;
                }
            }
        }
    }
}

// Outside 1969-2068 a short pattern writes what it can: the full year from 100 on, which reads
// back, and two digits for 1900-1968 and 2069-2099, which read as the other century.
TEST_F(ParseDateTest, ShortPatternYearsOutsideTheWindow) {
    const TSystem_time f = Load({.sDate = "/", .sShortDate = "M/d/yy"});
    struct Case {
        int year;
        int readBack;
    } cases[] = {
        {100, 100},   {1899, 1899}, {1900, 2000}, {1905, 2005}, {1968, 2068},   {1969, 1969},
        {2068, 2068}, {2069, 1969}, {2099, 1999}, {2100, 2100}, {32767, 32767},
    };
    // 1905 is written "5" and reads as 2005, and 2069 is written "69" and reads as 1969. 1899 and
    // 2100 are written in full and come back unchanged.
    for (const Case& c : cases) {
        char text[TSystem_time::DateTextSize];
        f.FormatDate({std::int16_t(c.year), 1, 1}, text);
        TClockDate back;
        f.ParseDate(text, back);
        EXPECT_EQ(back.year, c.readBack) << c.year << " as " << text;
    }
}

} // namespace
