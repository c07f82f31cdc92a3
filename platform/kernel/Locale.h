// The "intl" values of the system profile, derived from a POSIX LC_TIME locale where win.ini
// does not give them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirelo::kernel {

// What nl_langinfo reports for the locale.
struct LocaleFormats {
    std::string timeFormat;     // T_FMT
    std::string timeFormatAmPm; // T_FMT_AMPM, what %r stands for
    std::string dateFormat;     // D_FMT
    std::string am;             // AM_STR
    std::string pm;             // PM_STR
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

IntlValues DeriveIntlValues(const LocaleFormats& formats);

// The value of one "intl" key (any case) for the formats, or nullopt for a key not derived.
std::optional<std::string> IntlValue(const IntlValues& values, std::string_view key);

// The formats of the LC_TIME locale the environment names (the C locale when it is unknown).
LocaleFormats CurrentLocaleFormats();

} // namespace mirelo::kernel
