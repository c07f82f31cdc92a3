/*
 * Draws the time as one line of text scaled to the face. The text is formatted first, because the
 * font's width follows from its number of characters; the font is then made, selected and drawn
 * with, and its size returned.
 */
#include "render/Digital.h"

#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"
#include "render/Selection.h"
#include "render/Truncate.h"
#include "timefmt/SystemTime.h"

// For extents 100 and 40 and 5 characters, the height is 80 and the width 200 / 5 * 0.8 = 32,
// before TruncateCoordinate.
TDigitalFontSize DigitalFontSize(int extentX, int extentY, int characters) {
    // The text always has characters; a zero would only come from a broken formatter.
    const int q = (2 * extentX) / (characters > 0 ? characters : 1);
    return {std::int16_t(mirelo::render::TruncateCoordinate(2 * extentY)),
            std::int16_t(mirelo::render::TruncateCoordinate(q * 0.8))};
}

// Skips UTF-8 continuation bytes (10xxxxxx), so a letter of two bytes counts once.
int CharacterCount(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

int DigitalTimeStyle(bool minimized, int showSec) {
    if (minimized) return TSystem_time::TimeNoDesignator;
    return showSec == 1 ? TSystem_time::TimeWithSeconds : TSystem_time::TimeHoursMinutes;
}

namespace mirelo::render {

TDigitalFontSize DrawDigital(TDC& dc, const TFaceGeometry& face, TClockTime time,
                             const TSystem_time& format, const TDigitalLook& look) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.colour);

    char text[TSystem_time::TimeTextSize] = {};
    format.FormatTime(time, text, DigitalTimeStyle(look.minimized, look.showSec), sizeof text);
    const std::string_view shown(text);

    const TDigitalFontSize size =
        DigitalFontSize(face.extentX, face.extentY, CharacterCount(shown));
    LOGFONT described = look.font;
    described.lfHeight = size.height;
    described.lfWidth = size.width;
    const TFont font(described);
    Selection selected(dc, HFONT(font));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    // The top edge is given, so a font 2 * extentY high is centred on centerY.
    dc.TextOut(face.centerX, face.centerY - face.extentY, shown);
    return size;
}

} // namespace mirelo::render
