// The digital clock: the time text centred at the top of the display box, in a font as tall as
// the box and as wide as the box shared out among the characters of the text.
#pragma once

#include "app/FaceGeometry.h"
#include "platform/gdi/LogFont.h"
#include "timefmt/ClockTime.h"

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

class TDC;
class TSystem_time;

namespace mirelo::render {

// How the time is shown: in the colour, in the face of the font (its size is the box's), with
// the seconds when showSec is 1, and without the designator minimised.
struct TDigitalLook {
    COLORREF colour;
    LOGFONT font;
    int showSec;
    bool minimized;
};

// The time as the locale writes it, centred at the top of the face's box, transparent over what
// is there; returns the font size it took.
TDigitalFontSize DrawDigital(TDC& dc, const TFaceGeometry& face, TClockTime time,
                             const TSystem_time& format, const TDigitalLook& look);

} // namespace mirelo::render
