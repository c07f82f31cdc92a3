// Scalar types, colours and rectangles as the system's code spells them.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. The BYTE parameters keep a channel
// from spilling into its neighbour.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}

constexpr WORD LOWORD(LPARAM v) {
    return WORD(std::uintptr_t(v) & 0xFFFF);
}
constexpr WORD HIWORD(LPARAM v) {
    return WORD((std::uintptr_t(v) >> 16) & 0xFFFF);
}
// Each half is cut to 16 bits before joining, so a negative lo does not spread into hi.
// MAKELPARAM(-5, 10) is 0x000AFFFB, from which GET_X_LPARAM gives -5 and GET_Y_LPARAM 10.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return LPARAM(std::uint32_t(WORD(lo)) | (std::uint32_t(WORD(hi)) << 16));
}
// Points travel as two signed 16-bit halves.
constexpr int GET_X_LPARAM(LPARAM v) {
    // The cast to a signed 16-bit type restores the sign: 0xFFFB becomes -5, where LOWORD alone
    // would give 65531.
    return std::int16_t(LOWORD(v));
}
constexpr int GET_Y_LPARAM(LPARAM v) {
    return std::int16_t(HIWORD(v));
}

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Half-open: right and bottom lie just outside.
struct RECT {
    // Width is right - left and height bottom - top, with no 1 to add.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};
