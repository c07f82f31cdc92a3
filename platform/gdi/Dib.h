// A device-independent bitmap in one normalised form: whatever the file or clipboard held
// (OS/2 or Windows header, RLE, bit fields, top-down or bottom-up), it ends up as
// uncompressed scan lines at its own bit count, with the colour table or the colour masks
// that give the pixels their meaning.
#pragma once

#include "platform/kernel/WinDef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
    friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};
static_assert(sizeof(RGBQUAD) == 4);

// Compression codes of a DIB header.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

namespace mirelo::gdi {

// No DIB may have more pixels than take this many bytes at 32 bits each, the form they have on a
// drawing surface; readers refuse larger ones before allocating anything.
constexpr std::size_t maxDibBytes = std::size_t(256) << 20;
constexpr bool fitsDibLimit(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= maxDibBytes / 4 / height;
}

// Scan lines are stored bottom-up, as a BMP file with a positive height holds them: scanLine(0)
// is the bottom row of the picture. Each scan line is stride() bytes, a multiple of 4, and
// pixels are packed as the bit count says: 1 and 4 bits most significant first, 16 bits as a
// little-endian word, 24 bits as blue, green, red, 32 bits as a little-endian DWORD.
class DibImage {
  public:
    DibImage() = default;
    // All bits 0 and no colour table yet; for 16 and 32 bits the default masks (5-5-5, 8-8-8).
    // A bad bit count or size, or pixels over maxDibBytes, give an empty image.
    DibImage(int width, int height, int bitCount);

    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bitCount_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    static constexpr std::size_t strideFor(int width, int bitCount) {
        return (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4;
    }
    std::size_t stride() const { return strideFor(width_, bitCount_); }

    // Colour table: only for 1, 4 and 8 bits, and then never empty; its size is the count of
    // used colours (at most 2^bitCount). Pixels never index past it.
    const std::vector<RGBQUAD>& colors() const { return colors_; }
    std::vector<RGBQUAD>& colors() { return colors_; }
    int colorsUsed() const { return int(colors_.size()); }

    // Colour masks: only for 16 and 32 bits (zero otherwise). Each mask is one run of set bits.
    const std::array<DWORD, 3>& masks() const { return masks_; } // red, green, blue
    void setMasks(DWORD red, DWORD green, DWORD blue) { masks_ = {red, green, blue}; }
    // BI_BITFIELDS unless the masks are the defaults for the bit count, in which case BI_RGB.
    DWORD compression() const;

    // Copies share their scan lines until one of them writes: the writer gets its own first.
    std::uint8_t* scanLine(int i) { return ownBits() + std::size_t(i) * stride(); }
    const std::uint8_t* scanLine(int i) const { return bits().data() + std::size_t(i) * stride(); }
    std::uint8_t* rowFromTop(int y) { return scanLine(height_ - 1 - y); }
    const std::uint8_t* rowFromTop(int y) const { return scanLine(height_ - 1 - y); }
    std::span<const std::uint8_t> bits() const {
        return bits_ ? std::span<const std::uint8_t>(*bits_) : std::span<const std::uint8_t>();
    }
    std::span<std::uint8_t> bits() {
        ownBits();
        return bits_ ? std::span<std::uint8_t>(*bits_) : std::span<std::uint8_t>();
    }

    // The pixel at (x, y), y counted from the top, as 0x00RRGGBB.
    std::uint32_t pixelRgb(int x, int y) const;

    // All pixels as 0x00RRGGBB, top-down, width() pixels a row with no padding.
    std::vector<std::uint32_t> toRgb32() const;
    // The same into a caller's buffer whose rows are dstStride pixels apart.
    void toRgb32(std::uint32_t* dst, std::size_t dstStride) const;

    // A DIB at bitCount (1, 4, 8, 16, 24 or 32) from top-down 0x00RRGGBB pixels whose rows are
    // srcStride pixels apart. For 1, 4 and 8 bits each pixel takes the nearest colour of
    // palette (which must have at most 2^bitCount entries); an empty palette means the
    // default one for the bit count: black and white, the 16 VGA colours, or for 8 bits
    // those 16, a 6x6x6 colour cube and 24 greys. 16 bits are 5-5-5, 32 bits 8-8-8.
    // Refuses (returns an empty DibImage) a bad bit count, size or palette.
    static DibImage fromRgb32(const std::uint32_t* src, int width, int height,
                              std::size_t srcStride, int bitCount,
                              std::span<const RGBQUAD> palette = {});
    static std::vector<RGBQUAD> defaultPalette(int bitCount);

    // The packed form of the clipboard's CF_DIB: a 40-byte BITMAPINFOHEADER (positive height),
    // the three masks when compression() is BI_BITFIELDS, the colour table, the scan lines.
    std::vector<std::uint8_t> toPackedDib() const;

    friend bool operator==(const DibImage& a, const DibImage& b);

  private:
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    std::vector<RGBQUAD> colors_;
    std::array<DWORD, 3> masks_{};
    // Shared by copies, so that a device bitmap made from a picture can keep the picture's
    // pixels without a second copy of them.
    std::shared_ptr<std::vector<std::uint8_t>> bits_;
    std::uint8_t* ownBits();
};

} // namespace mirelo::gdi
