#include "SoundEvent.h"

#include "app/SettingsKeys.h"
#include "platform/kernel/Utf8.h"
#include "timefmt/SystemTime.h"

#include <algorithm>
#include <cstdio>

using mirelo::kernel::CopyText;
using mirelo::settings::Field;
using mirelo::settings::Kind;
using mirelo::settings::StringField;
using mirelo::settings::TextField;

namespace {

constexpr const char* kChimeNames[] = {"Every Hour", "Every Minute", "Every Second"};

// The chimes' keys, in the order they are read and written.
using ChimeKey = mirelo::settings::Key<TEventTable>;
// clang-format off
constexpr ChimeKey kChimeKeys[] = {
    {"Chimes", "Hour",         Kind::Sound, NoSound, [](TEventTable& t) -> Field { return StringField{&t[HourChimeRow].wavFile, SoundNameSize}; }},
    {"Chimes", "HourEnable",   Kind::Flag,  0,       [](TEventTable& t) -> Field { return &t[HourChimeRow].enable; }},
    {"Chimes", "Minute",       Kind::Sound, NoSound, [](TEventTable& t) -> Field { return StringField{&t[MinuteChimeRow].wavFile, SoundNameSize}; }},
    {"Chimes", "MinuteEnable", Kind::Flag,  0,       [](TEventTable& t) -> Field { return &t[MinuteChimeRow].enable; }},
    {"Chimes", "Second",       Kind::Sound, NoSound, [](TEventTable& t) -> Field { return StringField{&t[SecondChimeRow].wavFile, SoundNameSize}; }},
    {"Chimes", "SecondEnable", Kind::Flag,  0,       [](TEventTable& t) -> Field { return &t[SecondChimeRow].enable; }},
};
// clang-format on

// An alarm's keys, each with the alarm's number after its stem ("Name1"), in the order they are
// read and written. Time and Date hold the locale's texts, When one form for every locale: those
// three have no field of their own and are read and written with the formatter below.
enum class AlarmText { None, Time, Date, When };
struct AlarmKey {
    const char* stem;
    Kind kind;
    mirelo::settings::Default def;
    Field (*field)(TSoundEvent&);
    AlarmText text = AlarmText::None;
};
// clang-format off
constexpr AlarmKey kAlarmKeys[] = {
    {"Name",    Kind::Text,  "",      [](TSoundEvent& e) -> Field { return TextField{e.name, EventTextSize, EventNameCharacters}; }},
    {"WavFile", Kind::Sound, NoSound, [](TSoundEvent& e) -> Field { return StringField{&e.wavFile, SoundNameSize}; }},
    {"Time",    Kind::Text,  NoSound, nullptr, AlarmText::Time},
    {"Date",    Kind::Text,  NoSound, nullptr, AlarmText::Date},
    {"When",    Kind::Text,  "",      nullptr, AlarmText::When},
    {"Enable",  Kind::Flag,  0,       [](TSoundEvent& e) -> Field { return &e.enable; }},
};
// clang-format on

// The row of alarm n's key, its name written into key.
mirelo::settings::Key<TSoundEvent> NumberedKey(const AlarmKey& a, int n, char* key,
                                               std::size_t size) {
    std::snprintf(key, size, "%s%d", a.stem, n);
    return {"Alarms", key, a.kind, a.def, a.field};
}

// "When" holds an alarm's date and time in one form for every locale, so that a change of the
// date order between two runs cannot move the alarm to another day: 2026-12-23 07:30.
constexpr char kWhenFormat[] = "%04d-%02d-%02d %02d:%02d";

bool ParseWhen(const char* text, TClockTime& time, TClockDate& date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, end = 0;
    // %n stores how many characters were read and does not add to the result, so a full match is
    // 5. It is set only when all five numbers matched, which is why text[end] is tested second;
    // "2026-12-23 07:30x" fails there.
    if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%n", &year, &month, &day, &hour, &minute, &end) !=
            5 ||
        text[end] != '\0')
        return false;
    // A width of two still lets "-1" through as a number, and the cast to an unsigned byte would
    // make it 255, so negative hours and minutes are refused here. time and date are written after
    // the last check, so a refused text leaves both whole.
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
    // The bound is tested before the row is read, so a full table ends the count at 17 without
    // touching row 20.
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
    // After the shift the last two rows are equal; emptying the last name keeps a full table from
    // holding that alarm twice. For row 19 the loop does nothing and this line alone deletes it.
    table[EventTableSize - 1].name[0] = '\0';
}

void LoadEventTable(TEventTable& table, const TSystem_time& format) {
    for (int row = HourChimeRow; row <= SecondChimeRow; ++row)
        CopyText(table[row].name, EventTextSize, kChimeNames[row]);
    mirelo::settings::ReadKeys(kChimeKeys, table);
    const int count = GetPrivateProfileInt("Alarms", "Count", 0, SettingsFile);
    char key[24];
    // Room for the longest time or date the locale can write: a 20-byte buffer would cut a
    // designator off a time written under long locale values, and the alarm would move.
    char text[TSystem_time::TimeTextSize > TSystem_time::DateTextSize ? TSystem_time::TimeTextSize
                                                                      : TSystem_time::DateTextSize];
    for (int n = 1; n <= count && n + 2 < EventTableSize; ++n) {
        TSoundEvent& e = table[n + 2];
        for (const AlarmKey& a : kAlarmKeys) {
            const auto k = NumberedKey(a, n, key, sizeof key);
            if (a.text == AlarmText::None) {
                mirelo::settings::ReadKey(k, e);
                continue;
            }
            GetPrivateProfileString(k.section, k.key, k.def.text, text, sizeof text, SettingsFile);
            if (a.text == AlarmText::Time) format.ParseTime(text, e.time);
            if (a.text == AlarmText::Date) format.ParseDate(text, e.date);
            // When wins, being the same in every locale; a file without it (or with one edited
            // out of shape) keeps the time and date read from Time and Date.
            if (a.text == AlarmText::When) ParseWhen(text, e.time, e.date);
        }
    }
}

void SaveEventTable(const TEventTable& table, const TSystem_time& format) {
    mirelo::settings::WriteKeys(kChimeKeys, table);
    char key[24];
    constexpr std::size_t kWhenSize = 32;
    char text[std::max({kWhenSize, std::size_t(TSystem_time::TimeTextSize),
                        std::size_t(TSystem_time::DateTextSize)})];
    int written = 0;
    for (int row = FirstAlarmRow; row < EventTableSize && table[row].name[0] != '\0'; ++row) {
        const TSoundEvent& e = table[row];
        const int n = ++written;
        for (const AlarmKey& a : kAlarmKeys) {
            const auto k = NumberedKey(a, n, key, sizeof key);
            if (a.text == AlarmText::None) {
                mirelo::settings::WriteKey(k, e);
                continue;
            }
            if (a.text == AlarmText::Time)
                format.FormatTime(e.time, text, TSystem_time::TimeHoursMinutes,
                                  TSystem_time::TimeTextSize);
            if (a.text == AlarmText::Date)
                format.FormatDate(e.date, text, TSystem_time::DateTextSize);
            if (a.text == AlarmText::When)
                std::snprintf(text, kWhenSize, kWhenFormat, e.date.year, e.date.month, e.date.day,
                              e.time.hour, e.time.minute);
            WritePrivateProfileString(k.section, k.key, text, SettingsFile);
        }
    }
    mirelo::kernel::WriteProfileInt("Alarms", "Count", written, SettingsFile);
}
