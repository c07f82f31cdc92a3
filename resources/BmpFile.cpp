/*
 * Wraps a DIB as the bytes of a BMP file, and picks a colour table for true-colour pixels by
 * averaging similar colours.
 */
#include "resources/BmpFile.h"

#include <map>

namespace mirelo::resources {

namespace {

// Lowest byte first, as BMP wants it: 0x01020304 is stored as 04 03 02 01.
void putLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const gdi::DibImage& dib) {
    if (dib.empty()) return {};
    const std::vector<std::uint8_t> packed = dib.toPackedDib();
    constexpr std::size_t fileHeader = 14;
    constexpr std::size_t infoHeader = 40;
    const std::size_t masks = dib.compression() == BI_BITFIELDS ? 12 : 0;
    // Where the pixels start: with 256 colours and no masks, 14 + 40 + 1024 = 1078.
    const std::size_t offset = fileHeader + infoHeader + masks + dib.colors().size() * 4;
    std::vector<std::uint8_t> file(fileHeader, 0);
    file[0] = 'B';
    file[1] = 'M';
    putLe32(&file[2], std::uint32_t(fileHeader + packed.size()));
    putLe32(&file[10], std::uint32_t(offset));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

std::vector<RGBQUAD> AdaptivePalette(std::span<const std::uint32_t> rgb, int maxColours) {
    struct Sum {
        std::uint64_t r = 0, g = 0, b = 0, n = 0;
    };
    // Each round keeps one bit less per channel, so more colours share a bucket; at 8 bits nothing
    // is merged.
    for (int bits = 8; bits >= 1; --bits) {
        const std::uint32_t keep = (0xFFu << (8 - bits)) & 0xFF;
        const std::uint32_t mask = keep << 16 | keep << 8 | keep;
        std::map<std::uint32_t, Sum> buckets;
        for (std::uint32_t c : rgb) {
            c &= 0xFFFFFF;
            // Black has entry 0 to itself and must not darken an average; the + 1 below counts it.
            if (c == 0) continue;
            Sum& s = buckets[c & mask];
            s.r += c >> 16;
            s.g += (c >> 8) & 0xFF;
            s.b += c & 0xFF;
            ++s.n;
        }
        if (int(buckets.size()) + 1 > maxColours) continue;
        std::vector<RGBQUAD> palette{RGBQUAD{}};
        // Adding half of n rounds to nearest: 10 and 13 average to 12.
        for (const auto& [key, s] : buckets)
            palette.push_back(RGBQUAD{BYTE((s.b + s.n / 2) / s.n), BYTE((s.g + s.n / 2) / s.n),
                                      BYTE((s.r + s.n / 2) / s.n), 0});
        return palette;
    }
    // One bit gives at most 8 buckets, so only a maxColours below 9 gets here.
    return {RGBQUAD{}};
}

} // namespace mirelo::resources
