/*
 * Checks how the seven regional values of the [intl] section are worked out from a locale's time
 * and date formats and served through GetProfileString. The first two tests call the separate
 * steps directly: ConvertToUtf8 turns locale texts into UTF-8, and DeriveIntlValues turns formats
 * into values. The SystemProfile tests go the whole way, from environment variables to the profile
 * call, with the keys of win.ini laid over the derived ones. Those variables belong to the whole
 * process, so the fixture saves them before each test and puts them back after it.
 */
#include "TempConfig.h"

#include "platform/kernel/Locale.h"

#include <clocale>
#include <cstring>
#include <iterator>
#include <optional>

using mirelo::kernel::DeriveIntlValues;
using mirelo::kernel::IntlValues;
using mirelo::kernel::LocaleFormats;

TEST(IntlFromLocale, DerivesTheSevenValuesFromTheFormats) {
    struct Case {
        const char* name;
        const char* formats[5]; // T_FMT, T_FMT_AMPM, D_FMT, AM_STR, PM_STR, in UTF-8
        IntlValues expected;    // iTime, iTLZero, s1159, s2359, sDate, sTime, sShortDate
    } cases[] = {
        {"C",
         {"%H:%M:%S", "%I:%M:%S %p", "%m/%d/%y", "AM", "PM"},
         {"1", "1", "", "", "/", ":", "MM/dd/yy"}},
        {"en_US",
         {"%r", "%I:%M:%S %p", "%m/%d/%Y", "AM", "PM"},
         {"0", "1", "AM", "PM", "/", ":", "MMddyyyy"}},
        {"12-hour spelled out",
         {"%I:%M:%S %p", "", "%D", "am", "pm"},
         {"0", "1", "am", "pm", "/", ":", "MM/dd/yy"}},
        {"de_DE", {"%T", "", "%d.%m.%Y", "", ""}, {"1", "1", "", "", ".", ":", "ddMMyyyy"}},
        {"hour without leading zero",
         {"%k.%M.%S", "", "%e/%m/%y", "", ""},
         {"1", "0", "", "", "/", ".", "d/MM/yy"}},
        {"12-hour without leading zero",
         {"%l:%M %p", "", "%m/%d/%Y", "AM", "PM"},
         {"0", "0", "AM", "PM", "/", ":", "MMddyyyy"}},
        {"ISO", {"%R", "", "%F", "AM", "PM"}, {"1", "1", "", "", "-", ":", "yyyyMMdd"}},
        {"padding flags",
         {"%-I:%M %p", "", "%-d.%-m.%Y", "AM", "PM"},
         {"0", "0", "AM", "PM", ".", ":", "d.M.yyyy"}},
        {"alternative forms",
         {"%OH:%OM", "", "%Od.%Om.%EY", "", ""},
         {"1", "1", "", "", ".", ":", "ddMMyyyy"}},
        // Words between the numbers give the numeric separators; punctuation stays. A pattern
        // past 9 characters keeps its letters alone, for it is read with room for 9.
        {"words as separators",
         {"%H\xE6\x99\x82%M\xE5\x88\x86", "", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "", ""},
         {"1", "1", "", "", "/", ":", "yyyyMMdd"}},
        {"a word of letters",
         {"%Hh%M", "", "%d de %m de %Y", "", ""},
         {"1", "1", "", "", "/", ":", "ddMMyyyy"}},
        {"wide punctuation",
         {"%H\xEF\xBC\x9A%M", "", "%Y\xE3\x83\xBB%m\xE3\x83\xBB%d", "", ""},
         {"1", "1", "", "", "\xE3\x83\xBB", "\xEF\xBC\x9A", "yyyyMMdd"}},
        // A month name is the month; a weekday and the text around it are left out.
        {"month name and weekday",
         {"%H:%M", "", "%a %d %b %Y", "", ""},
         {"1", "1", "", "", " ", ":", "ddMMyyyy"}},
        {"month name first",
         {"%T", "", "%B %e, %Y", "", ""},
         {"1", "1", "", "", " ", ":", "MM d yyyy"}},
        {"weekday between the fields",
         {"%T", "", "%d %A %h %y", "", ""},
         {"1", "1", "", "", " ", ":", "dd MM yy"}},
        {"text before and after",
         {"%T", "", "[%Y.%m.%d.]", "", ""},
         {"1", "1", "", "", ".", ":", "yyyyMMdd"}},
        {"century and year",
         {"%T", "", "%C%y-%m-%d", "", ""},
         {"1", "1", "", "", "-", ":", "yyyyMMdd"}},
        {"a lone century is no year",
         {"%T", "", "%d.%m.%C", "", ""},
         {"1", "1", "", "", ".", ":", "dd.MM"}},
        {"a field given twice counts once",
         {"%T", "", "%d/%m/%d", "", ""},
         {"1", "1", "", "", "/", ":", "dd/MM"}},
        {"one field", {"%T", "", "%Y", "", ""}, {"1", "1", "", "", "", ":", "yyyy"}},
        {"%% and a trailing %",
         {"%H%%%M%", "", "%d%%%m", "", ""},
         {"1", "1", "", "", "%", "%", "dd%MM"}},
        {"%r standing for itself",
         {"%r", "%r", "%x", "AM", "PM"},
         {"0", "1", "AM", "PM", "", ":", ""}},
        {"nothing to go on", {"", "", "", "AM", "PM"}, {"1", "1", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        const char* const* f = c.formats;
        // The values are filled in by position, so the order of formats must stay that of the
        // LocaleFormats fields.
        IntlValues v = DeriveIntlValues({f[0], f[1], f[2], f[3], f[4], "UTF-8"});
        const IntlValues& e = c.expected;
        EXPECT_EQ(v.iTime, e.iTime) << c.name;
        EXPECT_EQ(v.iTLZero, e.iTLZero) << c.name;
        EXPECT_EQ(v.s1159, e.s1159) << c.name;
        EXPECT_EQ(v.s2359, e.s2359) << c.name;
        EXPECT_EQ(v.sDate, e.sDate) << c.name;
        EXPECT_EQ(v.sTime, e.sTime) << c.name;
        EXPECT_EQ(v.sShortDate, e.sShortDate) << c.name;
    }
}

// Bytes that do not decode are dropped and the rest is kept. In the EUC-JP row B8 E1 is one
// character, while the last B8 lacks its second byte and goes. In the BIG5 row A6 7E is one
// character too, so its 7E must not be taken for a tilde.
TEST(IntlFromLocale, ConvertsFromTheCharacterSetAndDropsWhatItLacks) {
    struct Case {
        const char* codeset;
        const char* text;
        const char* utf8;
    } cases[] = {
        {"ISO-8859-7", "\xF0\xEC", "\xCF\x80\xCE\xBC"}, // πμ
        {"ISO-8859-6", "\xA1x\xE5", "x\xD9\x85"},       // 0xA1 is not defined
        {"EUC-JP", "\xB8\xE1\xB8", "\xE5\x8D\x88"},     // the last character is cut
        {"BIG5", "%Y\xA6~%m", "%Y\xE5\xB9\xB4%m"},      // a trail byte that is ASCII
        {"UTF-8", "a\xFFz\xC3\xA9", "az\xC3\xA9"},      // broken UTF-8 as well
        {"UTF-8", "\xFC\x8C\x8D\x8D\x8F\x8Dz", "z"},    // a form UTF-8 no longer has
        {"", "\xC3\xA9", "\xC3\xA9"},                   // nothing said: UTF-8
        {"ANSI_X3.4-1968", "%H:%M\xE9", "%H:%M"},
        {"NO-SUCH-SET", "AM\xE9", "AM"}, // no converter: ASCII only
    };
    for (const Case& c : cases) {
        // The same text goes into all five fields, so a field left unconverted fails the row.
        LocaleFormats f{c.text, c.text, c.text, c.text, c.text, c.codeset};
        LocaleFormats u = mirelo::kernel::ConvertToUtf8(f);
        for (const std::string* s : {&u.timeFormat, &u.timeFormatAmPm, &u.dateFormat, &u.am, &u.pm})
            EXPECT_EQ(*s, c.utf8) << c.codeset;
        // The result names the character set of its own texts, even where the input named none or
        // an unknown one.
        EXPECT_EQ(u.codeset, "UTF-8");
    }
}

// The locale comes from LC_ALL, C unless a test says otherwise; the variables are put back.
class SystemProfile : public TempConfig {
  protected:
    void SetUp() override {
        TempConfig::SetUp();
        // The values are copied into strings because a later setenv may invalidate what getenv
        // returned.
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            if (const char* old = std::getenv(kNames[i])) saved_[i] = old;
        // LC_ALL outranks the other three variables, so setting it alone is enough; a test that
        // needs LC_TIME or LC_CTYPE must unset it first.
        setenv("LC_ALL", "C", 1);
    }
    void TearDown() override {
        // An empty optional means the variable was not set. It is removed again, since set to an
        // empty string is not the same as unset.
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        TempConfig::TearDown();
    }
    // Reads one key into a buffer said to hold size bytes; size must stay below 64 so that the
    // guard byte at buf[size] exists. The default of 10 leaves room for 9 bytes and the
    // terminator.
    static std::string Intl(const char* key, int size = 10) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        // The result must be the length of the text without its terminator, also when the text was
        // cut to fit.
        int n = GetProfileString("intl", key, "<default>", buf, size);
        EXPECT_EQ(n, int(std::strlen(buf))) << key;
        EXPECT_EQ(buf[size], '#') << key << ": wrote past the buffer";
        return buf;
    }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LC_CTYPE", "LANG"};
    // Entry i belongs to kNames[i].
    std::optional<std::string> saved_[std::size(kNames)];
};

TEST_F(SystemProfile, CLocaleGivesTwentyFourHours) {
    EXPECT_EQ(Intl("iTime"), "1");
    EXPECT_EQ(Intl("iTLZero"), "1");
    EXPECT_EQ(Intl("s1159"), "");
    EXPECT_EQ(Intl("s2359"), "");
    EXPECT_EQ(Intl("sDate"), "/");
    EXPECT_EQ(Intl("sTime"), ":");
    // Key names are matched without regard to case.
    EXPECT_EQ(Intl("SSHORTDATE"), "MM/dd/yy");
    EXPECT_EQ(Intl("sList"), "<default>"); // not one of the seven
}

TEST_F(SystemProfile, UnknownLocaleFallsBackToC) {
    // setenv takes any name; the locale is found to be missing only when the formats are read.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(Intl("sShortDate"), "MM/dd/yy");
    LocaleFormats f = mirelo::kernel::CurrentLocaleFormats();
    EXPECT_EQ(f.timeFormat, "%H:%M:%S");
}

// The texts are in the character set of the locale LC_TIME names, whatever LC_CTYPE names.
TEST_F(SystemProfile, CharacterSetIsThatOfTheTimeLocale) {
    // While LC_ALL is set, the two variables below have no effect.
    unsetenv("LC_ALL");
    setenv("LC_CTYPE", "C", 1);
    setenv("LC_TIME", "C.UTF-8", 1);
    EXPECT_EQ(mirelo::kernel::CurrentLocaleFormats().codeset, "UTF-8");
    // The same check with the roles swapped, so that code reading LC_CTYPE fails one half or the
    // other.
    setenv("LC_CTYPE", "C.UTF-8", 1);
    setenv("LC_TIME", "C", 1);
    EXPECT_EQ(mirelo::kernel::CurrentLocaleFormats().codeset, "ANSI_X3.4-1968");
}

// A legacy locale of glibc's own, read through the environment.
TEST_F(SystemProfile, LegacyLocaleIsConverted) {
    // Only a probe: a null result means the locale is not installed. The test itself goes through
    // the environment, so the handle is freed at once.
    locale_t greek = newlocale(LC_ALL_MASK, "el_GR", locale_t(0));
    if (!greek) GTEST_SKIP() << "el_GR (ISO-8859-7) is not installed: the package locales-all";
    freelocale(greek);
    unsetenv("LC_ALL");
    // A character set other than that of el_GR, so that decoding by LC_CTYPE would not give the
    // Greek letters.
    setenv("LC_CTYPE", "C.UTF-8", 1);
    setenv("LC_TIME", "el_GR", 1);
    EXPECT_EQ(Intl("s1159"), "\xCF\x80\xCE\xBC"); // πμ
    EXPECT_EQ(Intl("s2359"), "\xCE\xBC\xCE\xBC"); // μμ
}

TEST_F(SystemProfile, WinIniOverridesOneKeyAtATime) {
    // The section is spelled [Intl] here and asked for as "intl". The value of s1159 is four euro
    // signs of 3 bytes each, 12 bytes in all.
    WriteFile("[Intl]\r\nsTime=.\r\nsDate=\r\nsShortDate=dd/MM/yyyy\r\n"
              "s1159=\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\r\n"
              "[windows]\r\nBeep=yes\r\n",
              "win.ini");
    EXPECT_EQ(Intl("sTime"), ".");
    EXPECT_EQ(Intl("sDate"), ""); // present but empty still wins
    EXPECT_EQ(Intl("iTime"), "1");
    EXPECT_EQ(Intl("sShortDate"), "dd/MM/yyy"); // 9 bytes and the terminator
    // The 9 bytes available hold exactly three whole euro signs.
    EXPECT_EQ(Intl("s1159"), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
    // A size of 1 has room for the terminator alone.
    EXPECT_EQ(Intl("sShortDate", 1), "");

    char buf[16];
    GetProfileString("windows", "Beep", "", buf, int(sizeof buf));
    EXPECT_STREQ(buf, "yes");
    GetProfileString("windows", "iTime", "none", buf, int(sizeof buf));
    EXPECT_STREQ(buf, "none"); // only "intl" is derived
    // A null key gets the default, not a list of the keys in the section.
    GetProfileString("intl", nullptr, "none", buf, int(sizeof buf));
    EXPECT_STREQ(buf, "none");
}
