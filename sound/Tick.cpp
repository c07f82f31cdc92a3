#include "app/ClockWindow.h"

#include "platform/audio/SndPlaySound.h"
#include "platform/owl/ClientDC.h"

namespace {
constexpr UINT kAlarmFlags = SND_SYNC | SND_NODEFAULT;
constexpr UINT kChimeFlags = SND_ASYNC | SND_NODEFAULT;
} // namespace

void TClockWindow::EvTimer(UINT) {
    bool alarmFired = false;
    bool soundStarted = false;
    GetClockTime(currentTime);
    GetClockDate(currentDate);

    if (digital) {
        if (!tracking && visual.showSec == 1 && !IsIconic()) InvalidateRect(nullptr, false);
    } else if (!tracking && visual.showSec == 1) {
        DrawSecondHand(*clientDC, previousTime);
        DrawSecondHand(*clientDC, currentTime);
    }

    if (previousTime.minute != currentTime.minute) {
        TEventTable& table = *eventTable;
        // When daylight saving time falls back, a date and minute come twice: ring once.
        const bool rungBefore = ringLog.Contains(currentDate, currentTime);
        const int end = EndOfAlarms(table);
        for (int row = FirstAlarmRow; row < end && !rungBefore; ++row) {
            const TSoundEvent& e = table[row];
            if (e.time.hour == currentTime.hour && e.time.minute == currentTime.minute &&
                e.date.day == currentDate.day && e.date.month == currentDate.month &&
                e.date.year == currentDate.year && e.enable) {
                sndPlaySound(e.wavFile, kAlarmFlags);
                alarmFired = soundStarted = true;
            }
        }
        if (alarmFired) ringLog.Add(currentDate, currentTime);
        if (previousTime.hour != currentTime.hour && !alarmFired) {
            if (table[HourChimeRow].enable) {
                sndPlaySound(table[HourChimeRow].wavFile, kChimeFlags);
                soundStarted = true;
            }
        } else if (!alarmFired && table[MinuteChimeRow].enable) {
            sndPlaySound(table[MinuteChimeRow].wavFile, kChimeFlags);
            soundStarted = true;
        }
        if (!tracking) InvalidateRect(nullptr, IsIconic() && iconClock);
    }

    if ((*eventTable)[SecondChimeRow].enable && !soundStarted)
        sndPlaySound((*eventTable)[SecondChimeRow].wavFile, kChimeFlags);

    previousTime = currentTime;
}
