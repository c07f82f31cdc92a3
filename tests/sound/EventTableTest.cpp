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
    EXPECT_EQ(AddAlarm(t, "a name longer than nineteen bytes"), 19);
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
