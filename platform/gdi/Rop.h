// Raster-operation maths. A ROP2 mode reduces to D = (D & A) ^ X with A and X made from the pen
// once; a ternary code is a truth table over pattern, source and destination.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstdint>

namespace mirelo::gdi {

struct Rop2Masks {
    std::uint32_t andMask = 0;
    std::uint32_t xorMask = 0;
};

// Bit (2 * pen + dest) of (mode - 1) is the result for that pen and destination bit.
constexpr Rop2Masks rop2Masks(int mode, std::uint32_t pen) {
    const unsigned table = unsigned(mode - 1) & 0xF;
    const auto all = [](unsigned bit) { return bit ? ~std::uint32_t(0) : std::uint32_t(0); };
    const std::uint32_t d0p0 = all(table & 1), d1p0 = all(table & 2);
    const std::uint32_t d0p1 = all(table & 4), d1p1 = all(table & 8);
    // For each pen bit: X is the result when the destination bit is 0, A flips it when it is 1.
    const std::uint32_t x = (pen & d0p1) | (~pen & d0p0);
    const std::uint32_t a = (pen & (d0p1 ^ d1p1)) | (~pen & (d0p0 ^ d1p0));
    return {a, x};
}

constexpr std::uint32_t applyRop2(std::uint32_t d, Rop2Masks m) {
    return (d & m.andMask) ^ m.xorMask;
}

// The truth-table byte of a ternary raster operation.
constexpr std::uint8_t rop3Code(DWORD rop) {
    return std::uint8_t(rop >> 16);
}

// Bit (4 * pattern + 2 * source + dest) of the code is the result for those input bits.
constexpr std::uint32_t evalRop3(std::uint8_t code, std::uint32_t p, std::uint32_t s,
                                 std::uint32_t d) {
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

constexpr bool rop3UsesSource(std::uint8_t code) {
    return ((code >> 2) ^ code) & 0x33;
}
constexpr bool rop3UsesPattern(std::uint8_t code) {
    return ((code >> 4) ^ code) & 0x0F;
}

} // namespace mirelo::gdi
