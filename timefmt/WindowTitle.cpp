/*
 * Formats time and date into the window's own buffers, joins them with the caption into the title,
 * and does so again when the "intl" settings change.
 */
#include "app/ClockWindow.h"
#include "timefmt/SystemTime.h"

#include <cstring>

void TClockWindow::UpdateTitle(TClockTime time, TClockDate date, bool rereadLocale) {
    if (rereadLocale) timeFormat->ReadLocale();
    timeFormat->FormatTime(time, timeText, TSystem_time::TimeHoursMinutes, sizeof timeText);
    timeFormat->FormatDate(date, dateText, sizeof dateText);
    char title[TitleSize];
    ComposeTitle(title, sizeof title, visual.caption, visual.showCaption != 0, timeText,
                 visual.showTime != 0, dateText, visual.showDate != 0);
    SetWindowText(title);
}

void TClockWindow::EvWinIniChange(const char* section) {
    // Other sections, or none, leave the title alone but still cause the repaint.
    if (section && std::strcmp(section, "intl") == 0) UpdateTitle(currentTime, currentDate, true);
    InvalidateRect(nullptr, false);
}
