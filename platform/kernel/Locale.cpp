#include "Locale.h"

#include "Ascii.h"
#include "Profile.h"
#include "ProfileLookup.h"
#include "Utf8.h"

#include <langinfo.h>
#include <locale.h>
#include <vector>

namespace mirelo::kernel {

namespace {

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
bool IsDatePart(char c) {
    return c == 'd' || c == 'e' || c == 'm' || c == 'y' || c == 'Y';
}

std::string LiteralsBetween(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from + 1; i < to; ++i)
        text += tokens[i].text;
    return text;
}

std::string ShortDatePattern(const std::vector<Token>& tokens) {
    std::string pattern;
    for (const Token& t : tokens) {
        bool unpadded = t.flag == '-' || t.flag == '_';
        switch (t.conversion) {
        case 0:
            // A literal d, M or y would read back as a pattern letter.
            for (char c : t.text)
                if (c != 'd' && c != 'M' && c != 'y') pattern += c;
            break;
        case 'd':
            pattern += unpadded ? "d" : "dd";
            break;
        case 'e':
            pattern += "d";
            break;
        case 'm':
            pattern += unpadded ? "M" : "MM";
            break;
        case 'y':
            pattern += "yy";
            break;
        case 'Y':
            pattern += "yyyy";
            break;
        default:
            break; // weekday names and the like have no letter
        }
    }
    return pattern;
}

} // namespace

IntlValues DeriveIntlValues(const LocaleFormats& formats) {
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

    std::vector<Token> date = Expand(formats.dateFormat, formats);
    std::vector<std::size_t> parts;
    for (std::size_t i = 0; i < date.size() && parts.size() < 2; ++i)
        if (IsDatePart(date[i].conversion)) parts.push_back(i);
    if (parts.size() == 2) v.sDate = LiteralsBetween(date, parts[0], parts[1]);
    v.sShortDate = ShortDatePattern(date);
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

LocaleFormats CurrentLocaleFormats() {
    // A locale object of our own, so that the answer follows the environment whatever
    // setlocale the program did or did not call.
    locale_t locale = ::newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!locale) locale = ::newlocale(LC_TIME_MASK, "C", locale_t(0));
    if (!locale) return {"%H:%M:%S", "%I:%M:%S %p", "%m/%d/%y", "AM", "PM"};
    auto item = [&](nl_item what) {
        const char* s = ::nl_langinfo_l(what, locale);
        return std::string(s ? s : "");
    };
    LocaleFormats f{item(T_FMT), item(T_FMT_AMPM), item(D_FMT), item(AM_STR), item(PM_STR)};
    ::freelocale(locale);
    return f;
}

} // namespace mirelo::kernel

int GetProfileString(const char* section, const char* key, const char* def, char* buf, int size) {
    using namespace mirelo::kernel;
    if (!buf || size <= 0) return 0;
    try {
        std::optional<std::string> value = LookupProfileValue(section, key, "win.ini");
        if (!value && section && key && EqualsIgnoringCase(section, "intl"))
            value = IntlValue(DeriveIntlValues(CurrentLocaleFormats()), key);
        return int(CopyText(buf, std::size_t(size), value ? value->c_str() : def ? def : ""));
    } catch (...) {
        return int(CopyText(buf, std::size_t(size), def ? def : ""));
    }
}
