// Pixel values of the two surface formats and the colour conversions between them.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/kernel/WinDef.h"

#include <cstdint>

namespace mirelo::gdi {

constexpr std::uint32_t rgbMask = 0x00FFFFFF;
// Monochrome pixels take part in raster operations as all-zero or all-one words, so that the
// same bitwise kernels serve both formats.
constexpr std::uint32_t monoBlack = 0;
constexpr std::uint32_t monoWhite = 0xFFFFFFFF;

// COLORREF is 0x00BBGGRR; colour surfaces hold 0x00RRGGBB.
constexpr std::uint32_t toPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF toColorRef(std::uint32_t px) {
    return ((px & 0xFF) << 16) | (px & 0xFF00) | ((px >> 16) & 0xFF);
}

// The nearer of black and white, as a colour maps to a monochrome pixel.
constexpr bool isNearerWhite(COLORREF c) {
    return int(GetRValue(c)) + GetGValue(c) + GetBValue(c) >= 3 * 128;
}

// A colour as a pixel value of the given format.
constexpr std::uint32_t pixelFor(COLORREF c, bool mono) {
    return mono ? (isNearerWhite(c) ? monoWhite : monoBlack) : toPixel(c & rgbMask);
}

inline bool monoBit(const Surface& s, int x, int y) {
    return (s.row(y)[x >> 5] >> (31 - (x & 31))) & 1;
}
inline void setMonoBit(Surface& s, int x, int y, bool white) {
    std::uint32_t& w = s.row(y)[x >> 5];
    const std::uint32_t bit = std::uint32_t(1) << (31 - (x & 31));
    w = white ? (w | bit) : (w & ~bit);
}

// A pixel in raster-operation form: 0x00RRGGBB, or monoBlack / monoWhite.
inline std::uint32_t readPixel(const Surface& s, int x, int y) {
    return s.isMono() ? (monoBit(s, x, y) ? monoWhite : monoBlack) : s.row(y)[x];
}
inline void writePixel(Surface& s, int x, int y, std::uint32_t v) {
    if (s.isMono())
        setMonoBit(s, x, y, v & 1);
    else
        s.row(y)[x] = v & rgbMask;
}
inline COLORREF colorAt(const Surface& s, int x, int y) {
    return s.isMono() ? (monoBit(s, x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0))
                      : toColorRef(s.row(y)[x]);
}

} // namespace mirelo::gdi
