#include "resources/Icons.h"

#include "resources/BmpFile.h"

#include <array>
#include <numbers>

namespace mirelo::resources {

namespace {

constexpr float Turn = 2 * std::numbers::pi_v<float>;

// A clock's direction for a time on the dial.
constexpr float HourAngle(float hour, float minute) {
    return (hour + minute / 60) / 12 * Turn;
}
constexpr float MinuteAngle(float minute) {
    return minute / 60 * Turn;
}

// Twelve ticks between two radii; the quarters wider than the rest.
void paintTicks(Canvas& c, Point centre, float inner, float outer, float quarterWidth, float width,
                const Paint& paint) {
    for (int h = 0; h < 12; ++h) {
        const float a = float(h) / 12 * Turn;
        const float w = h % 3 == 0 ? quarterWidth : width;
        c.drawLine(Polar(centre, inner, a), Polar(centre, outer, a), w, paint);
    }
}

// Hour and minute hands at 10:10, a red second hand and its cap.
void paintHands(Canvas& c, Point centre, float length) {
    constexpr std::uint32_t Hand = 0x1D2530;
    constexpr std::uint32_t Second = 0xD0312D;
    c.drawLine(centre, Polar(centre, length * 0.6f, HourAngle(10, 10)), length * 0.2f, Hand);
    c.drawLine(centre, Polar(centre, length * 0.92f, MinuteAngle(10)), length * 0.14f, Hand);
    const float s = MinuteAngle(37);
    c.drawLine(Polar(centre, -length * 0.22f, s), Polar(centre, length * 0.95f, s), length * 0.07f,
               Second);
    c.fillCircle(centre, length * 0.12f, Second);
}

// Program icon: a blue-rimmed clock with a cream dial.
void paintProgramIcon(Canvas& c) {
    const Point centre{16, 16};
    c.fillCircle(centre, 15.5f, 0x14253F);
    c.fillCircle(centre, 14.7f, Paint(0x5A8CCB, 0x1F3F70, 1, 31));
    c.fillCircle(centre, 12.4f, 0x0F1E33);
    c.fillCircle(centre, 11.8f, Paint(0xFFFDF5, 0xEDE6D3, 4, 28));
    paintTicks(c, centre, 9.4f, 11.2f, 1.6f, 1.0f, 0x2B2F36);
    paintHands(c, centre, 10.5f);
}

// Analog background: a dark dial with light ticks, so that the light grey hands of the
// minimised clock (radius 12 around pixel 16, 16) stand out; the ticks lie outside them.
void paintAnalogBackground(Canvas& c) {
    const Point centre{16.5f, 16.5f};
    c.fillCircle(centre, 15.5f, 0x0A0F16);
    c.fillCircle(centre, 15.0f, Paint(0x2E4A68, 0x142233, 1, 32));
    c.fillRing(centre, 15.0f, 14.5f, Paint(0x7D9CC0, 0x3A5877, 1, 32));
    paintTicks(c, centre, 13.3f, 14.3f, 1.7f, 1.0f, 0xECE6CF);
}

// Digital background: a dark display in a grey case; the display covers the whole time text
// box (15 x 10 around pixel 16, 16).
void paintDigitalBackground(Canvas& c) {
    c.fillRoundRect({0, 3.5f}, {32, 28.5f}, 3.5f, 0x111418);
    c.fillRoundRect({0.5f, 4}, {31.5f, 28}, 3, Paint(0x565E69, 0x262A30, 4, 28));
    c.fillRoundRect({0.9f, 5.9f}, {31.1f, 26.1f}, 1, Paint(0x1D3A2A, 0x10231A, 6, 26));
}

// Drag icon: the clock as an alarm clock, with bells and feet, so it reads as a clock in hand.
void paintDragIcon(Canvas& c) {
    constexpr std::uint32_t Dark = 0x2A2A2E;
    const Point centre{16, 17.5f};
    c.drawLine({9.5f, 26.5f}, {6, 30.8f}, 2.4f, Dark);
    c.drawLine({22.5f, 26.5f}, {26, 30.8f}, 2.4f, Dark);
    c.drawLine({16, 5}, {16, 2.2f}, 1.6f, Dark);
    c.fillCircle({16, 2}, 1.4f, Dark);
    for (float x : {7.0f, 25.0f}) {
        c.fillCircle({x, 6.5f}, 5, Dark);
        c.fillCircle({x, 6.5f}, 4.3f, Paint(0xF2C35B, 0xA9741F, 2, 11));
    }
    c.fillCircle(centre, 12.9f, 0x3A0E0B);
    c.fillCircle(centre, 12.2f, Paint(0xE5554A, 0x9B2219, 5, 30));
    c.fillCircle(centre, 9.9f, Paint(0xFFFDF5, 0xEDE6D3, 8, 27));
    paintTicks(c, centre, 7.9f, 9.3f, 1.5f, 0.9f, 0x2B2F36);
    paintHands(c, centre, 8.6f);
}

constexpr std::array<IconArt, 4> Icons{{
    {"AMAIN", paintProgramIcon},
    {"background", paintAnalogBackground},
    {"background2", paintDigitalBackground},
    {"dragicon", paintDragIcon},
}};

} // namespace

std::span<const IconArt> ProgramIcons() {
    return Icons;
}

void PaintProgramIcon(Canvas& canvas) {
    paintProgramIcon(canvas);
}

IconImages RasterizeIcon(const IconArt& art) {
    Canvas canvas(IconSize, IconSize);
    art.paint(canvas);
    std::vector<std::uint32_t> image = canvas.argb();
    std::vector<std::uint32_t> mask(image.size());
    // A mask has no half measures: a pixel at least half covered is the icon's.
    for (std::size_t i = 0; i < image.size(); ++i) {
        const bool opaque = (image[i] >> 24) >= 128;
        image[i] = opaque ? image[i] & 0xFFFFFF : 0;
        mask[i] = opaque ? 0x000000 : 0xFFFFFF;
    }
    const std::vector<RGBQUAD> palette = AdaptivePalette(image);
    return {gdi::DibImage::fromRgb32(image.data(), IconSize, IconSize, IconSize, 8, palette),
            gdi::DibImage::fromRgb32(mask.data(), IconSize, IconSize, IconSize, 1)};
}

} // namespace mirelo::resources
