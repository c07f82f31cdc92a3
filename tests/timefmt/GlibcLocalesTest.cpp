// The LC_TIME data of real glibc locales, copied as bytes in each locale's own character set, and
// the "intl" values and the window title that come from it.
#include "IntlFixture.h"

#include "platform/kernel/Locale.h"
#include "timefmt/Title.h"

#include <string>

namespace {

using mirelo::kernel::LocaleFormats;

const LocaleFormats* currentFormats = nullptr;
LocaleFormats CurrentFormats() {
    return *currentFormats;
}

class GlibcLocales : public IntlFixture {
  protected:
    void SetUp() override {
        IntlFixture::SetUp();
        mirelo::kernel::SetLocaleSource(CurrentFormats);
    }
    void TearDown() override {
        mirelo::kernel::SetLocaleSource(nullptr);
        IntlFixture::TearDown();
    }
};

// The title without a caption: the time, then the date.
std::string Title(const TSystem_time& f, int hour, int minute) {
    TClockTime time;
    time.hour = std::uint8_t(hour);
    time.minute = std::uint8_t(minute);
    char timeText[50], dateText[50], title[TitleSize];
    f.FormatTime(time, timeText, TSystem_time::TimeHoursMinutes, sizeof timeText);
    f.FormatDate({.year = 2026, .day = 22, .month = 12}, dateText, sizeof dateText);
    ComposeTitle(title, sizeof title, "", false, timeText, true, dateText, true);
    return title;
}

TEST_F(GlibcLocales, ValuesAndTitlesAtOneInTheAfternoonAndThreeAtNight) {
    struct Case {
        const char* name;
        LocaleFormats formats;           // T_FMT, T_FMT_AMPM, D_FMT, AM_STR, PM_STR, CODESET
        mirelo::kernel::IntlValues intl; // iTime, iTLZero, s1159, s2359, sDate, sTime, sShortDate
        const char* at1307;              // on 22 December 2026
        const char* at0304;
    } cases[] = {
        {"C",
         {"%H:%M:%S", "%I:%M:%S %p", "%m/%d/%y", "AM", "PM", "ANSI_X3.4-1968"},
         {"1", "1", "", "", "/", ":", "MM/dd/yy"},
         "13:07 - 12/22/26",
         "03:04 - 12/22/26"},
        // A pattern that would pass 9 characters keeps its letters without the separators.
        {"en_US.UTF-8",
         {"%r", "%I:%M:%S %p", "%m/%d/%Y", "AM", "PM", "UTF-8"},
         {"0", "1", "AM", "PM", "/", ":", "MMddyyyy"},
         "01:07 PM - 12/22/2026",
         "03:04 AM - 12/22/2026"},
        {"de_DE.UTF-8",
         {"%T", "", "%d.%m.%Y", "", "", "UTF-8"},
         {"1", "1", "", "", ".", ":", "ddMMyyyy"},
         "13:07 - 22.12.2026",
         "03:04 - 22.12.2026"},
        // Legacy character sets, converted; a month name in the middle is the month.
        {"ar_EG",
         {"%Z %I:%M:%S %p", "%Z %I:%M:%S %p", "%d %b, %Y", "\xD5", "\xE5", "ISO-8859-6"},
         {"0", "1", "ص", "م", " ", ":", "ddMMyyyy"},
         // The time holds Arabic: isolated, so that the date's digits do not join it.
         "\u2068"
         "01:07 م"
         "\u2069 - 22 12 2026",
         "\u2068"
         "03:04 ص"
         "\u2069 - 22 12 2026"},
        // Hebrew writes its times in Latin designators and digits: the title is as it was.
        {"he_IL.UTF-8",
         {"%H:%M:%S", "%I:%M:%S %P", "%d/%m/%y", "AM", "PM", "UTF-8"},
         {"1", "1", "", "", "/", ":", "dd/MM/yy"},
         "13:07 - 22/12/26",
         "03:04 - 22/12/26"},
        {"el_GR",
         {"%r", "%I:%M:%S %p", "%d/%m/%Y", "\xF0\xEC", "\xEC\xEC", "ISO-8859-7"},
         {"0", "1", "πμ", "μμ", "/", ":", "ddMMyyyy"},
         "01:07 μμ - 22/12/2026",
         "03:04 πμ - 22/12/2026"},
        // Words between the numbers (年, 時, 시) give the numeric separators.
        {"ja_JP.eucjp",
         {"%H\xBB\xFE%M\xCA\xAC%S\xC9\xC3", "%p%I\xBB\xFE%M\xCA\xAC%S\xC9\xC3",
          "%Y\xC7\xAF%m\xB7\xEE%d\xC6\xFC", "\xB8\xE1\xC1\xB0", "\xB8\xE1\xB8\xE5", "EUC-JP"},
         {"1", "1", "", "", "/", ":", "yyyyMMdd"},
         "13:07 - 2026/12/22",
         "03:04 - 2026/12/22"},
        {"zh_CN",
         {"%H\xCA\xB1%M\xB7\xD6%S\xC3\xEB", "%p %I\xCA\xB1%M\xB7\xD6%S\xC3\xEB",
          "%Y\xC4\xEA%m\xD4\xC2%d\xC8\xD5", "\xC9\xCF\xCE\xE7", "\xCF\xC2\xCE\xE7", "GB2312"},
         {"1", "1", "", "", "/", ":", "yyyyMMdd"},
         "13:07 - 2026/12/22",
         "03:04 - 2026/12/22"},
        {"zh_TW",
         {"%H\xAE\xC9%M\xA4\xC0%S\xAC\xED", "%p %I\xAE\xC9%M\xA4\xC0%S\xAC\xED",
          "%Y\xA6~%m\xA4\xEB%d\xA4\xE9", "\xA4W\xA4\xC8", "\xA4U\xA4\xC8", "BIG5"},
         {"1", "1", "", "", "/", ":", "yyyyMMdd"},
         "13:07 - 2026/12/22",
         "03:04 - 2026/12/22"},
        {"ko_KR.euckr",
         {"%H\xBD\xC3 %M\xBA\xD0 %S\xC3\xCA", "%p %I\xBD\xC3 %M\xBA\xD0 %S\xC3\xCA",
          "%Y\xB3\xE2 %m\xBF\xF9 %d\xC0\xCF", "\xBF\xC0\xC0\xFC", "\xBF\xC0\xC8\xC4", "EUC-KR"},
         {"1", "1", "", "", "/", ":", "yyyyMMdd"},
         "13:07 - 2026/12/22",
         "03:04 - 2026/12/22"},
        // Designators of several bytes a character keep their first 9 characters, here all.
        {"hi_IN",
         {"%I:%M:%S %p %Z", "%I:%M:%S %p %Z", "%-d/%-m/%y",
          "\xE0\xA4\xAA\xE0\xA5\x82\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xBE\xE0\xA4\xB9"
          "\xE0\xA5\x8D\xE0\xA4\xA8",
          "\xE0\xA4\x85\xE0\xA4\xAA\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xB9\xE0\xA5\x8D\xE0\xA4\xA8",
          "UTF-8"},
         {"0", "1", "पूर्वाह्न", "अपराह्न", "/", ":", "d/M/yy"},
         "01:07 अपराह्न - 22/12/26",
         "03:04 पूर्वाह्न - 22/12/26"},
        // The designator that the locale puts first follows the time.
        {"ta_IN",
         {"%p %I:%M:%S %Z", "%p %I:%M:%S %Z", "%-d/%-m/%y",
          "\xE0\xAE\x95\xE0\xAE\xBE\xE0\xAE\xB2\xE0\xAF\x88",
          "\xE0\xAE\xAE\xE0\xAE\xBE\xE0\xAE\xB2\xE0\xAF\x88", "UTF-8"},
         {"0", "1", "காலை", "மாலை", "/", ":", "d/M/yy"},
         "01:07 மாலை - 22/12/26",
         "03:04 காலை - 22/12/26"},
        {"am_ET",
         {"%l:%M:%S %p", "%l:%M:%S %p", "%d/%m/%Y", "\xE1\x8C\xA1\xE1\x8B\x8B\xE1\x89\xB5",
          "\xE1\x8A\xA8\xE1\x88\xB0\xE1\x8B\x93\xE1\x89\xB5", "UTF-8"},
         {"0", "0", "ጡዋት", "ከሰዓት", "/", ":", "ddMMyyyy"},
         "1:07 ከሰዓት - 22/12/2026",
         "3:04 ጡዋት - 22/12/2026"},
        // Tibetan words before and between the numbers.
        {"bo_CN",
         {"\xE0\xBD\x86\xE0\xBD\xB4\xE0\xBC\x8B\xE0\xBD\x9A\xE0\xBD\xBC\xE0\xBD\x91%H\xE0\xBD\x80"
          "\xE0\xBD\xA6\xE0\xBD\xA2\xE0\xBC\x8B\xE0\xBD\x98%M\xE0\xBD\x80\xE0\xBD\xA6\xE0\xBD\xA2"
          "\xE0\xBC\x8B\xE0\xBD\x86%S",
          "\xE0\xBD\x86\xE0\xBD\xB4\xE0\xBC\x8B\xE0\xBD\x9A\xE0\xBD\xBC\xE0\xBD\x91%I\xE0\xBD\x80"
          "\xE0\xBD\xA6\xE0\xBD\xA2\xE0\xBC\x8B\xE0\xBD\x98%M\xE0\xBD\x80\xE0\xBD\xA6\xE0\xBD\xA2"
          "\xE0\xBC\x8B\xE0\xBD\x86%S %p",
          "\xE0\xBD\x94\xE0\xBD\xA6\xE0\xBE\xB1\xE0\xBD\xB2\xE0\xBC\x8B\xE0\xBD\xA3\xE0\xBD\xBC%y"
          "\xE0\xBD\x9F\xE0\xBD\xA3%m\xE0\xBD\x9A\xE0\xBD\xBA\xE0\xBD\xA6%d",
          "\xE0\xBD\x84\xE0\xBD\xA6\xE0\xBC\x8B\xE0\xBD\x86",
          "\xE0\xBD\x95\xE0\xBE\xB1\xE0\xBD\xB2\xE0\xBC\x8B\xE0\xBD\x86", "UTF-8"},
         {"1", "1", "", "", "/", ":", "yy/MM/dd"},
         "13:07 - 26/12/22",
         "03:04 - 26/12/22"},
        // Month names first: month-day-year; the weekday and the text after the month go.
        {"en_HK",
         {"%I:%M:%S %p %Z", "%I:%M:%S %p %Z", "%A, %B %d, %Y", "AM", "PM", "ISO-8859-1"},
         {"0", "1", "AM", "PM", " ", ":", "MMddyyyy"},
         "01:07 PM - 12 22 2026",
         "03:04 AM - 12 22 2026"},
        {"kl_GL",
         {"%T", "", "%b %d %Y", "", "", "ISO-8859-1"},
         {"1", "1", "", "", " ", ":", "MMddyyyy"},
         "13:07 - 12 22 2026",
         "03:04 - 12 22 2026"},
        // Year-day-month is shown day-month-year, the nearest of the three orders.
        {"ce_RU",
         {"%T", "", "%Y.%d.%m", "", "", "UTF-8"},
         {"1", "1", "", "", ".", ":", "yyyyddMM"},
         "13:07 - 22.12.2026",
         "03:04 - 22.12.2026"},
        // Text after the last field is dropped.
        {"lv_LV.UTF-8",
         {"%T", "", "%Y.%m.%d.", "", "", "UTF-8"},
         {"1", "1", "", "", ".", ":", "yyyyMMdd"},
         "13:07 - 2026.12.22",
         "03:04 - 2026.12.22"},
        // An ASCII designator of 10 letters keeps 9.
        {"to_TO",
         {"%I:%M:%S %p %Z", "%I:%M:%S %p %Z", "%A %d %b %Y", "hengihengi", "efiafi", "UTF-8"},
         {"0", "1", "hengihengi", "efiafi", " ", ":", "ddMMyyyy"},
         "01:07 efiafi - 22 12 2026",
         "03:04 hengiheng - 22 12 2026"},
        // The era year is shown as the common year, native digits as ASCII digits.
        {"th_TH.UTF-8",
         {"%H:%M:%S", "%I:%M:%S %p", "%d/%m/%Ey", "AM", "PM", "UTF-8"},
         {"1", "1", "", "", "/", ":", "dd/MM/yy"},
         "13:07 - 22/12/26",
         "03:04 - 22/12/26"},
        {"fa_IR",
         {"%OH:%OM:%OS", "", "%Oy/%Om/%Od", "", "", "UTF-8"},
         {"1", "1", "", "", "/", ":", "yy/MM/dd"},
         "13:07 - 26/12/22",
         "03:04 - 26/12/22"},
        // The century and the year in it are the whole year.
        {"my_MM",
         {"%OI:%OM:%OS %p", "%OI:%OM:%OS %p", "%OC%Oy %b %Od %A",
          "\xE1\x80\x94\xE1\x80\xB6\xE1\x80\x94\xE1\x80\x80\xE1\x80\xBA",
          "\xE1\x80\x8A\xE1\x80\x94\xE1\x80\xB1", "UTF-8"},
         {"0", "1", "နံနက်", "ညနေ", " ", ":", "yyyyMMdd"},
         "01:07 ညနေ - 2026 12 22",
         "03:04 နံနက် - 2026 12 22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mirelo::kernel::IntlValues v = mirelo::kernel::DeriveIntlValues(c.formats);
        const mirelo::kernel::IntlValues& e = c.intl;
        EXPECT_EQ(v.iTime, e.iTime);
        EXPECT_EQ(v.iTLZero, e.iTLZero);
        EXPECT_EQ(v.s1159, e.s1159);
        EXPECT_EQ(v.s2359, e.s2359);
        EXPECT_EQ(v.sDate, e.sDate);
        EXPECT_EQ(v.sTime, e.sTime);
        EXPECT_EQ(v.sShortDate, e.sShortDate);

        currentFormats = &c.formats;
        mirelo::kernel::DiscardProfileCache();
        const TSystem_time f;
        EXPECT_EQ(Title(f, 13, 7), c.at1307);
        EXPECT_EQ(Title(f, 3, 4), c.at0304);
    }
}

// Each field keeps the padding and the century of the locale's own date format, on a day and a
// month below 10, for the date formats of glibc's locales.
TEST_F(GlibcLocales, DateFieldsKeepTheirPaddingAndCentury) {
    struct Case {
        const char* dateFormat; // D_FMT
        const char* date;       // 5 March 2027
    } cases[] = {
        {"%Y年%m月%d日", "2027/03/05"},                               // ja_JP, zh_CN
        {"%Y년 %m월 %d일", "2027/03/05"}, {"%m/%d/%Y", "03/05/2027"}, // en_US
        {"%m/%d/%y", "03/05/27"},         {"%d.%m.%Y", "05.03.2027"}, // de_DE
        {"%d.%m.%Y.", "05.03.2027"},      {"%d/%m/%Y", "05/03/2027"},      {"%d/%m/%y", "05/03/27"},
        {"%d. %m. %Y", "05. 03. 2027"},   {"%Y-%m-%d", "2027-03-05"},      {"%F", "2027-03-05"},
        {"%Y.%m.%d", "2027.03.05"},       {"%Y.%d.%m", "05.03.2027"}, // shown day-month-year
        {"%d %b, %Y", "05 03 2027"},      {"%A, %B %d, %Y", "03 05 2027"}, {"%-d/%-m/%y", "5/3/27"},
        {"%y/%-m/%-d", "27/3/5"},         {"%e.%m.%Y", "5.03.2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateFormat);
        const LocaleFormats formats{"%T", "", c.dateFormat, "", "", "UTF-8"};
        currentFormats = &formats;
        mirelo::kernel::DiscardProfileCache();
        const TSystem_time f;
        char date[TSystem_time::DateTextSize];
        f.FormatDate({.year = 2027, .day = 5, .month = 3}, date);
        EXPECT_STREQ(date, c.date);
    }
}

} // namespace
