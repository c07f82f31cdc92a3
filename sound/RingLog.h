// The alarms that rang in this run, each by its row and its stored minute and date, so that a
// minute the clock shows again (the fall-back of daylight saving time, a clock set back) does
// not ring them again, while any other alarm of that minute still rings.
#pragma once

#include "sound/SoundEvent.h"

#include <array>
#include <cstdint>

class TRingLog {
  public:
    bool Contains(int row, const TSoundEvent& alarm) const {
        const Entry key = Key(row, alarm);
        for (const Entry& e : entries_)
            if (e == key) return true;
        return false;
    }
    void Add(int row, const TSoundEvent& alarm) {
        entries_[next_] = Key(row, alarm);
        next_ = (next_ + 1) % entries_.size();
    }

  private:
    struct Entry {
        int row = -1;
        std::uint8_t hour = 0, minute = 0;
        TClockDate date;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    static Entry Key(int row, const TSoundEvent& alarm) {
        return {row, alarm.time.hour, alarm.time.minute, alarm.date};
    }
    // A minute comes again within hours, when at most every alarm of the table has rung: room
    // for all of them several times over.
    std::array<Entry, 4 * EventTableSize> entries_{};
    std::size_t next_ = 0;
};
