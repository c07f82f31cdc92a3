/*
 * Checks what TSystem_time reads from the "intl" section and the text it makes of times and dates.
 * The fixture's Load writes the section to a temporary win.ini and builds the object from it; the
 * tests then compare its fields, or the text from its format methods, with tables of expected
 * values. Later tests turn to sizes: the longest locale values, out-of-range numbers and small
 * caller buffers.
 */
#include "IntlFixture.h"

#include <cstring>
#include <string>

namespace {

using Styles = TSystem_time;

std::string Time(const TSystem_time& f, int hour, int minute, int second, int style) {
    TClockTime t;
    t.hour = std::uint8_t(hour);
    t.minute = std::uint8_t(minute);
    t.second = std::uint8_t(second);
    char text[TSystem_time::TimeTextSize];
    f.FormatTime(t, text, style);
    return text;
}

// The fields are set by name because the record holds the day before the month.
std::string Date(const TSystem_time& f, int year, int month, int day) {
    TClockDate d;
    d.year = std::int16_t(year);
    d.month = std::int8_t(month);
    d.day = std::int8_t(day);
    char text[TSystem_time::DateTextSize];
    f.FormatDate(d, text);
    return text;
}

// count clock faces, four bytes each: nine are the widest separator or designator.
std::string Clocks(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\xF0\x9F\x95\x90";
    return text;
}

using ReadLocaleTest = IntlFixture;

// The text "0" alone selects the 12-hour form in iTime and drops the leading zero in iTLZero.
// Empty, "00" and "0x" do not count as zero, so empty keys give the 24-hour form with a leading
// zero.
TEST_F(ReadLocaleTest, SwitchesAreExactComparisonsWithZero) {
    struct Case {
        const char* value;
        int twelveHour;  // from iTime
        int leadingZero; // from iTLZero
    } cases[] = {
        {"0", 1, 0}, {"1", 0, 1}, {"", 0, 1}, {"00", 0, 1}, {"0x", 0, 1}, {"2", 0, 1},
    };
    for (const Case& c : cases) {
        IntlValues v;
        v.iTime = c.value;
        v.iTLZero = c.value;
        const TSystem_time f = Load(v);
        EXPECT_EQ(f.twelveHour, c.twelveHour) << "iTime=" << c.value;
        EXPECT_EQ(f.leadingZero, c.leadingZero) << "iTLZero=" << c.value;
    }
}

// A letter that is missing counts 0 but still leaves an order: "M/yy" is month first, "d.M" day
// first, and an empty pattern falls back to month-day-year. "MMM d, yy" is exactly nine characters
// and loses nothing.
TEST_F(ReadLocaleTest, ShortDatePatternGivesLetterCountsAndOrder) {
    struct Case {
        const char* pattern;
        int month, day, year, order;
    } cases[] = {
        {"", 0, 0, 0, Styles::MonthDayYear},           {"M/d/yy", 1, 1, 2, Styles::MonthDayYear},
        {"dd.MM.yy", 2, 2, 2, Styles::DayMonthYear},   {"d.M", 1, 1, 0, Styles::DayMonthYear},
        {"yy-MM-dd", 2, 2, 2, Styles::YearMonthDay},   {"M/yy", 1, 0, 2, Styles::MonthDayYear},
        {"yyyy-MM-dd", 2, 1, 4, Styles::YearMonthDay}, // cut to yyyy-MM-d
        {"dd/MM/yyyy", 2, 2, 3, Styles::DayMonthYear}, // cut to dd/MM/yyy
        {"mm/DD/YY", 0, 0, 0, Styles::MonthDayYear},   // the letters are case-sensitive
        {"MMM d, yy", 3, 1, 2, Styles::MonthDayYear},  {"yMd", 1, 1, 1, Styles::YearMonthDay},
    };
    for (const Case& c : cases) {
        IntlValues v;
        v.sShortDate = c.pattern;
        const TSystem_time f = Load(v);
        EXPECT_EQ(f.monthLetters, c.month) << c.pattern;
        EXPECT_EQ(f.dayLetters, c.day) << c.pattern;
        EXPECT_EQ(f.yearLetters, c.year) << c.pattern;
        EXPECT_EQ(f.dateOrder, c.order) << c.pattern;
    }
}

// Nine characters, however many bytes each takes; ASCII is cut exactly as the byte count did.
TEST_F(ReadLocaleTest, TextsKeepTheirFirstNineCharacters) {
    struct Case {
        std::string value;
        std::string kept;
    } cases[] = {
        {"ABCDEFGHIJK", "ABCDEFGHI"},
        {"ABCDEFGHI", "ABCDEFGHI"},
        {"dd/MM/yyyy", "dd/MM/yyy"},
        {"h", "h"},
        {"", ""},
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},
        {"अपराह्न", "अपराह्न"},  // 7 characters, 21 bytes
        {"পূৰ্ব্বাহ্ন", "পূৰ্ব্বাহ"}, // as_IN's 11 characters: cut after the 9th
        {Clocks(10), Clocks(9)},
    };
    for (const Case& c : cases) {
        const char* value = c.value.c_str();
        const TSystem_time f =
            Load({.s1159 = value, .s2359 = value, .sDate = value, .sTime = value});
        for (const char* field : {f.s1159, f.s2359, f.sDate, f.sTime})
            EXPECT_EQ(field, c.kept) << c.value;
    }
    // The pattern too: nine characters of which the letters count.
    const TSystem_time f = Load({.sShortDate = "yyyy年MM月dd日"});
    // The cut keeps yyyy年MM月d, so one day letter is left. Counting nine bytes instead would stop
    // after MM, as 年 takes three bytes, and leave no day letter.
    EXPECT_EQ(f.yearLetters, 4);
    EXPECT_EQ(f.monthLetters, 2);
    EXPECT_EQ(f.dayLetters, 1);
}

// WriteIntl drops the profile cache after writing, so ReadLocale sees the new file. The second
// locale has empty designators, which shows that old text is replaced and not left standing.
TEST_F(ReadLocaleTest, RereadingRefillsTheSameObject) {
    TSystem_time f = Load(kLocaleA);
    EXPECT_EQ(Time(f, 13, 7, 0, Styles::TimeHoursMinutes), "1:07 PM");
    WriteIntl(kLocaleB);
    f.ReadLocale();
    EXPECT_EQ(f.twelveHour, 0);
    EXPECT_STREQ(f.s2359, "");
    EXPECT_EQ(f.dateOrder, Styles::DayMonthYear);
    EXPECT_EQ(Time(f, 13, 7, 0, Styles::TimeHoursMinutes), "13.07");
}

using FormatTimeTest = IntlFixture;

// Hour 0 is written as 12 in the 12-hour form, and 12 stays 12 but takes the PM designator.
// TimeNoDesignator leaves out the seconds too. Where the designator is empty, as in locale B, the
// space before it goes as well.
TEST_F(FormatTimeTest, LocalesOfTheDesign) {
    struct Case {
        const IntlValues* locale;
        int hour, minute, second;
        const char* hoursMinutes;
        const char* withSeconds;
        const char* noDesignator;
    } cases[] = {
        {&kLocaleA, 0, 5, 9, "12:05 AM", "12:05:09 AM", "12:05"},
        {&kLocaleA, 12, 0, 0, "12:00 PM", "12:00:00 PM", "12:00"},
        {&kLocaleA, 13, 7, 0, "1:07 PM", "1:07:00 PM", "1:07"},
        {&kLocaleA, 9, 30, 0, "9:30 AM", "9:30:00 AM", "9:30"},
        {&kLocaleA, 23, 59, 59, "11:59 PM", "11:59:59 PM", "11:59"},
        {&kLocaleB, 9, 5, 0, "09.05", "09.05.00", "09.05"},
        {&kLocaleB, 0, 0, 0, "00.00", "00.00.00", "00.00"},
        // Designators follow the hour in the 24-hour form too.
        {&kLocaleC, 9, 30, 0, "9:30 AM", "9:30:00 AM", "9:30"},
        {&kLocaleC, 21, 30, 0, "21:30 PM", "21:30:00 PM", "21:30"},
        {&kLocaleC, 0, 1, 2, "0:01 AM", "0:01:02 AM", "0:01"},
    };
    for (const Case& c : cases) {
        const TSystem_time f = Load(*c.locale);
        EXPECT_EQ(Time(f, c.hour, c.minute, c.second, Styles::TimeHoursMinutes), c.hoursMinutes);
        EXPECT_EQ(Time(f, c.hour, c.minute, c.second, Styles::TimeWithSeconds), c.withSeconds);
        EXPECT_EQ(Time(f, c.hour, c.minute, c.second, Styles::TimeNoDesignator), c.noDesignator);
    }
}

TEST_F(FormatTimeTest, AllKeysAbsentGivesBareDigits) {
    const TSystem_time f = Load({});
    EXPECT_EQ(Time(f, 9, 5, 0, Styles::TimeHoursMinutes), "0905");
    EXPECT_EQ(Time(f, 21, 5, 7, Styles::TimeWithSeconds), "210507");
}

// The 12-hour object turns 0 into 12 and 13 into 1, while the 24-hour one pads 1 to "01". The
// designator changes at 12.
TEST_F(FormatTimeTest, HourAndDesignatorParts) {
    const TSystem_time twelve = Load(kLocaleA);
    const TSystem_time twentyFour = Load(kLocaleB);
    struct Case {
        int hour;
        const char* twelveHour;
        const char* twentyFourHour;
        const char* designator;
    } cases[] = {
        {0, "12", "00", "AM"},  {1, "1", "01", "AM"},  {11, "11", "11", "AM"},
        {12, "12", "12", "PM"}, {13, "1", "13", "PM"}, {23, "11", "23", "PM"},
    };
    for (const Case& c : cases) {
        char text[TSystem_time::NumberTextSize];
        twelve.FormatHour(c.hour, text);
        EXPECT_STREQ(text, c.twelveHour) << c.hour;
        twentyFour.FormatHour(c.hour, text);
        EXPECT_STREQ(text, c.twentyFourHour) << c.hour;
        char designator[TSystem_time::LocaleTextSize];
        twelve.FormatDesignator(c.hour, designator);
        EXPECT_STREQ(designator, c.designator) << c.hour;
        twentyFour.FormatDesignator(c.hour, designator);
        EXPECT_STREQ(designator, "") << c.hour;
    }
}

using FormatDateTest = IntlFixture;

// "yyyy-MM-dd" loses its last letter to the nine-character limit, so the day has one letter and is
// not padded: "1995-03-5". With no pattern and no separator, month, day and short year run
// together as "3595".
TEST_F(FormatDateTest, PatternsOfTheDesign) {
    struct Case {
        IntlValues locale;
        const char* text; // 5 March 1995
    } cases[] = {
        {kLocaleA, "3/5/95"},
        {kLocaleB, "05.03.95"},
        {{.sDate = "-", .sShortDate = "yyyy-MM-dd"}, "1995-03-5"},
        {{.sDate = "/", .sShortDate = "yy/MM/dd"}, "95/03/05"},
        {{}, "3595"},
    };
    for (const Case& c : cases) {
        const TSystem_time f = Load(c.locale);
        EXPECT_EQ(Date(f, 1995, 3, 5), c.text) << c.locale.sShortDate;
    }
}

// Fewer than four year letters select the short form. It drops the century but pads only from 2000
// on, so 1905 gives "5" and 2005 gives "05".
TEST_F(FormatDateTest, ShortYearForm) {
    const TSystem_time f = Load({.sShortDate = "yy"});
    const TSystem_time full = Load({.sShortDate = "yyyy"});
    struct Case {
        int year;
        const char* shortForm;
        const char* fullForm;
    } cases[] = {
        {1995, "95", "1995"},
        {1905, "5", "1905"},
        {1900, "0", "1900"},
        {1999, "99", "1999"},
        {2000, "00", "2000"},
        {2005, "05", "2005"},
        {2026, "26", "2026"},
        {2099, "99", "2099"},
        // Outside 1900-2099 the short form is the full year.
        {1899, "1899", "1899"},
        {2100, "2100", "2100"},
        {150, "150", "150"},
        {-5, "-5", "-5"},
    };
    for (const Case& c : cases) {
        char text[TSystem_time::NumberTextSize];
        f.FormatYear(c.year, text);
        EXPECT_STREQ(text, c.shortForm) << c.year;
        full.FormatYear(c.year, text);
        EXPECT_STREQ(text, c.fullForm) << c.year;
    }
}

// Three letters act like one for the day and month, giving no padding. "MMMdyyyy" has no
// punctuation, yet its text has slashes, because the separators come from sDate and not from the
// pattern.
TEST_F(FormatDateTest, LeadingZeroOnlyForExactlyTwoLetters) {
    struct Case {
        const char* pattern;
        const char* text; // 5 March 2026
    } cases[] = {
        {"M/d/y", "3/5/26"},
        {"MM/dd/yy", "03/05/26"},
        {"MMM/ddd/yyy", "3/5/26"},
        {"MMMdyyyy", "3/5/2026"},
    };
    for (const Case& c : cases) {
        const TSystem_time f = Load({.sDate = "/", .sShortDate = c.pattern});
        EXPECT_EQ(Date(f, 2026, 3, 5), c.text) << c.pattern;
    }
}

// The longest texts: two-digit numbers, separators and designators of nine characters, of one
// byte and of four bytes each; the widest fill the stated sizes exactly.
TEST_F(FormatTimeTest, LongestLocaleValuesFitTheStatedSizes) {
    // IntlValues holds bare pointers, so this string must stay alive for each Load that reads it.
    const std::string clocks = Clocks(9);
    const char* wide = clocks.c_str();
    // The time is six digits, two separators, a space and a designator: 6 + 18 + 1 + 9 = 34 bytes
    // in ASCII and 6 + 72 + 1 + 36 = 115 in the wide row. The date is eight digits and two
    // separators: 8 + 18 = 26 and 8 + 72 = 80. The byte subtracted from each stated size is the
    // terminating null.
    struct Case {
        IntlValues locale;
        std::size_t timeBytes, dateBytes;
    } cases[] = {
        {{"1", "1", "ABCDEFGHI", "abcdefghi", "---------", "_________", "dd/MM/yyyy"}, 34, 26},
        {{"1", "1", wide, wide, wide, wide, "dd/MM/yyyy"},
         TSystem_time::TimeTextSize - 1,
         TSystem_time::DateTextSize - 1},
    };
    for (const Case& c : cases) {
        const IntlValues& v = c.locale;
        const TSystem_time f = Load(v);
        const std::string time = Time(f, 23, 59, 59, Styles::TimeWithSeconds);
        EXPECT_EQ(time.size(), c.timeBytes);
        EXPECT_EQ(time, std::string("23") + v.sTime + "59" + v.sTime + "59 " + v.s2359);
        // Year letters are cut to three; a four-letter pattern gives the widest date.
        const TSystem_time widest =
            Load({v.iTime, v.iTLZero, v.s1159, v.s2359, v.sDate, v.sTime, "ddMMyyyy"});
        const std::string date = Date(widest, 1995, 12, 31);
        EXPECT_EQ(date.size(), c.dateBytes);
        EXPECT_EQ(date, std::string("31") + v.sDate + "12" + v.sDate + "1995");
    }
}

// The lead byte gives each character's length. A continuation byte where a lead is due gives 0 and
// fails, which also keeps the loop from standing still. The end is tested before the inner loop,
// so a character cut short is not read past the end.
bool IsWholeUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Values no clock gives (out of range after a careless parse) still stay inside the buffer, and
// a cut text ends on a whole character and skips no piece.
TEST_F(FormatTimeTest, OutOfRangeValuesAreCutOnWholeCharacters) {
    const std::string clocks = Clocks(9);
    const char* wide = clocks.c_str();
    const TSystem_time f = Load({"0", "1", wide, wide, wide, wide, "yyyyMMdd"});
    // The eight extra bytes are a guard: no size is passed to FormatTime, so its default limit
    // must leave the first byte after TimeTextSize as X.
    char time[TSystem_time::TimeTextSize + 8];
    std::memset(time, 'X', sizeof time);
    TClockTime t;
    t.hour = 255;
    t.minute = 255;
    t.second = 255;
    f.FormatTime(t, time, Styles::TimeWithSeconds);
    EXPECT_EQ(time[TSystem_time::TimeTextSize], 'X');
    const std::string timeText = time;
    EXPECT_LE(timeText.size(), TSystem_time::TimeTextSize - 1);
    EXPECT_TRUE(IsWholeUtf8(timeText));
    // Hour 255 less 12 is 243. The text up to the space takes 3 + 36 + 3 + 36 + 4 = 82 of 115
    // bytes, and the 33 left hold eight whole clocks of four bytes.
    EXPECT_EQ(timeText, "243" + clocks + "255" + clocks + "255 " + Clocks(8));

    char date[TSystem_time::DateTextSize + 8];
    std::memset(date, 'X', sizeof date);
    f.FormatDate({.year = -32768, .day = -128, .month = -128}, date);
    EXPECT_EQ(date[TSystem_time::DateTextSize], 'X');
    const std::string dateText = date;
    EXPECT_LE(dateText.size(), TSystem_time::DateTextSize - 1);
    EXPECT_TRUE(IsWholeUtf8(dateText));
    // Year, separator and month take 6 + 36 + 4 = 46 of 80 bytes, which again leaves room for
    // eight clocks. Two bytes stay free, but the day is not begun: nothing is written after a
    // piece that was cut.
    EXPECT_EQ(dateText, "-32768" + clocks + "-128" + Clocks(8));
}

// The size counts the terminating null, so 8 is the least that holds the seven characters of "1:07
// PM", and 1 gives an empty text. A number can be cut inside too: size 4 keeps "1:0".
TEST_F(FormatTimeTest, SmallCallerBuffersAreRespected) {
    const TSystem_time f = Load(kLocaleA);
    TClockTime t;
    t.hour = 13;
    t.minute = 7;
    struct Case {
        std::size_t size;
        const char* text;
    } cases[] = {{1, ""}, {2, "1"}, {4, "1:0"}, {7, "1:07 P"}, {8, "1:07 PM"}};
    for (const Case& c : cases) {
        char text[16];
        std::memset(text, 'X', sizeof text);
        f.FormatTime(t, text, Styles::TimeHoursMinutes, c.size);
        EXPECT_STREQ(text, c.text) << c.size;
        EXPECT_EQ(text[c.size], 'X') << c.size;
    }
}

} // namespace
