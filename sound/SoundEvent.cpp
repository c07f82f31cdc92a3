#include "SoundEvent.h"

#include "platform/kernel/Profile.h"
#include "platform/kernel/Utf8.h"
#include "timefmt/SystemTime.h"

#include <cstdio>
#include <cstring>

using mirelo::kernel::CopyText;
using mirelo::kernel::ReadProfileFlag;

namespace {

constexpr const char* kIni = "mirelo.ini";

struct ChimeKeys {
    const char* name;
    const char* soundKey;
    const char* enableKey;
};
constexpr ChimeKeys kChimes[] = {
    {"Every Hour", "Hour", "HourEnable"},
    {"Every Minute", "Minute", "MinuteEnable"},
    {"Every Second", "Second", "SecondEnable"},
};

void AlarmKey(char* key, std::size_t size, const char* stem, int n) {
    std::snprintf(key, size, "%s%d", stem, n);
}

void WriteInt(const char* section, const char* key, int value) {
    mirelo::kernel::WriteProfileInt(section, key, value, kIni);
}

std::string ReadSoundName(const char* section, const char* key) {
    std::string name(SoundNameSize, '\0');
    name.resize(std::size_t(
        GetPrivateProfileString(section, key, NoSound, name.data(), SoundNameSize, kIni)));
    return name;
}

// "When" holds an alarm's date and time in one form for every locale, so that a change of the
// date order between two runs cannot move the alarm to another day: 2026-12-23 07:30.
constexpr char kWhenFormat[] = "%04d-%02d-%02d %02d:%02d";

bool ParseWhen(const char* text, TClockTime& time, TClockDate& date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, end = 0;
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%n", &year, &month, &day, &hour, &minute, &end) !=
            5 ||
        text[end] != '\0')
        return false;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        hour < 0 || minute < 0)
        return false;
    date.year = std::int16_t(year);
    date.month = std::int8_t(month);
    date.day = std::int8_t(day);
    time.hour = std::uint8_t(hour);
    time.minute = std::uint8_t(minute);
    return true;
}

} // namespace

TSoundEvent::TSoundEvent() {
    GetClockTime(time);
    GetClockDate(date);
}

int AlarmsInUse(const TEventTable& table) {
    int n = 0;
    while (FirstAlarmRow + n < EventTableSize && table[FirstAlarmRow + n].name[0] != '\0')
        ++n;
    return n;
}

int AddAlarm(TEventTable& table, const char* text) {
    if (table[EventTableSize - 1].name[0] != '\0') return -1;
    const int row = EndOfAlarms(table);
    CopyText(table[row].name, EventTextSize, text);
    mirelo::kernel::CutToCharacters(table[row].name, EventNameCharacters);
    table[row].wavFile = NoSound;
    return row;
}

void DeleteAlarm(TEventTable& table, int row) {
    if (row < FirstAlarmRow || row >= EventTableSize) return;
    for (int i = row; i < EventTableSize - 1; ++i)
        table[i] = table[i + 1];
    table[EventTableSize - 1].name[0] = '\0';
}

void LoadEventTable(TEventTable& table, const TSystem_time& format) {
    for (int row = HourChimeRow; row <= SecondChimeRow; ++row)
        CopyText(table[row].name, EventTextSize, kChimes[row].name);
    for (int row = HourChimeRow; row <= SecondChimeRow; ++row) {
        TSoundEvent& e = table[row];
        e.wavFile = ReadSoundName("Chimes", kChimes[row].soundKey);
        e.enable = std::int16_t(ReadProfileFlag("Chimes", kChimes[row].enableKey, 0, kIni));
    }
    const int count = GetPrivateProfileInt("Alarms", "Count", 0, kIni);
    char key[24];
    // Room for the longest time or date the locale can write: a 20-byte buffer would cut a
    // designator off a time written under long locale values, and the alarm would move.
    char text[TSystem_time::TimeTextSize > TSystem_time::DateTextSize ? TSystem_time::TimeTextSize
                                                                      : TSystem_time::DateTextSize];
    for (int n = 1; n <= count && n + 2 < EventTableSize; ++n) {
        TSoundEvent& e = table[n + 2];
        AlarmKey(key, sizeof key, "Name", n);
        GetPrivateProfileString("Alarms", key, "", e.name, EventTextSize, kIni);
        mirelo::kernel::CutToCharacters(e.name, EventNameCharacters);
        AlarmKey(key, sizeof key, "WavFile", n);
        e.wavFile = ReadSoundName("Alarms", key);
        AlarmKey(key, sizeof key, "Time", n);
        GetPrivateProfileString("Alarms", key, NoSound, text, sizeof text, kIni);
        format.ParseTime(text, e.time);
        AlarmKey(key, sizeof key, "Date", n);
        GetPrivateProfileString("Alarms", key, NoSound, text, sizeof text, kIni);
        format.ParseDate(text, e.date);
        AlarmKey(key, sizeof key, "When", n);
        GetPrivateProfileString("Alarms", key, "", text, sizeof text, kIni);
        ParseWhen(text, e.time, e.date); // a missing or broken value leaves Time and Date's
        AlarmKey(key, sizeof key, "Enable", n);
        e.enable = std::int16_t(ReadProfileFlag("Alarms", key, 0, kIni));
    }
}

void SaveEventTable(const TEventTable& table, const TSystem_time& format) {
    for (int row = HourChimeRow; row <= SecondChimeRow; ++row) {
        WritePrivateProfileString("Chimes", kChimes[row].soundKey, table[row].wavFile.c_str(),
                                  kIni);
        WriteInt("Chimes", kChimes[row].enableKey, table[row].enable);
    }
    char key[24];
    char time[TSystem_time::TimeTextSize];
    char date[TSystem_time::DateTextSize];
    int written = 0;
    for (int row = FirstAlarmRow; row < EventTableSize && table[row].name[0] != '\0'; ++row) {
        const TSoundEvent& e = table[row];
        const int n = ++written;
        AlarmKey(key, sizeof key, "Name", n);
        WritePrivateProfileString("Alarms", key, e.name, kIni);
        AlarmKey(key, sizeof key, "WavFile", n);
        WritePrivateProfileString("Alarms", key, e.wavFile.c_str(), kIni);
        format.FormatTime(e.time, time, TSystem_time::TimeHoursMinutes, sizeof time);
        AlarmKey(key, sizeof key, "Time", n);
        WritePrivateProfileString("Alarms", key, time, kIni);
        format.FormatDate(e.date, date, sizeof date);
        AlarmKey(key, sizeof key, "Date", n);
        WritePrivateProfileString("Alarms", key, date, kIni);
        char when[32];
        std::snprintf(when, sizeof when, kWhenFormat, e.date.year, e.date.month, e.date.day,
                      e.time.hour, e.time.minute);
        AlarmKey(key, sizeof key, "When", n);
        WritePrivateProfileString("Alarms", key, when, kIni);
        AlarmKey(key, sizeof key, "Enable", n);
        WriteInt("Alarms", key, e.enable);
    }
    WriteInt("Alarms", "Count", written);
}
