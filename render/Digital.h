// The size of the digital clock's font: as tall as the display box, and as wide as the box
// shared out among the characters of the time text.
#pragma once

#include <cstdint>
#include <string_view>

struct TDigitalFontSize {
    std::int16_t height, width;
};

// extentX and extentY are the box's half-width and half-height; characters is the length of the
// time text in characters (not bytes).
TDigitalFontSize DigitalFontSize(int extentX, int extentY, int characters);

// Characters of a UTF-8 text: a designator such as "午後" counts as two, not six.
int CharacterCount(std::string_view text);

// The time style for the display: no designator when minimised, seconds when asked for.
int DigitalTimeStyle(bool minimized, int showSec);
