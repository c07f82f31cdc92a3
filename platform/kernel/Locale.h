// The "intl" values of the system profile, derived from a POSIX LC_TIME locale where win.ini
// does not give them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirelo::kernel {

// What nl_langinfo reports for the locale, in the locale's own character set.
struct LocaleFormats {
    std::string timeFormat;     // T_FMT
    std::string timeFormatAmPm; // T_FMT_AMPM, what %r stands for
    std::string dateFormat;     // D_FMT
    std::string am;             // AM_STR
    std::string pm;             // PM_STR
    std::string codeset;        // CODESET; empty reads as UTF-8
};

struct IntlValues {
    std::string iTime;   // "0" for the 12-hour form, "1" for 24 hours
    std::string iTLZero; // "1" when the hour has two digits
    std::string s1159;   // designators, empty in the 24-hour form
    std::string s2359;
    std::string sDate;      // text between the first two date parts
    std::string sTime;      // text between hour and minute
    std::string sShortDate; // the date format in d/M/y letters
};

// The same formats in UTF-8. Bytes the character set does not define are dropped.
LocaleFormats ConvertToUtf8(const LocaleFormats& formats);

// The values for the formats, converted to UTF-8 first. The date format's first day, month (a
// month name included) and year give the order and the pattern; a weekday and other text before,
// after or between them is left out. A separator that holds a letter (年, 時, "h") is "/" in a
// date and ":" in a time, the numeric forms the clock can show. A short-date pattern that would
// pass the 9 characters a reader keeps is its letters alone ("yyyyMMdd").
IntlValues DeriveIntlValues(const LocaleFormats& formats);

// The value of one "intl" key (any case) for the formats, or nullopt for a key not derived.
std::optional<std::string> IntlValue(const IntlValues& values, std::string_view key);

// The formats of the LC_TIME locale the environment names (the C locale when it is unknown).
LocaleFormats CurrentLocaleFormats();

// Tests replace the locale that GetProfileString derives "intl" from here; nullptr restores the
// environment's.
using LocaleSource = LocaleFormats (*)();
void SetLocaleSource(LocaleSource source);

} // namespace mirelo::kernel
