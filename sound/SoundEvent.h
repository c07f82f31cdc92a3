// The event table: the three chimes and up to 17 alarms, each one sound at one minute of one
// date. The main window owns the one table; the tick and the Sound Settings dialog use it in place.
#pragma once

#include "platform/kernel/Utf8.h"
#include "timefmt/ClockTime.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

class TSystem_time;

constexpr int EventTableSize = 20;
constexpr int HourChimeRow = 0;
constexpr int MinuteChimeRow = 1;
constexpr int SecondChimeRow = 2;
constexpr int FirstAlarmRow = 3;
// An event's name: 19 characters of any script and the terminator.
constexpr int EventNameCharacters = 19;
constexpr int EventTextSize = int(mirelo::kernel::Utf8TextSize(EventNameCharacters));
// A sound's name or path is kept whole up to the system's limit on paths, terminator included:
// cutting it would name another file, and saving it would lose the one the user chose.
constexpr int SoundNameSize = PATH_MAX;
inline constexpr char NoSound[] = "<none>";

struct TSoundEvent {
    // An empty name and sound, enabled, at the time and date of the clock now.
    TSoundEvent();

    char name[EventTextSize] = {}; // empty: a free row
    std::string wavFile;           // a file name, a path or "<none>"; below SoundNameSize bytes
    std::int16_t enable = 1;       // any non-zero value is on
    TClockTime time;
    TClockDate date;
};

using TEventTable = std::array<TSoundEvent, EventTableSize>;

// The number of alarms in use: rows from FirstAlarmRow up to the first empty name.
int AlarmsInUse(const TEventTable& table);
// The row one past the last alarm in use (where AddAlarm puts the next one).
inline int EndOfAlarms(const TEventTable& table) {
    return FirstAlarmRow + AlarmsInUse(table);
}

// Puts an alarm named text (cut to 19 characters) with no sound in the first free row and returns
// the row; -1 when the table is full. enable, time and date of the row stay as they were.
int AddAlarm(TEventTable& table, const char* text);
// Moves the rows after row up by one and frees the last row (its other fields stay).
void DeleteAlarm(TEventTable& table, int row);

// Names the chimes and reads the sections Chimes and Alarms of mirelo.ini.
void LoadEventTable(TEventTable& table, const TSystem_time& format);
// Writes the sections Chimes and Alarms: the chimes, the alarms in use, then Count.
void SaveEventTable(const TEventTable& table, const TSystem_time& format);
