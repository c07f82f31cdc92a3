// The window title: caption, time and date, each shown or not, joined by " - ".
#pragma once

#include <cstddef>

// The title shows at most 49 characters. A piece that holds right-to-left text stands between
// the isolate marks FSI and PDI, which are not counted: without them the digits after an Arabic
// or Hebrew letter would join its run, and the window manager would show the pieces backwards.
constexpr std::size_t TitleCharacters = 49;
constexpr std::size_t TitleSize = 4 * TitleCharacters + 3 * 2 * 3 + 1; // three pieces isolated

// Writes the title into text (size bytes). A title that does not fit is cut on a whole
// character; the pieces keep their order, caption first.
void ComposeTitle(char* text, std::size_t size, const char* caption, bool showCaption,
                  const char* timeText, bool showTime, const char* dateText, bool showDate);
