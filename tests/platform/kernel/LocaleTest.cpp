#include "TempConfig.h"

#include "platform/kernel/Locale.h"

#include <cstring>

using mirelo::kernel::DeriveIntlValues;
using mirelo::kernel::IntlValues;
using mirelo::kernel::LocaleFormats;

TEST(IntlFromLocale, DerivesTheSevenValuesFromTheFormats) {
    struct Case {
        const char* name;
        LocaleFormats formats; // T_FMT, T_FMT_AMPM, D_FMT, AM_STR, PM_STR
        IntlValues expected;   // iTime, iTLZero, s1159, s2359, sDate, sTime, sShortDate
    } cases[] = {
        {"C",
         {"%H:%M:%S", "%I:%M:%S %p", "%m/%d/%y", "AM", "PM"},
         {"1", "1", "", "", "/", ":", "MM/dd/yy"}},
        {"en_US",
         {"%r", "%I:%M:%S %p", "%m/%d/%Y", "AM", "PM"},
         {"0", "1", "AM", "PM", "/", ":", "MM/dd/yyyy"}},
        {"12-hour spelled out",
         {"%I:%M:%S %p", "", "%D", "am", "pm"},
         {"0", "1", "am", "pm", "/", ":", "MM/dd/yy"}},
        {"de_DE", {"%T", "", "%d.%m.%Y", "", ""}, {"1", "1", "", "", ".", ":", "dd.MM.yyyy"}},
        {"hour without leading zero",
         {"%k.%M.%S", "", "%e/%m/%y", "", ""},
         {"1", "0", "", "", "/", ".", "d/MM/yy"}},
        {"12-hour without leading zero",
         {"%l:%M %p", "", "%m/%d/%Y", "AM", "PM"},
         {"0", "0", "AM", "PM", "/", ":", "MM/dd/yyyy"}},
        {"ISO", {"%R", "", "%F", "AM", "PM"}, {"1", "1", "", "", "-", ":", "yyyy-MM-dd"}},
        {"padding flags",
         {"%-I:%M %p", "", "%-d.%-m.%Y", "AM", "PM"},
         {"0", "0", "AM", "PM", ".", ":", "d.M.yyyy"}},
        {"alternative forms",
         {"%OH:%OM", "", "%Od.%Om.%EY", "", ""},
         {"1", "1", "", "", ".", ":", "dd.MM.yyyy"}},
        {"multi-byte separators",
         {"%H\xE6\x99\x82%M\xE5\x88\x86", "", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "", ""},
         {"1", "1", "", "", "\xE5\xB9\xB4", "\xE6\x99\x82",
          "yyyy\xE5\xB9\xB4MM\xE6\x9C\x88"
          "dd\xE6\x97\xA5"}},
        {"other conversions dropped",
         {"%H:%M", "", "%a %d %b %Y", "", ""},
         {"1", "1", "", "", "  ", ":", " dd  yyyy"}},
        {"literal pattern letters dropped",
         {"%H:%M", "", "%d de %m y %Y", "", ""},
         {"1", "1", "", "", " de ", ":", "dd e MM  yyyy"}},
        {"%% and a trailing %",
         {"%H%%%M%", "", "%d%%%m", "", ""},
         {"1", "1", "", "", "%", "%", "dd%MM"}},
        {"%r standing for itself",
         {"%r", "%r", "%x", "AM", "PM"},
         {"0", "1", "AM", "PM", "", ":", ""}},
        {"nothing to go on", {"", "", "", "AM", "PM"}, {"1", "1", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        IntlValues v = DeriveIntlValues(c.formats);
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

class SystemProfile : public TempConfig {
  protected:
    void SetUp() override {
        TempConfig::SetUp();
        const char* old = std::getenv("LC_ALL");
        hadLcAll_ = old != nullptr;
        if (old) oldLcAll_ = old;
        setenv("LC_ALL", "C", 1);
    }
    void TearDown() override {
        if (hadLcAll_)
            setenv("LC_ALL", oldLcAll_.c_str(), 1);
        else
            unsetenv("LC_ALL");
        TempConfig::TearDown();
    }
    static std::string Intl(const char* key, int size = 10) {
        char buf[64];
        std::memset(buf, '#', sizeof buf);
        int n = GetProfileString("intl", key, "<default>", buf, size);
        EXPECT_EQ(n, int(std::strlen(buf))) << key;
        EXPECT_EQ(buf[size], '#') << key << ": wrote past the buffer";
        return buf;
    }

  private:
    std::string oldLcAll_;
    bool hadLcAll_ = false;
};

TEST_F(SystemProfile, CLocaleGivesTwentyFourHours) {
    EXPECT_EQ(Intl("iTime"), "1");
    EXPECT_EQ(Intl("iTLZero"), "1");
    EXPECT_EQ(Intl("s1159"), "");
    EXPECT_EQ(Intl("s2359"), "");
    EXPECT_EQ(Intl("sDate"), "/");
    EXPECT_EQ(Intl("sTime"), ":");
    EXPECT_EQ(Intl("SSHORTDATE"), "MM/dd/yy");
    EXPECT_EQ(Intl("sList"), "<default>"); // not one of the seven
}

TEST_F(SystemProfile, UnknownLocaleFallsBackToC) {
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(Intl("sShortDate"), "MM/dd/yy");
    LocaleFormats f = mirelo::kernel::CurrentLocaleFormats();
    EXPECT_EQ(f.timeFormat, "%H:%M:%S");
}

TEST_F(SystemProfile, WinIniOverridesOneKeyAtATime) {
    WriteFile("[Intl]\r\nsTime=.\r\nsDate=\r\nsShortDate=dd/MM/yyyy\r\n"
              "s1159=\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\r\n"
              "[windows]\r\nBeep=yes\r\n",
              "win.ini");
    EXPECT_EQ(Intl("sTime"), ".");
    EXPECT_EQ(Intl("sDate"), ""); // present but empty still wins
    EXPECT_EQ(Intl("iTime"), "1");
    EXPECT_EQ(Intl("sShortDate"), "dd/MM/yyy"); // 9 bytes and the terminator
    EXPECT_EQ(Intl("s1159"), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(Intl("sShortDate", 1), "");

    char buf[16];
    GetProfileString("windows", "Beep", "", buf, int(sizeof buf));
    EXPECT_STREQ(buf, "yes");
    GetProfileString("windows", "iTime", "none", buf, int(sizeof buf));
    EXPECT_STREQ(buf, "none"); // only "intl" is derived
    GetProfileString("intl", nullptr, "none", buf, int(sizeof buf));
    EXPECT_STREQ(buf, "none");
}
