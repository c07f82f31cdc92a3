#include "timefmt/SystemTime.h"

#include "platform/kernel/Profile.h"
#include "platform/kernel/Utf8.h"

#include <cstdio>
#include <cstring>

using mirelo::kernel::CopyText;

namespace {

constexpr const char* kIntl = "intl";

// A value keeps its first 9 characters, however many bytes they take.
void ReadIntl(const char* key, char (&value)[TSystem_time::LocaleTextSize]) {
    GetProfileString(kIntl, key, "", value, int(sizeof value));
    value[mirelo::kernel::Utf8CharacterPrefix(value, TSystem_time::LocaleCharacters)] = '\0';
}

// "%d", or "%02d" when twoDigits.
void WriteNumber(int value, bool twoDigits, char* text, std::size_t size) {
    char digits[TSystem_time::NumberTextSize];
    std::snprintf(digits, sizeof digits, twoDigits ? "%02d" : "%d", value);
    CopyText(text, size, digits);
}

// Joins pieces into the caller's buffer. The first piece that does not fit whole is cut on a
// whole character and ends the text, so a cut text never skips a piece.
class TextBuilder {
  public:
    TextBuilder(char* text, std::size_t size) : text_(text), size_(size) {
        if (size_ > 0) text_[0] = '\0';
    }

    void Append(const char* piece) {
        if (full_ || size_ == 0) return;
        const std::size_t length = std::strlen(piece);
        if (used_ + length + 1 > size_) full_ = true;
        used_ += CopyText(text_ + used_, size_ - used_, piece);
    }

    void AppendNumber(int value, bool twoDigits) {
        char digits[TSystem_time::NumberTextSize];
        WriteNumber(value, twoDigits, digits, sizeof digits);
        Append(digits);
    }

  private:
    char* text_;
    std::size_t size_;
    std::size_t used_ = 0;
    bool full_ = false;
};

// Position of the first c in pattern, or the pattern's length when it does not occur.
std::size_t FirstPosition(const char* pattern, char c) {
    const char* found = std::strchr(pattern, c);
    return found ? std::size_t(found - pattern) : std::strlen(pattern);
}

} // namespace

void TSystem_time::ReadLocale() {
    char value[LocaleTextSize];
    ReadIntl("iTime", value);
    twelveHour = std::strcmp(value, "0") == 0 ? 1 : 0;
    ReadIntl("iTLZero", value);
    leadingZero = std::strcmp(value, "0") == 0 ? 0 : 1;
    ReadIntl("s1159", s1159);
    ReadIntl("s2359", s2359);
    ReadIntl("sDate", sDate);
    ReadIntl("sTime", sTime);

    char pattern[LocaleTextSize];
    ReadIntl("sShortDate", pattern);
    monthLetters = dayLetters = yearLetters = 0;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p == 'M') ++monthLetters;
        if (*p == 'd') ++dayLetters;
        if (*p == 'y') ++yearLetters;
    }
    const std::size_t dayAt = FirstPosition(pattern, 'd');
    const std::size_t monthAt = FirstPosition(pattern, 'M');
    const std::size_t yearAt = FirstPosition(pattern, 'y');
    if (dayAt < monthAt)
        dateOrder = DayMonthYear;
    else if (yearAt < monthAt)
        dateOrder = YearMonthDay;
    else
        dateOrder = MonthDayYear;
}

void TSystem_time::FormatHour(int hour, char* text, std::size_t size) const {
    if (twelveHour == 1) {
        if (hour > 12)
            hour -= 12;
        else if (hour == 0)
            hour = 12;
    }
    WriteNumber(hour, leadingZero == 1, text, size);
}

void TSystem_time::FormatDesignator(int hour, char* text, std::size_t size) const {
    CopyText(text, size, hour >= 12 ? s2359 : s1159);
}

void TSystem_time::FormatTime(TClockTime time, char* text, int style, std::size_t size) const {
    TextBuilder out(text, size);
    char hour[NumberTextSize];
    FormatHour(time.hour, hour);
    out.Append(hour);
    out.Append(sTime);
    out.AppendNumber(time.minute, true);
    if (style == TimeWithSeconds) {
        out.Append(sTime);
        out.AppendNumber(time.second, true);
    }
    if (style == TimeNoDesignator) return;
    // The designator follows the hour as 0-23, not as shown in the 12-hour form.
    const char* designator = time.hour >= 12 ? s2359 : s1159;
    if (*designator == '\0') return;
    out.Append(" ");
    out.Append(designator);
}

void TSystem_time::FormatMonth(int month, char* text, std::size_t size) const {
    WriteNumber(month, monthLetters == 2, text, size);
}

void TSystem_time::FormatDay(int day, char* text, std::size_t size) const {
    WriteNumber(day, dayLetters == 2, text, size);
}

// The short form: 1900-1999 as the year minus 1900 (95, and 5 for 1905), 2000-2099 as two digits
// (05 for 2005). ParseDate reads 69-99 as 19xx and 0-68 as 20xx, so 1969-2068 read back. Other
// years are written in full, which reads back unchanged from 100 on.
void TSystem_time::FormatYear(int year, char* text, std::size_t size) const {
    if (yearLetters == 4)
        WriteNumber(year, false, text, size);
    else if (year >= 1900 && year <= 1999)
        WriteNumber(year - 1900, false, text, size);
    else if (year >= 2000 && year <= 2099)
        WriteNumber(year - 2000, true, text, size);
    else
        WriteNumber(year, false, text, size);
}

void TSystem_time::FormatDate(TClockDate date, char* text, std::size_t size) const {
    char year[NumberTextSize], month[NumberTextSize], day[NumberTextSize];
    FormatYear(date.year, year);
    FormatMonth(date.month, month);
    FormatDay(date.day, day);
    const char* const byOrder[3][3] = {
        {month, day, year}, // MonthDayYear
        {day, month, year}, // DayMonthYear
        {year, month, day}, // YearMonthDay
    };
    const char* const* parts = byOrder[dateOrder == DayMonthYear   ? 1
                                       : dateOrder == YearMonthDay ? 2
                                                                   : 0];
    TextBuilder out(text, size);
    out.Append(parts[0]);
    out.Append(sDate);
    out.Append(parts[1]);
    out.Append(sDate);
    out.Append(parts[2]);
}
