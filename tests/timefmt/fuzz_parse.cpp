// Fuzzes the time and date readers under fuzzed locale conventions, and checks that the
// formatted results of whatever they read stay inside the stated buffer sizes.
//
// Input: a flags byte, a letter-counts byte, then four locale texts (s1159, s2359, sDate, sTime)
// each as a length byte (mod 10) and that many bytes, and a short-date pattern the same way;
// the rest is the text to read. Flag bit 7 sets the locale through win.ini and ReadLocale
// instead of the fields.
#include "platform/kernel/Profile.h"
#include "timefmt/SystemTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    // Up to 36 bytes, stopping at a NUL as a stored text would.
    std::string Text() {
        const std::size_t length = Byte() % TSystem_time::LocaleTextSize;
        std::string text;
        for (std::size_t i = 0; i < length && pos_ < size_; ++i)
            text += char(data_[pos_++]);
        return text.substr(0, text.find('\0'));
    }

    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return rest;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void SetField(char (&field)[TSystem_time::LocaleTextSize], const std::string& value) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, value.data(), value.size());
}

std::string IniValue(std::string value) {
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    return value;
}

const std::filesystem::path& SettingsHome() {
    static const std::filesystem::path home = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mirelo-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::create_directories(std::filesystem::path(pattern) / "mirelo");
        setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        return std::filesystem::path(pattern);
    }();
    return home;
}

void ReadThroughWinIni(TSystem_time& f, std::uint8_t flags, std::uint8_t counts,
                       const std::string texts[5]) {
    std::FILE* ini = std::fopen((SettingsHome() / "mirelo" / "win.ini").c_str(), "w");
    if (!ini) std::abort();
    std::fprintf(ini, "[intl]\niTime=%s\niTLZero=%s\n", flags & 1 ? "0" : "1",
                 flags & 2 ? "1" : (counts & 1 ? "0" : "00"));
    const char* keys[5] = {"s1159", "s2359", "sDate", "sTime", "sShortDate"};
    for (int i = 0; i < 5; ++i)
        std::fprintf(ini, "%s=%s\n", keys[i], IniValue(texts[i]).c_str());
    std::fclose(ini);
    mirelo::kernel::DiscardProfileCache();
    f.ReadLocale();
}

void CheckFits(const TSystem_time& f, TClockTime time, TClockDate date) {
    for (int style = 0; style <= 3; ++style) {
        auto text = std::make_unique<char[]>(TSystem_time::TimeTextSize);
        f.FormatTime(time, text.get(), style);
        if (std::strlen(text.get()) >= TSystem_time::TimeTextSize) std::abort();
    }
    auto text = std::make_unique<char[]>(TSystem_time::DateTextSize);
    f.FormatDate(date, text.get());
    if (std::strlen(text.get()) >= TSystem_time::DateTextSize) std::abort();
}

bool HasDigit(const char* s) {
    return std::strpbrk(s, "0123456789") != nullptr;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Whether the text written for one half of the day can be taken for the other: equal
// designators, or one that is the other after the blank FormatTime puts before it.
bool Confusable(const std::string& am, const std::string& pm, bool twelveHour) {
    if (am.empty()) return twelveHour && pm.empty();
    if (EqualIgnoringCase(" " + am, pm)) return true;
    if (!twelveHour) return false;
    return pm.empty() || EqualIgnoringCase(am, pm) || EqualIgnoringCase(am, " " + pm);
}

// A time or date a clock can hold reads back from its own text whenever the locale lets the
// numbers and the day's halves be told apart.
void CheckRoundTrip(const TSystem_time& f, TClockTime seed, TClockDate seedDate) {
    if (*f.sTime != '\0' && !HasDigit(f.sTime) &&
        !Confusable(f.s1159, f.s2359, f.twelveHour == 1)) {
        TClockTime time;
        time.hour = std::uint8_t(seed.hour % 24);
        time.minute = std::uint8_t(seed.minute % 60);
        char text[TSystem_time::TimeTextSize];
        f.FormatTime(time, text, TSystem_time::TimeHoursMinutes);
        TClockTime back;
        f.ParseTime(text, back);
        if (back.hour != time.hour || back.minute != time.minute) std::abort();
    }
    if (*f.sDate != '\0' && !HasDigit(f.sDate)) {
        TClockDate date;
        date.year = std::int16_t(1969 + (seedDate.year % 100 + 100) % 100);
        date.month = std::int8_t(1 + (seedDate.month % 12 + 12) % 12);
        date.day = std::int8_t(1 + (seedDate.day % 31 + 31) % 31);
        char text[TSystem_time::DateTextSize];
        f.FormatDate(date, text);
        TClockDate back;
        f.ParseDate(text, back);
        if (!(back == date)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TSystem_time f;
    Input in(data, size);
    const std::uint8_t flags = in.Byte();
    const std::uint8_t counts = in.Byte();
    std::string texts[5];
    for (std::string& t : texts)
        t = in.Text();
    const std::string text = in.Rest();

    if (flags & 0x80) {
        ReadThroughWinIni(f, flags, counts, texts);
    } else {
        f.twelveHour = flags & 1;
        f.leadingZero = (flags >> 1) & 1;
        f.dateOrder = std::int16_t((flags >> 2) & 3); // 3 is no order at all
        f.monthLetters = std::int16_t(counts & 7);
        f.dayLetters = std::int16_t((counts >> 3) & 7);
        f.yearLetters = std::int16_t((counts >> 6) + 2);
        SetField(f.s1159, texts[0]);
        SetField(f.s2359, texts[1]);
        SetField(f.sDate, texts[2]);
        SetField(f.sTime, texts[3]);
    }

    TClockTime time;
    time.hundredths = 12;
    time.second = 34;
    f.ParseTime(text.c_str(), time);
    if (time.hundredths != 12 || time.second != 34) std::abort();
    TClockDate date;
    f.ParseDate(text.c_str(), date);
    CheckFits(f, time, date);
    CheckRoundTrip(f, time, date);
    return 0;
}
