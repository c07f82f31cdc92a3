#include "resources/FaceMarks.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace mirelo::resources {

namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Magenta = 0xFF00FF;
constexpr std::uint32_t DarkMagenta = 0x800080;
constexpr std::uint32_t Highlight = 0xCCFF66; // RGB(204, 255, 102)
constexpr std::uint32_t Shadow = 0x009900;    // RGB(0, 153, 0)
constexpr std::uint32_t Green = 0x00FF00;

constexpr int HourSize = 32;
constexpr int MinuteSize = 16;

// The diamond whose corners touch the middles of the four edges.
bool inDiamond(int x, int y) {
    return std::fabs(x - 15.5) + std::fabs(y - 15.5) <= 16;
}

// The rightmost diamond pixel of row y; every row of the 32 x 32 bitmap holds some.
int diamondRight(int y) {
    int right = HourSize - 1;
    while (!inDiamond(right, y))
        --right;
    return right;
}

template <class Colour> gdi::DibImage make(int size, Colour colour) {
    std::vector<std::uint32_t> rgb(std::size_t(size) * std::size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            rgb[std::size_t(y) * std::size_t(size) + std::size_t(x)] = colour(x, y);
    // The standard 256-colour table holds every colour of the marks exactly.
    return gdi::DibImage::fromRgb32(rgb.data(), size, size, std::size_t(size), 8);
}

} // namespace

gdi::DibImage HourMarkImage() {
    return make(HourSize, [](int x, int y) {
        if (!inDiamond(x, y)) return Black;
        return x >= diamondRight(y) - 1 ? DarkMagenta : Magenta;
    });
}

gdi::DibImage HourMarkMask() {
    return make(HourSize, [](int x, int y) { return inDiamond(x, y) ? Black : White; });
}

gdi::DibImage MinuteMark() {
    return make(MinuteSize, [](int x, int y) {
        constexpr int last = MinuteSize - 1;
        // The shadow edges are drawn last, so they own the two corners they share with the light.
        if (y == last || x == last) return Shadow;
        if (y == 0 || x == 0) return Highlight;
        return Green;
    });
}

} // namespace mirelo::resources
