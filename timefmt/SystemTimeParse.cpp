// Reading time and date text back: numbers are the runs of decimal digits in the text, in
// order; every other character only separates them.
#include "timefmt/SystemTime.h"

#include <cstring>

namespace {

// A number keeps the first 19 significant digits of its run (they always fit in 64 bits); the
// rest of a longer run is passed over, so one run is always one number.
constexpr int kMaxDigits = 19;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class NumberScan {
  public:
    explicit NumberScan(const char* text) : pos_(text ? text : "") {}

    // The next number; 0 for an empty run, and also once the text is used up, so a component
    // the text never reaches reads as 0 (7 alone reads like 7 and a colon).
    std::uint64_t Next() {
        while (*pos_ != '\0' && !IsDigit(*pos_))
            ++pos_;
        std::uint64_t value = 0;
        int digits = 0; // significant digits taken so far
        for (; IsDigit(*pos_); ++pos_) {
            if (digits == kMaxDigits) continue;
            value = value * 10 + std::uint64_t(*pos_ - '0');
            if (value != 0) ++digits;
        }
        return value;
    }

    const char* Rest() const { return pos_; }

  private:
    const char* pos_;
};

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether rest ends with designator, ignoring the case of ASCII letters.
bool EndsWithDesignator(const char* rest, const char* designator) {
    const std::size_t restLength = std::strlen(rest);
    const std::size_t length = std::strlen(designator);
    if (length == 0 || length > restLength) return false;
    const char* tail = rest + restLength - length;
    for (std::size_t i = 0; i < length; ++i)
        if (AsciiLower(tail[i]) != AsciiLower(designator[i])) return false;
    return true;
}

// Two-digit years: 69-99 are 1969-1999, 0-68 are 2000-2068.
std::int16_t YearFromNumber(std::uint64_t n) {
    if (n >= 100) return std::int16_t(n);
    return std::int16_t(n >= 69 ? 1900 + n : 2000 + n);
}

} // namespace

void TSystem_time::ParseTime(const char* text, TClockTime& time) const {
    NumberScan scan(text);
    time.hour = std::uint8_t(scan.Next());
    time.minute = std::uint8_t(scan.Next());

    // When one designator ends the other (AM and M, or equal ones), the text ends with both;
    // the longer is the one written, and equal ones tell the halves of the day nothing.
    const std::size_t amLength = std::strlen(s1159);
    const std::size_t pmLength = std::strlen(s2359);
    bool pm = EndsWithDesignator(scan.Rest(), s2359);
    if (pm && EndsWithDesignator(scan.Rest(), s1159) && amLength >= pmLength) pm = false;

    if (pm && time.hour < 12)
        time.hour += 12;
    else if (!pm && twelveHour == 1 && time.hour == 12)
        time.hour = 0;
}

void TSystem_time::ParseDate(const char* text, TClockDate& date) const {
    NumberScan scan(text);
    const std::uint64_t first = scan.Next();
    const std::uint64_t second = scan.Next();
    const std::uint64_t third = scan.Next();
    switch (dateOrder) {
    case DayMonthYear:
        date.day = std::int8_t(first);
        date.month = std::int8_t(second);
        date.year = YearFromNumber(third);
        break;
    case YearMonthDay:
        date.year = YearFromNumber(first);
        date.month = std::int8_t(second);
        date.day = std::int8_t(third);
        break;
    default:
        date.month = std::int8_t(first);
        date.day = std::int8_t(second);
        date.year = YearFromNumber(third);
        break;
    }
}
