/*
 * Draws an alarm clock on a Canvas and converts it to an 8-bit DIB with a colour table made from
 * its own pixels. The shapes are painted back to front, so their order decides what hides what.
 * Coordinates are in pixels of the 97 x 111 picture.
 */
#include "resources/AboutPicture.h"

#include "resources/BmpFile.h"
#include "resources/Canvas.h"

#include <numbers>

namespace mirelo::resources {

namespace {

constexpr float Turn = 2 * std::numbers::pi_v<float>;
constexpr std::uint32_t Outline = 0x2A2A2E;
constexpr std::uint32_t Ink = 0x23262C;

void paintBell(Canvas& c, Point centre) {
    c.fillCircle(centre, 14, Outline);
    // The gradient runs from light at the top to dark at the bottom, tied to the bell's own centre
    // so that both bells are shaded alike.
    c.fillCircle(centre, 12.8f, Paint(0xF6D27A, 0x9E6A1A, centre.y - 12, centre.y + 12));
    c.fillEllipse({centre.x - 4, centre.y - 5}, 4.5f, 3, Paint(0xFFFFFF, 0.45f));
}

void paint(Canvas& c) {
    const Point centre{48.5f, 60};
    // Backdrop and the clock's shadow on the table.
    c.fillRoundRect({0, 0}, {97, 111}, 0, Paint(0xE4ECF5, 0xAFC0D4, 0, 111));
    c.fillEllipse({48.5f, 104}, 36, 5, Paint(0x1A2433, 0.28f));
    // Feet, the bell bridge and the hammer behind the body.
    c.drawLine({30, 86}, {19, 103}, 6, Outline);
    c.drawLine({67, 86}, {78, 103}, 6, Outline);
    // Seven points make six segments; the round ends of drawLine fill the joints between them.
    const Point bridge[] = {{20, 20}, {28, 11}, {38, 7}, {48.5f, 6}, {59, 7}, {69, 11}, {77, 20}};
    for (std::size_t i = 0; i + 1 < std::size(bridge); ++i)
        c.drawLine(bridge[i], bridge[i + 1], 3.5f, Outline);
    c.drawLine({48.5f, 6}, {48.5f, 24}, 3, Outline);
    c.fillCircle({48.5f, 6}, 3.5f, Paint(0xC9CDD3, 0x6E747C, 3, 10));
    // The bells sit 26.5 to either side of the middle at 48.5.
    paintBell(c, {22, 24});
    paintBell(c, {75, 24});
    // Case, bezel and dial.
    c.fillCircle(centre, 37, 0x3A0E0B);
    c.fillCircle(centre, 35.5f, Paint(0xEE6A5C, 0x8E1E16, 25, 96));
    // The ring's inner radius equals the dial's, so no gap shows between them.
    c.fillRing(centre, 31, 28.5f, Paint(0xE8EBEF, 0x8C939C, 29, 91));
    c.fillCircle(centre, 28.5f, Paint(0xFFFEF8, 0xEAE3CF, 32, 88));
    for (int m = 0; m < 60; ++m) {
        const float a = float(m) / 60 * Turn;
        // Every fifth mark is a line, thicker at the quarters (0, 15, 30, 45); the other 48 are
        // dots.
        if (m % 5 == 0)
            c.drawLine(Polar(centre, 21.5f, a), Polar(centre, 26, a), m % 15 == 0 ? 3 : 2, Ink);
        else
            c.fillCircle(Polar(centre, 25.2f, a), 0.8f, 0x6A6F78);
    }
    // Hands at 10:09:37.
    const float hour = (10 + 9.0f / 60) / 12 * Turn;
    const float minute = 9.6f / 60 * Turn;
    const float second = 37.0f / 60 * Turn;
    // The negative radius puts the first corner behind the centre, as a short tail; the third is
    // the tip.
    const Point hourKite[] = {Polar(centre, -3, hour), Polar(centre, 5, hour - 0.5f),
                              Polar(centre, 15, hour), Polar(centre, 5, hour + 0.5f)};
    const Point minuteKite[] = {Polar(centre, -3, minute), Polar(centre, 6, minute - 0.35f),
                                Polar(centre, 23, minute), Polar(centre, 6, minute + 0.35f)};
    c.fillPolygon(hourKite, Ink);
    c.fillPolygon(minuteKite, Ink);
    c.drawLine(Polar(centre, -6, second), Polar(centre, 24, second), 1.2f, 0xD0312D);
    c.fillCircle(centre, 2.6f, 0xD0312D);
    c.fillCircle(centre, 1, 0xF3E9D2);
    // A touch of gloss on the glass.
    c.fillEllipse({38, 44}, 13, 7, Paint(0xFFFFFF, 0.22f));
}

} // namespace

gdi::DibImage AboutPicture() {
    Canvas canvas(AboutPictureWidth, AboutPictureHeight);
    paint(canvas);
    std::vector<std::uint32_t> rgb = canvas.argb();
    // Clears the alpha byte to leave plain RGB.
    for (std::uint32_t& p : rgb)
        p &= 0xFFFFFF; // the backdrop covers every pixel
    const std::vector<RGBQUAD> palette = AdaptivePalette(rgb);
    return gdi::DibImage::fromRgb32(rgb.data(), AboutPictureWidth, AboutPictureHeight,
                                    AboutPictureWidth, 8, palette);
}

} // namespace mirelo::resources
