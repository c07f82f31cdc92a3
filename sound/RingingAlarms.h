// The alarms whose notifications may still be answered (Stop, Snooze), each as it was when it
// rang: the row it rang from may have been edited, moved or deleted since.
#pragma once

#include "sound/SoundEvent.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>

struct TRingingAlarm {
    std::uint64_t tag = 0;
    char name[EventTextSize] = {};
    TClockTime time; // hour and minute as the alarm was set
    TClockDate date;
    TClockTime rangAt; // the tick that rang it, to the hundredth
    TClockDate rangOn;
};

class TRingingAlarms {
  public:
    // Keeps the alarm under a new tag, which it returns.
    std::uint64_t Add(const TSoundEvent& alarm, TClockTime rangAt, TClockDate rangOn) {
        TRingingAlarm a;
        a.tag = ++lastTag_;
        std::memcpy(a.name, alarm.name, sizeof a.name);
        a.time = alarm.time, a.date = alarm.date, a.rangAt = rangAt, a.rangOn = rangOn;
        if (alarms_.size() == Kept) alarms_.pop_front();
        alarms_.push_back(a);
        latestAt_ = rangAt, latestOn_ = rangOn;
        return a.tag;
    }
    const TRingingAlarm* Find(std::uint64_t tag) const {
        auto it = std::find_if(alarms_.begin(), alarms_.end(),
                               [&](const TRingingAlarm& a) { return a.tag == tag; });
        return it == alarms_.end() ? nullptr : &*it;
    }
    // Whether the alarm rang in the latest tick that rang any: only then can its sound still be
    // playing (or waiting behind another alarm of that tick).
    bool RangLast(std::uint64_t tag) const {
        const TRingingAlarm* a = Find(tag);
        return a && a->rangAt == latestAt_ && a->rangOn == latestOn_;
    }
    void Forget(std::uint64_t tag) {
        auto it = std::find_if(alarms_.begin(), alarms_.end(),
                               [&](const TRingingAlarm& a) { return a.tag == tag; });
        if (it != alarms_.end()) alarms_.erase(it);
    }

  private:
    // Far more than the notifications a desktop keeps on the screen.
    static constexpr std::size_t Kept = 64;
    std::deque<TRingingAlarm> alarms_;
    std::uint64_t lastTag_ = 0;
    TClockTime latestAt_;
    TClockDate latestOn_;
};
