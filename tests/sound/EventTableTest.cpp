#include "sound/SoundEvent.h"

#include "tests/platform/kernel/TempConfig.h"
#include "timefmt/SystemTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEventTable WithAlarms(int count) {
    TEventTable t;
    for (int i = 0; i < count; ++i)
        AddAlarm(t, ("A" + std::to_string(i + 1)).c_str());
    return t;
}

} // namespace

TEST(EventTable, AddTakesTheFirstFreeRowAndRefusesWhenFull) {
    TEventTable t = WithAlarms(16);
    t[19].enable = 0;
    EXPECT_EQ(AddAlarm(t, "a name longer than nineteen characters"), 19);
    EXPECT_STREQ(t[19].name, "a name longer than ");
    EXPECT_EQ(t[19].wavFile, "<none>");
    EXPECT_EQ(t[19].enable, 0); // the row's old flag stays
    EXPECT_EQ(AddAlarm(t, "one more"), -1);
    EXPECT_EQ(AlarmsInUse(t), 17);
}

TEST(EventTable, DeleteShiftsRowsUpAndFreesTheLast) {
    TEventTable t = WithAlarms(17);
    t[19].wavFile = "last.wav";
    DeleteAlarm(t, 5);
    EXPECT_EQ(AlarmsInUse(t), 16);
    EXPECT_STREQ(t[5].name, "A4");
    EXPECT_STREQ(t[18].name, "A17");
    EXPECT_EQ(t[19].name[0], '\0');
    EXPECT_EQ(t[19].wavFile, "last.wav"); // rows 18 and 19 hold the same data
    EXPECT_EQ(t[18].wavFile, "last.wav");

    TEventTable one = WithAlarms(1);
    DeleteAlarm(one, 3);
    EXPECT_EQ(AlarmsInUse(one), 0);
}

TEST(EventTable, AGapEndsTheAlarmsInUse) {
    TEventTable t = WithAlarms(3);
    t[4].name[0] = '\0';
    EXPECT_EQ(AlarmsInUse(t), 1);
    EXPECT_EQ(EndOfAlarms(t), 4);
}

using EventTableRead = TempConfig;

TEST_F(EventTableRead, HandEditedEnableFlagsCountNonZeroAsOn) {
    // Values beyond 16 bits must not wrap to 0 (off) or to some other number.
    const char* values[] = {"0", "1", "65536", "65636", "99999999", "-70000", "2", "-1"};
    for (const char* v : values) {
        mirelo::kernel::DiscardProfileCache();
        const std::string e = std::string("Enable=") + v + "\n";
        WriteFile("[Chimes]\nHour" + e + "Minute" + e + "Second" + e + "[Alarms]\nCount=" + v +
                  "\nName1=Wake\nEnable1=" + v + "\n");
        TEventTable t;
        LoadEventTable(t, TSystem_time());
        const std::int16_t on = std::strcmp(v, "0") == 0 ? 0 : 1;
        for (int row = HourChimeRow; row <= SecondChimeRow; ++row)
            EXPECT_EQ(t[row].enable, on) << v << " row " << row;
        const bool alarmRead = std::atoi(v) > 0;
        EXPECT_EQ(AlarmsInUse(t), alarmRead ? 1 : 0) << v;
        if (alarmRead) {
            EXPECT_EQ(t[FirstAlarmRow].enable, on) << v;
        }
    }
}

// A sound's name or path is read, kept and saved whole, up to the system's limit on paths.
TEST_F(EventTableRead, SoundNamesAreKeptWhole) {
    const std::string bells = "/home/anna/bells.wav"; // 20 bytes
    const std::string elapsed = "alarm-clock-elapsed.wav";
    const std::string deep = "/media/anna/" + std::string(SoundNameSize - 1 - 16, 'x') + ".wav";
    ASSERT_EQ(deep.size(), std::size_t(SoundNameSize - 1));
    WriteFile("[Chimes]\nHour=" + bells + "\nMinute=" + deep +
              "x\n[Alarms]\nCount=1\nName1=Wake\n" + "WavFile1=" + elapsed + "\n");
    TEventTable t;
    LoadEventTable(t, TSystem_time());
    EXPECT_EQ(t[HourChimeRow].wavFile, bells);
    EXPECT_EQ(t[MinuteChimeRow].wavFile, deep); // what no path can be is cut at the limit
    EXPECT_EQ(t[FirstAlarmRow].wavFile, elapsed);

    SaveEventTable(t, TSystem_time());
    ASSERT_TRUE(Flush());
    mirelo::kernel::DiscardProfileCache();
    TEventTable again;
    LoadEventTable(again, TSystem_time());
    EXPECT_EQ(again[HourChimeRow].wavFile, bells);
    EXPECT_EQ(again[MinuteChimeRow].wavFile, deep);
    EXPECT_EQ(again[FirstAlarmRow].wavFile, elapsed);
    EXPECT_NE(ReadFile().find("Hour=" + bells + "\n"), std::string::npos);
}

// Names are 19 characters of any script: read whole from the file, saved whole, and a longer
// one (a hand-edited file) cut after its 19th character. A name an older clock cut to 19 bytes
// reads as it stands.
TEST_F(EventTableRead, NamesAreNineteenCharactersOfAnyScript) {
    struct Case {
        std::string stored, kept;
    } cases[] = {
        {"\u091a\u093e\u092f \u0924\u0948\u092f\u093e\u0930 \u0939\u0948",
         "\u091a\u093e\u092f \u0924\u0948\u092f\u093e\u0930 \u0939\u0948"}, // चाय तैयार है
        {"\u0634\u0627\u064a \u062c\u0627\u0647\u0632 \u0644\u0644\u0634\u0631\u0628 "
         "\u0627\u0644\u0622\u0646\u061f",
         "\u0634\u0627\u064a \u062c\u0627\u0647\u0632 \u0644\u0644\u0634\u0631\u0628 "
         "\u0627\u0644\u0622\u0646"},
        {std::string(19, 'x') + "\u65e9", std::string(19, 'x')},
        {"\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375",
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"
         "\U0001F375\U0001F375\U0001F375\U0001F375\U0001F375"},
        {"\u091a\u093e\u092f \u0924\u0948\u092f", "\u091a\u093e\u092f \u0924\u0948\u092f"},
    };
    std::string file = "[Alarms]\nCount=" + std::to_string(std::size(cases)) + "\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "Name" + std::to_string(i + 1) + "=" + cases[i].stored + "\n";
    WriteFile(file);
    TEventTable t;
    LoadEventTable(t, TSystem_time());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(t[FirstAlarmRow + i].name, cases[i].kept) << i;

    SaveEventTable(t, TSystem_time());
    ASSERT_TRUE(Flush());
    mirelo::kernel::DiscardProfileCache();
    TEventTable again;
    LoadEventTable(again, TSystem_time());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(again[FirstAlarmRow + i].name, cases[i].kept) << i;

    EXPECT_EQ(AddAlarm(again, (std::string(18, 'a') + "\u0939\u0948").c_str()), FirstAlarmRow + 5);
    EXPECT_EQ(again[FirstAlarmRow + 5].name, std::string(18, 'a') + "\u0939");
}

// Time and Date are in the locale's form; When beside them is in one form for every locale, so
// a change of the date order between two runs moves no alarm. A file without it, or with one
// that cannot be read, is read through Time and Date.
TEST_F(EventTableRead, WhenIsReadInPreferenceToTheLocalesFormAndWrittenBesideIt) {
    WriteFile("[intl]\niTime=1\nsDate=/\nsTime=:\nsShortDate=d/M/yy\n", "win.ini"); // day first
    WriteFile("[Alarms]\nCount=3\n"
              "Name1=Wake\nTime1=7:30 AM\nDate1=12/5/26\nWhen1=2026-12-05 07:30\n"
              "Name2=Tea\nTime2=16:05\nDate2=12/5/26\n"
              "Name3=Bed\nTime3=22:45\nDate3=12/5/26\nWhen3=2026-13-05 22:45\n");
    TEventTable t;
    const TSystem_time format;
    LoadEventTable(t, format);
    struct Row {
        TClockDate date;
        int hour, minute;
    };
    const Row want[] = {{{2026, 5, 12}, 7, 30}, {{2026, 12, 5}, 16, 5}, {{2026, 12, 5}, 22, 45}};
    for (int i = 0; i < 3; ++i) {
        const TSoundEvent& e = t[std::size_t(FirstAlarmRow + i)];
        EXPECT_EQ(e.date, want[i].date) << e.name;
        EXPECT_EQ(e.time.hour, want[i].hour) << e.name;
        EXPECT_EQ(e.time.minute, want[i].minute) << e.name;
    }
    std::filesystem::remove(PathOf()); // a fresh file shows the order of the keys
    mirelo::kernel::DiscardProfileCache();
    SaveEventTable(t, format);
    ASSERT_TRUE(Flush());
    const std::string saved = ReadFile();
    EXPECT_NE(saved.find("Date1=5/12/26\nWhen1=2026-12-05 07:30\nEnable1="), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("When2=2026-05-12 16:05\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("When3=2026-05-12 22:45\n"), std::string::npos) << saved;
}
