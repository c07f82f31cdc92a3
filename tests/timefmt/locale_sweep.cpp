// The clock's time and date in every locale named on the command line (or one a line on
// standard input; -v first shows every locale, not only those with a fault), against glibc's own:
// the title's time and date at 13:07 and 03:04 on 22 December 2026 through the clock's own locale
// code, checked for characters glibc does not show, designators cut inside their first 9
// characters, words between the numbers, the order of day, month and year, the hour system, and
// the date's numbers on 5 March 2027 as glibc pads them. Run
// by benchmarks/locale_sweep.sh.
#include "timefmt/SystemTime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iconv.h>
#include <iostream>
#include <langinfo.h>
#include <locale.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>
#include <wctype.h>

namespace {

// The code points of UTF-8 text; an invalid byte gives U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte fixes the sequence length: 0xE2 starts three bytes, while a stray
        // continuation byte (0x80 to 0xBF) gets 0 and so counts as invalid.
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        bool valid = n > 0 && i + n <= s.size();
        // The shifted mask strips the length bits from the lead byte. For C3 A9, n is 2, 0xC3 &
        // 0x1F leaves 3, and adding the low six bits of A9 gives 0xE9.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; valid && k < n; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : 0xFFFD);
        // After an invalid sequence the scan moves on by one byte, so a valid character that
        // starts right after the bad byte is still found.
        i += valid ? n : 1;
    }
    return out;
}

// The inverse of Decode for a stretch of code points. from and count are in characters, not bytes,
// and a count past the end just stops at the end of the text.
std::string Encode(const std::vector<char32_t>& text, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < text.size() && i < from + count; ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Text in a codeset that iconv does not know comes back unchanged.
std::string ToUtf8(const std::string& text, const char* codeset) {
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == iconv_t(-1)) return text;
    // Four output bytes for each input byte leave room for legacy one-byte codesets, whose
    // characters grow in UTF-8. The extra 16 keep the buffer usable for an empty text.
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size(), outLeft = out.size();
    char* to = out.data();
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by what it writes, so the difference is the length of the converted
    // text and the unused zero bytes are dropped.
    out.resize(out.size() - outLeft);
    return out;
}

// What glibc itself shows for the locale.
struct Reference {
    std::string time1307, time0304, date; // %X and %x
    std::string padded;                   // %x on 5 March 2027, where padding shows
    std::string am, pm;                   // AM_STR, PM_STR
    std::string timeFormat, dateFormat;   // T_FMT, D_FMT
    std::set<char32_t> characters;        // every character of the above
};

Reference GlibcReference(const char* name) {
    Reference r;
    locale_t l = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (!l) return r;
    const char* codeset = nl_langinfo_l(CODESET, l);
    auto show = [&](const char* format, int hour, int minute) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 11;
        tm.tm_mday = 22;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_wday = 2;
        tm.tm_yday = 355;
        char text[256] = {};
        strftime_l(text, sizeof text, format, &tm, l);
        return ToUtf8(text, codeset);
    };
    r.time1307 = show("%X", 13, 7);
    r.time0304 = show("%X", 3, 4);
    r.date = show("%x", 13, 7);
    {
        std::tm tm{};
        tm.tm_year = 2027 - 1900;
        tm.tm_mon = 2;
        tm.tm_mday = 5;
        tm.tm_wday = 5;
        tm.tm_yday = 63;
        char text[256] = {};
        strftime_l(text, sizeof text, "%x", &tm, l);
        r.padded = ToUtf8(text, codeset);
    }
    r.am = ToUtf8(nl_langinfo_l(AM_STR, l), codeset);
    r.pm = ToUtf8(nl_langinfo_l(PM_STR, l), codeset);
    r.timeFormat = ToUtf8(nl_langinfo_l(T_FMT, l), codeset);
    r.dateFormat = ToUtf8(nl_langinfo_l(D_FMT, l), codeset);
    for (const std::string* s : {&r.time1307, &r.time0304, &r.date, &r.am, &r.pm})
        for (char32_t c : Decode(*s))
            r.characters.insert(c);
    freelocale(l);
    return r;
}

// The order of the first day, month and year of a date format: "DMY" and so on.
std::string GlibcOrder(const std::string& format, int depth = 0) {
    // Builds the order from left to right and skips a part already present, so "%d.%m.%Y" gives
    // "DMY" and a second day or month changes nothing.
    std::string order;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t j = i + 1;
        // Steps over flags, widths and the E and O modifiers, so that "%-d" is read as d and "%Ey"
        // as y.
        while (j < format.size() && std::strchr("_-0^#EO123456789", format[j]))
            ++j;
        if (j >= format.size()) break;
        const char c = format[j];
        // Resuming after the conversion letter also swallows "%%" whole, so its second percent
        // sign cannot start a conversion.
        i = j;
        std::string part;
        if (c == 'd' || c == 'e') part = "D";
        if (c == 'm' || c == 'b' || c == 'B' || c == 'h') part = "M";
        if (c == 'y' || c == 'Y' || c == 'C') part = "Y";
        // %D and %F stand for whole dates and are expanded through a nested call. The depth of 1
        // stops that call from expanding anything further.
        if (depth == 0 && c == 'D') part = GlibcOrder("%m/%d/%y", 1);
        if (depth == 0 && c == 'F') part = GlibcOrder("%Y-%m-%d", 1);
        for (char p : part)
            if (order.find(p) == std::string::npos) order += p;
    }
    return order;
}

// Letters are judged by the fixed Unicode locale passed in, so the answer does not vary with the
// locale being swept.
bool HoldsLetter(const std::string& text, locale_t unicode) {
    for (char32_t c : Decode(text))
        if (iswalpha_l(wint_t(c), unicode)) return true;
    return false;
}

std::string Title(const TSystem_time& f, int hour, int minute) {
    TClockTime time;
    time.hour = std::uint8_t(hour);
    time.minute = std::uint8_t(minute);
    char timeText[TSystem_time::TimeTextSize], dateText[TSystem_time::DateTextSize];
    f.FormatTime(time, timeText, TSystem_time::TimeHoursMinutes);
    TClockDate date;
    date.year = 2026;
    date.month = 12;
    date.day = 22;
    f.FormatDate(date, dateText);
    return std::string(timeText) + " - " + dateText;
}

// The shown designator must be glibc's, or its first 9 characters.
bool DesignatorWhole(const char* shown, const std::string& glibc) {
    // The limit of 9 counts characters, not bytes: nine Cyrillic letters pass whole though they
    // take 18 bytes. A shorter designator has to match in full.
    const std::vector<char32_t> g = Decode(glibc);
    return shown == Encode(g, 0, 9);
}

// The runs of ASCII digits in a text, as written.
std::vector<std::string> DigitRuns(const std::string& text) {
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        runs.push_back(text.substr(from, i - from));
    }
    return runs;
}

// Every number glibc writes in ASCII digits is in the clock's date as written (padding and
// century kept), in the same order; names glibc writes as words the clock writes as numbers.
bool FieldsWhole(const std::string& clock, const std::string& glibc) {
    const std::vector<std::string> shown = DigitRuns(clock);
    std::size_t at = 0;
    for (const std::string& run : DigitRuns(glibc)) {
        while (at < shown.size() && shown[at] != run)
            ++at;
        if (at == shown.size()) return false;
        ++at;
    }
    return true;
}

struct Counts {
    int tried = 0, badCharacters = 0, cutDesignators = 0, wrongOrders = 0, words = 0,
        outsideOrders = 0, hourSystem = 0, cutFields = 0;
};

void Sweep(const std::string& name, locale_t unicode, bool verbose, Counts& n) {
    setenv("LC_ALL", name.c_str(), 1);
    const Reference ref = GlibcReference(name.c_str());
    const TSystem_time f;
    const std::string at1307 = Title(f, 13, 7), at0304 = Title(f, 3, 4);
    ++n.tried;
    std::vector<std::string> faults, notes;

    for (const std::string* title : {&at1307, &at0304})
        for (char32_t c : Decode(*title))
            if (c == 0xFFFD || (c >= 0x80 && !ref.characters.count(c))) {
                faults.push_back("character U+" + std::to_string(unsigned(c)) + " not glibc's");
                break;
            }
    if (!faults.empty()) ++n.badCharacters;

    if (f.twelveHour == 1 &&
        (!DesignatorWhole(f.s1159, ref.am) || !DesignatorWhole(f.s2359, ref.pm))) {
        ++n.cutDesignators;
        faults.push_back(std::string("designators \"") + f.s1159 + "\" \"" + f.s2359 + "\" for \"" +
                         ref.am + "\" \"" + ref.pm + "\"");
    }

    if (HoldsLetter(f.sTime, unicode) || HoldsLetter(f.sDate, unicode)) {
        ++n.words;
        faults.push_back(std::string("words between the numbers \"") + f.sTime + "\" \"" + f.sDate +
                         "\"");
    }

    static const char* const kOrders[] = {"MDY", "DMY", "YMD"};
    const std::string order = GlibcOrder(ref.dateFormat);
    const bool fits = order == "MDY" || order == "DMY" || order == "YMD";
    if (!fits) {
        ++n.outsideOrders;
        notes.push_back("order " + order + " outside the three, shown " + kOrders[f.dateOrder]);
    }
    if (fits && order != kOrders[f.dateOrder]) {
        ++n.wrongOrders;
        faults.push_back("order " + std::string(kOrders[f.dateOrder]) + " for " + order + " (" +
                         ref.dateFormat + ")");
    }

    // An era's year (%Ey, %EY) is shown as the common year.
    if (fits && ref.dateFormat.find("%E") == std::string::npos) {
        char padded[TSystem_time::DateTextSize];
        f.FormatDate({.year = 2027, .day = 5, .month = 3}, padded);
        if (!FieldsWhole(padded, ref.padded)) {
            ++n.cutFields;
            faults.push_back(std::string("date fields \"") + padded + "\" for \"" + ref.padded +
                             "\"");
        }
    }

    // 13 in glibc's afternoon time is the 24-hour form; 1 without it the 12-hour form.
    const bool has13 = ref.time1307.find("13") != std::string::npos;
    const bool has1 = ref.time1307.find('1') != std::string::npos;
    if (has1 && (has13 ? f.twelveHour == 1 : f.twelveHour == 0)) {
        ++n.hourSystem;
        faults.push_back("hour system");
    }

    if (verbose && faults.empty() && notes.empty()) notes.push_back("fine");
    for (const std::vector<std::string>* list : {&faults, &notes})
        for (const std::string& fault : *list)
            std::printf("%s: %s | clock \"%s\", \"%s\" | glibc \"%s\", \"%s\", \"%s\"\n",
                        name.c_str(), fault.c_str(), at1307.c_str(), at0304.c_str(),
                        ref.time1307.c_str(), ref.time0304.c_str(), ref.date.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // No win.ini: every value comes from the locale.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("mirelo-sweep-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "mirelo");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!unicode) {
        std::fprintf(stderr, "locale_sweep: the C.UTF-8 locale is missing\n");
        return 2;
    }

    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    std::vector<std::string> names(argv + 1 + verbose, argv + argc);
    if (names.empty())
        for (std::string line; std::getline(std::cin, line);)
            if (!line.empty()) names.push_back(line);
    Counts n;
    for (const std::string& name : names)
        Sweep(name, unicode, verbose, n);
    std::printf("tried %d | characters glibc does not show %d | designators cut inside their first "
                "9 characters %d | wrong orders %d | words between the numbers %d | orders outside "
                "the three %d | wrong hour system %d | date fields cut %d\n",
                n.tried, n.badCharacters, n.cutDesignators, n.wrongOrders, n.words, n.outsideOrders,
                n.hourSystem, n.cutFields);
    std::filesystem::remove_all(home);
    return n.badCharacters + n.cutDesignators + n.wrongOrders + n.words + n.hourSystem + n.cutFields
               ? 1
               : 0;
}
