// The minutes in which alarms rang in this run, so that a minute repeated by the clock (the
// fall-back of daylight saving time) does not ring them again.
#pragma once

#include "timefmt/ClockTime.h"

#include <array>
#include <cstdint>

class TRingLog {
  public:
    bool Contains(TClockDate date, TClockTime time) const {
        const std::int64_t key = Key(date, time);
        for (std::int64_t k : keys_)
            if (k == key) return true;
        return false;
    }
    void Add(TClockDate date, TClockTime time) {
        keys_[next_] = Key(date, time);
        next_ = (next_ + 1) % keys_.size();
    }

  private:
    static std::int64_t Key(TClockDate d, TClockTime t) {
        return ((std::int64_t(d.year) * 16 + d.month) * 32 + d.day) * 1440 + t.hour * 60 + t.minute;
    }
    // A repeat comes within hours; a handful of minutes is plenty.
    std::array<std::int64_t, 16> keys_{-1, -1, -1, -1, -1, -1, -1, -1,
                                       -1, -1, -1, -1, -1, -1, -1, -1};
    std::size_t next_ = 0;
};
