// The window title: caption, time and date, each shown or not, joined by " - ".
#pragma once

#include <cstddef>

constexpr std::size_t TitleSize = 50; // 49 bytes of text and the terminator

// Writes the title into text (size bytes). A title that does not fit is cut on a whole
// character; the pieces keep their order, caption first.
void ComposeTitle(char* text, std::size_t size, const char* caption, bool showCaption,
                  const char* timeText, bool showTime, const char* dateText, bool showDate);
