#include "Locale.h"

#include "Ascii.h"
#include "Profile.h"
#include "ProfileLookup.h"
#include "Utf8.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace mirelo::kernel {

namespace {

// What a reader of an "intl" value keeps of it.
constexpr std::size_t kIntlCharacters = 9;

// One piece of a strftime format: literal text, or a conversion with its padding flag.
struct Token {
    char conversion = 0; // 0: literal
    char flag = 0;       // '-', '_', '0', '^', '#' or 0
    std::string text;    // literal text
};

std::vector<Token> Tokenize(std::string_view format) {
    std::vector<Token> tokens;
    auto literal = [&](std::string_view s) {
        if (tokens.empty() || tokens.back().conversion) tokens.emplace_back();
        tokens.back().text.append(s);
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            literal(format.substr(i, 1));
            continue;
        }
        std::size_t j = i + 1;
        char flag = 0;
        if (j < format.size() && std::string_view("_-0^#").find(format[j]) != std::string::npos)
            flag = format[j++];
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;                                                              // width
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j; // alternative forms
        if (j >= format.size()) {
            literal(format.substr(i)); // a lone '%' at the end stands for itself
            break;
        }
        if (format[j] == '%') {
            literal("%");
        } else {
            Token t;
            t.conversion = format[j];
            t.flag = flag;
            tokens.push_back(t);
        }
        i = j;
    }
    return tokens;
}

// Replaces the conversions that stand for a whole format (%T, %r, %D, ...) by what they mean.
std::vector<Token> Expand(std::string_view format, const LocaleFormats& formats, int depth = 0) {
    std::vector<Token> out;
    for (Token& t : Tokenize(format)) {
        std::string_view meaning;
        switch (t.conversion) {
        case 'T':
            meaning = "%H:%M:%S";
            break;
        case 'R':
            meaning = "%H:%M";
            break;
        case 'D':
            meaning = "%m/%d/%y";
            break;
        case 'F':
            meaning = "%Y-%m-%d";
            break;
        case 'r':
            // string_view on both sides: a std::string result would be a temporary.
            meaning = depth == 0 && !formats.timeFormatAmPm.empty()
                          ? std::string_view(formats.timeFormatAmPm)
                          : std::string_view("%I:%M:%S %p");
            break;
        default:
            out.push_back(std::move(t));
            continue;
        }
        for (Token& inner : Expand(meaning, formats, depth + 1))
            out.push_back(std::move(inner));
    }
    return out;
}

bool IsHour(char c) {
    return c == 'H' || c == 'I' || c == 'k' || c == 'l';
}

std::string LiteralsBetween(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from + 1; i < to; ++i)
        text += tokens[i].text;
    return text;
}

// Letters by the Unicode classes of the C library's UTF-8 locale; without it every character
// beyond ASCII counts as one, which errs towards the numeric separators.
bool HoldsLetter(std::string_view utf8) {
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = Utf8CharacterPrefix(utf8.data() + i, 1);
        if (length == 0) break; // a NUL inside the text
        if (u[i] < 0x80) {
            if ((u[i] | 0x20) >= 'a' && (u[i] | 0x20) <= 'z') return true;
        } else {
            if (!unicode || length == 1) return true;
            wchar_t c = u[i] & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                c = wchar_t((c << 6) | (u[i + k] & 0x3F));
            if (::iswalpha_l(wint_t(c), unicode)) return true;
        }
        i += length;
    }
    return false;
}

enum class DatePart { None, Day, Month, Year };

DatePart PartOf(char conversion) {
    switch (conversion) {
    case 'd':
    case 'e':
        return DatePart::Day;
    case 'm':
    case 'b':
    case 'B':
    case 'h':
        return DatePart::Month;
    case 'y':
    case 'Y':
        return DatePart::Year;
    default:
        return DatePart::None;
    }
}

// The pattern letters of a field; a month name is shown as the month's number.
const char* LettersOf(const Token& t) {
    const bool unpadded = t.flag == '-' || t.flag == '_';
    switch (t.conversion) {
    case 'd':
        return unpadded ? "d" : "dd";
    case 'e':
        return "d";
    case 'm':
        return unpadded ? "M" : "MM";
    case 'y':
        return "yy";
    case 'Y':
        return "yyyy";
    default:
        return "MM";
    }
}

struct DateFields {
    std::vector<std::string> letters; // of the first day, month and year, in their order
    std::string separator;            // the text after the first of them
};

DateFields ReadDateFields(std::vector<Token> date) {
    // A century just before the year in the century is the whole year.
    for (std::size_t i = 0; i + 1 < date.size(); ++i)
        if (date[i].conversion == 'C' && date[i + 1].conversion == 'y') {
            date[i + 1].conversion = 'Y';
            date[i + 1].flag = 0;
            date.erase(date.begin() + std::ptrdiff_t(i));
        }
    DateFields fields;
    bool seen[4] = {};
    for (std::size_t i = 0; i < date.size() && fields.letters.size() < 3; ++i) {
        const DatePart part = PartOf(date[i].conversion);
        if (part == DatePart::None || seen[int(part)]) continue;
        seen[int(part)] = true;
        fields.letters.emplace_back(LettersOf(date[i]));
        // The literal text up to the next conversion, whatever that is.
        if (fields.letters.size() == 1 && i + 1 < date.size() && !date[i + 1].conversion)
            fields.separator = date[i + 1].text;
    }
    if (fields.letters.size() < 2) fields.separator.clear();
    return fields;
}

} // namespace

IntlValues DeriveIntlValues(const LocaleFormats& raw) {
    const LocaleFormats formats = ConvertToUtf8(raw);
    IntlValues v;
    std::vector<Token> time = Expand(formats.timeFormat, formats);
    std::size_t hour = time.size(), minute = time.size();
    for (std::size_t i = 0; i < time.size(); ++i) {
        if (hour == time.size() && IsHour(time[i].conversion))
            hour = i;
        else if (hour != time.size() && time[i].conversion == 'M') {
            minute = i;
            break;
        }
    }
    bool twelveHour = false, leadingZero = true;
    if (hour < time.size()) {
        const Token& h = time[hour];
        twelveHour = h.conversion == 'I' || h.conversion == 'l';
        bool padded = h.conversion == 'H' || h.conversion == 'I';
        leadingZero = h.flag == '0' || (padded && h.flag != '-' && h.flag != '_');
    }
    v.iTime = twelveHour ? "0" : "1";
    v.iTLZero = leadingZero ? "1" : "0";
    if (twelveHour) {
        v.s1159 = formats.am;
        v.s2359 = formats.pm;
    }
    if (minute < time.size()) v.sTime = LiteralsBetween(time, hour, minute);
    if (HoldsLetter(v.sTime)) v.sTime = ":";

    const DateFields date = ReadDateFields(Expand(formats.dateFormat, formats));
    v.sDate = HoldsLetter(date.separator) ? "/" : date.separator;
    // The pattern is read with room for 9 characters, and only its letters count: when the
    // separators would push a letter past the ninth (yyyy/MM/dd), they are left out, so that no
    // field loses its padding or its century.
    std::string letters;
    for (std::size_t i = 0; i < date.letters.size(); ++i) {
        v.sShortDate += (i > 0 ? v.sDate : std::string()) + date.letters[i];
        letters += date.letters[i];
    }
    if (Utf8CharacterCount(v.sShortDate.c_str(), v.sShortDate.size()) > kIntlCharacters)
        v.sShortDate = letters;
    return v;
}

std::optional<std::string> IntlValue(const IntlValues& values, std::string_view key) {
    static constexpr struct {
        const char* key;
        std::string IntlValues::*field;
    } kKeys[] = {
        {"iTime", &IntlValues::iTime},           {"iTLZero", &IntlValues::iTLZero},
        {"s1159", &IntlValues::s1159},           {"s2359", &IntlValues::s2359},
        {"sDate", &IntlValues::sDate},           {"sTime", &IntlValues::sTime},
        {"sShortDate", &IntlValues::sShortDate},
    };
    for (const auto& k : kKeys)
        if (EqualsIgnoringCase(k.key, key)) return values.*k.field;
    return std::nullopt;
}

LocaleFormats ConvertToUtf8(const LocaleFormats& formats) {
    const std::string codeset = formats.codeset.empty() ? "UTF-8" : formats.codeset;
    const iconv_t cd = ::iconv_open("UTF-8", codeset.c_str());
    auto convert = [&](const std::string& in) {
        std::string out;
        if (cd == iconv_t(-1)) {
            // No converter: only ASCII is known to read the same.
            for (char c : in)
                if (static_cast<unsigned char>(c) < 0x80) out += c;
            return out;
        }
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* from = const_cast<char*>(in.data());
        std::size_t fromLeft = in.size();
        char buffer[256];
        while (fromLeft > 0) {
            char* to = buffer;
            std::size_t toLeft = sizeof buffer;
            const std::size_t done = ::iconv(cd, &from, &fromLeft, &to, &toLeft);
            out.append(buffer, std::size_t(to - buffer));
            if (done != std::size_t(-1)) break;
            if (errno == E2BIG) continue;
            if (errno != EILSEQ) break; // a sequence cut at the end
            ++from;                     // a byte the character set does not define
            --fromLeft;
        }
        // The converter lets through forms that UTF-8 no longer has, such as six-byte ones.
        return DropInvalidUtf8(out);
    };
    LocaleFormats out{convert(formats.timeFormat), convert(formats.timeFormatAmPm),
                      convert(formats.dateFormat), convert(formats.am),
                      convert(formats.pm),         "UTF-8"};
    if (cd != iconv_t(-1)) ::iconv_close(cd);
    return out;
}

LocaleFormats CurrentLocaleFormats() {
    // A locale object of our own, so that the answer follows the environment whatever
    // setlocale the program did or did not call.
    locale_t locale = ::newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!locale) locale = ::newlocale(LC_TIME_MASK, "C", locale_t(0));
    if (!locale) return {"%H:%M:%S", "%I:%M:%S %p", "%m/%d/%y", "AM", "PM", "ANSI_X3.4-1968"};
    // The texts are in the character set of the locale LC_TIME names, which LC_CTYPE may not
    // name: take that locale's own character set.
    const std::string name = ::nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), locale);
    if (locale_t both = ::newlocale(LC_CTYPE_MASK, name.c_str(), locale)) locale = both;
    auto item = [&](nl_item what) {
        const char* s = ::nl_langinfo_l(what, locale);
        return std::string(s ? s : "");
    };
    LocaleFormats f{item(T_FMT),  item(T_FMT_AMPM), item(D_FMT),
                    item(AM_STR), item(PM_STR),     item(CODESET)};
    ::freelocale(locale);
    return f;
}

namespace {
LocaleSource localeSource = nullptr;
} // namespace

void SetLocaleSource(LocaleSource source) {
    localeSource = source;
}

} // namespace mirelo::kernel

int GetProfileString(const char* section, const char* key, const char* def, char* buf, int size) {
    using namespace mirelo::kernel;
    if (!buf || size <= 0) return 0;
    try {
        std::optional<std::string> value = LookupProfileValue(section, key, "win.ini");
        if (!value && section && key && EqualsIgnoringCase(section, "intl"))
            value = IntlValue(
                DeriveIntlValues(localeSource ? localeSource() : CurrentLocaleFormats()), key);
        return int(CopyText(buf, std::size_t(size), value ? value->c_str() : def ? def : ""));
    } catch (...) {
        return int(CopyText(buf, std::size_t(size), def ? def : ""));
    }
}
