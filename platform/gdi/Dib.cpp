/*
 * Converts pictures between packed scan lines at 1 to 32 bits a pixel and plain 0x00RRGGBB pixels,
 * and writes them out as a packed DIB. fromRgb32 builds an image, sending palette formats through
 * NearestColor; toRgb32 and pixelRgb go the other way through the colour table or Channel. Rows
 * are stored bottom-up while callers count from the top, so pixel access goes through rowFromTop.
 * Copies share one pixel buffer, and ownBits separates them before a write. Failed construction
 * shows as an empty image, not an exception, so callers must test empty().
 */
#include "Dib.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mirelo::gdi {

namespace {

bool validBitCount(int bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// 16 bits means 5-5-5, not 5-6-5. Formats without masks get zeros, which Channel turns into 0.
std::array<DWORD, 3> defaultMasks(int bitCount) {
    if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32) return {0xFF0000, 0x00FF00, 0x0000FF};
    return {0, 0, 0};
}

// Scales the field a mask selects to 0..255, rounding, so 5-bit 31 and 10-bit 1023 are 255.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    // Mask 0x03E0 gives shift 5 and max 31. A zero mask leaves max at 0, which the call operator
    // tests before dividing.
    explicit Channel(DWORD m) : mask(m) {
        if (m == 0) return;
        shift = std::countr_zero(m);
        max = std::uint64_t(m) >> shift;
    }
    std::uint32_t operator()(DWORD pixel) const {
        if (max == 0) return 0;
        std::uint64_t v = (pixel & mask) >> shift;
        // Adding half of max rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. The product
        // needs 64 bits because a wide mask would overflow 32.
        return std::uint32_t((v * 255 + max / 2) / max);
    }
};

std::uint32_t rgbOf(const RGBQUAD& q) {
    return (std::uint32_t(q.rgbRed) << 16) | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// Writing byte by byte gives the same layout on any host and needs no alignment.
void putLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void putLe32(std::uint8_t* p, std::uint32_t v) {
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

// Nearest palette entry by squared distance, with a small cache: pictures repeat colours.
class NearestColor {
  public:
    // Keeps only a view of the palette, which must stay alive and unchanged while this object is
    // used; the cached answers depend on it as well.
    explicit NearestColor(std::span<const RGBQUAD> palette) : palette_(palette) {
        // Colours looked up have a zero top byte, so this value marks an unused slot and can't
        // match by accident.
        keys_.fill(0xFFFFFFFFu);
    }
    int operator()(std::uint32_t rgb) {
        // Folds the higher bits into the low 12. The mask works because the size, 4096, is a power
        // of two. Colours that share a slot simply replace each other, which costs a new search
        // but never gives a wrong answer.
        std::size_t slot = (rgb ^ (rgb >> 11) ^ (rgb >> 19)) & (keys_.size() - 1);
        if (keys_[slot] == rgb) return values_[slot];
        int r = int(rgb >> 16) & 0xFF, g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
        int best = 0;
        long bestDistance = -1;
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const RGBQUAD& q = palette_[i];
            long dr = r - q.rgbRed, dg = g - q.rgbGreen, db = b - q.rgbBlue;
            long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the first of equally near entries, so duplicate colours
            // resolve to the lowest index.
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = int(i);
                if (d == 0) break;
            }
        }
        keys_[slot] = rgb;
        // A byte is enough, since palettes have at most 256 entries.
        values_[slot] = std::uint8_t(best);
        return best;
    }

  private:
    std::span<const RGBQUAD> palette_;
    std::array<std::uint32_t, 4096> keys_;
    std::array<std::uint8_t, 4096> values_{};
};

} // namespace

DibImage::DibImage(int width, int height, int bitCount) {
    // Returning early leaves width, height and bit count at 0, so the image is empty. All checks
    // come before the allocation.
    if (!validBitCount(bitCount) || width <= 0 || height <= 0) return;
    if (!fitsDibLimit(std::uint64_t(width), std::uint64_t(height))) return;
    width_ = width;
    height_ = height;
    bitCount_ = bitCount;
    masks_ = defaultMasks(bitCount);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, stored in 16 bytes. fromRgb32
    // relies on the zero fill.
    bits_ = std::make_shared<std::vector<std::uint8_t>>(
        strideFor(width, bitCount) * std::size_t(height), std::uint8_t(0));
}

// Copies the buffer only if another image shares it. Pointers taken earlier from the shared buffer
// then no longer show this image's pixels, so fetch them again after a write. An image without a
// buffer gives null.
std::uint8_t* DibImage::ownBits() {
    if (!bits_) return nullptr;
    if (bits_.use_count() > 1) bits_ = std::make_shared<std::vector<std::uint8_t>>(*bits_);
    return bits_->data();
}

bool operator==(const DibImage& a, const DibImage& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.bitCount_ != b.bitCount_ ||
        a.colors_ != b.colors_ || a.masks_ != b.masks_)
        return false;
    // a and b are const, so this bits() doesn't detach shared buffers. The comparison covers whole
    // rows, padding included.
    const auto x = a.bits(), y = b.bits();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

DWORD DibImage::compression() const {
    if (bitCount_ != 16 && bitCount_ != 32) return BI_RGB;
    return masks_ == defaultMasks(bitCount_) ? BI_RGB : BI_BITFIELDS;
}

std::uint32_t DibImage::pixelRgb(int x, int y) const {
    const std::uint8_t* row = rowFromTop(y);
    switch (bitCount_) {
    case 1:
    case 4:
    case 8: {
        int perByte = 8 / bitCount_;
        // Leftmost pixels sit in the high bits: at 4 bits, x = 2 gives shift 4 and x = 3 gives
        // shift 0, both in byte 1.
        int shift = 8 - bitCount_ * (x % perByte + 1);
        unsigned index = (row[x / perByte] >> shift) & ((1u << bitCount_) - 1);
        // An index beyond the colour table reads as black; the zero-filled table in toRgb32 gives
        // the same result.
        return index < colors_.size() ? rgbOf(colors_[index]) : 0;
    }
    case 16: {
        DWORD v = row[2 * x] | (DWORD(row[2 * x + 1]) << 8);
        return (Channel(masks_[0])(v) << 16) | (Channel(masks_[1])(v) << 8) | Channel(masks_[2])(v);
    }
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    case 32: {
        const std::uint8_t* p = row + 4 * x;
        DWORD v = p[0] | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
        return (Channel(masks_[0])(v) << 16) | (Channel(masks_[1])(v) << 8) | Channel(masks_[2])(v);
    }
    default:
        return 0;
    }
}

// dst needs room for (height - 1) * dstStride + width pixels. Anything between the rows is left
// untouched.
void DibImage::toRgb32(std::uint32_t* dst, std::size_t dstStride) const {
    if (empty()) return;
    // The colour table and masks turned into pixel values once, not per pixel.
    std::array<std::uint32_t, 256> lut{};
    if (bitCount_ <= 8) {
        for (std::size_t i = 0; i < colors_.size() && i < lut.size(); ++i)
            lut[i] = rgbOf(colors_[i]);
    }
    const Channel red(masks_[0]), green(masks_[1]), blue(masks_[2]);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* row = rowFromTop(y);
        std::uint32_t* out = dst + std::size_t(y) * dstStride;
        switch (bitCount_) {
        case 1:
            for (int x = 0; x < width_; ++x)
                out[x] = lut[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width_; ++x)
                out[x] = lut[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
            break;
        case 8:
            for (int x = 0; x < width_; ++x)
                out[x] = lut[row[x]];
            break;
        case 16:
            for (int x = 0; x < width_; ++x) {
                DWORD v = row[2 * x] | (DWORD(row[2 * x + 1]) << 8);
                out[x] = (red(v) << 16) | (green(v) << 8) | blue(v);
            }
            break;
        case 24: {
            int x = 0;
            if constexpr (std::endian::native == std::endian::little) {
                // Four pixels from three words: the picture is made into a bitmap at each compose.
                for (; x + 4 <= width_; x += 4) {
                    // In memory the twelve bytes are B0 G0 R0 B1, G1 R1 B2 G2, R2 B3 G3 R3. Pixel
                    // 1 therefore takes its blue from the top of a and its green and red from the
                    // low half of b. The shifts hold only for little-endian loads, and the loop
                    // condition keeps the reads inside the row's pixels.
                    std::uint32_t a, b, c;
                    std::memcpy(&a, row + 3 * x, 4);
                    std::memcpy(&b, row + 3 * x + 4, 4);
                    std::memcpy(&c, row + 3 * x + 8, 4);
                    out[x] = a & 0xFFFFFF;
                    out[x + 1] = (a >> 24) | ((b & 0xFFFF) << 8);
                    out[x + 2] = (b >> 16) | ((c & 0xFF) << 16);
                    out[x + 3] = c >> 8;
                }
            }
            // Finishes the last 0 to 3 pixels, or the whole row on a big-endian host.
            for (; x < width_; ++x) {
                const std::uint8_t* p = row + 3 * x;
                out[x] = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            }
            break;
        }
        case 32:
            for (int x = 0; x < width_; ++x) {
                const std::uint8_t* p = row + 4 * x;
                DWORD v = p[0] | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
                out[x] = (red(v) << 16) | (green(v) << 8) | blue(v);
            }
            break;
        }
    }
}

std::vector<std::uint32_t> DibImage::toRgb32() const {
    std::vector<std::uint32_t> out(std::size_t(width_) * std::size_t(height_));
    toRgb32(out.data(), std::size_t(width_));
    return out;
}

std::vector<RGBQUAD> DibImage::defaultPalette(int bitCount) {
    static constexpr std::uint32_t vga[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // RGBQUAD starts with blue, so the low byte goes first.
    auto quad = [](std::uint32_t rgb) {
        return RGBQUAD{BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16), 0};
    };
    std::vector<RGBQUAD> out;
    if (bitCount == 1) {
        out = {quad(0x000000), quad(0xFFFFFF)};
    } else if (bitCount == 4 || bitCount == 8) {
        for (std::uint32_t c : vga)
            out.push_back(quad(c));
    }
    if (bitCount == 8) {
        // Cube entries follow the 16 VGA colours at 16 + 36r + 6g + b, in steps of 51 up to 255.
        // Some repeat: pure red is entry 9 and also 196, and NearestColor picks 9.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    out.push_back(RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
        // Greys run from 10 to 244, leaving out black and white, which are already present. The
        // total is 16 + 216 + 24 = 256.
        for (int i = 1; i <= 24; ++i) {
            BYTE v = BYTE(i * 255 / 25);
            out.push_back(RGBQUAD{v, v, v, 0});
        }
    }
    return out;
}

DibImage DibImage::fromRgb32(const std::uint32_t* src, int width, int height, std::size_t srcStride,
                             int bitCount, std::span<const RGBQUAD> palette) {
    // The clamp stops a negative width from turning into a huge unsigned number; the constructor
    // then rejects that width.
    if (!src || srcStride < std::size_t(std::max(width, 0))) return {};
    DibImage dib(width, height, bitCount);
    if (dib.empty()) return {};
    if (bitCount <= 8) {
        if (palette.size() > (std::size_t(1) << bitCount)) return {};
        dib.colors_ = palette.empty() ? defaultPalette(bitCount)
                                      : std::vector<RGBQUAD>(palette.begin(), palette.end());
    }
    // Built after the colour table is final, because it views that table.
    NearestColor nearest(dib.colors_);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = src + std::size_t(y) * srcStride;
        std::uint8_t* row = dib.rowFromTop(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = in[x] & 0xFFFFFF;
            BYTE r = BYTE(rgb >> 16), g = BYTE(rgb >> 8), b = BYTE(rgb);
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                int perByte = 8 / bitCount;
                int shift = 8 - bitCount * (x % perByte + 1);
                // Neighbouring pixels share the byte, so each is merged with OR into a row that
                // started as zeros.
                row[x / perByte] |= std::uint8_t(nearest(rgb) << shift);
                break;
            }
            case 16:
                // Drops the low three bits without rounding: 200 is stored as 25 and reads back as
                // 206.
                putLe16(row + 2 * x, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
                break;
            case 24:
                row[3 * x] = b;
                row[3 * x + 1] = g;
                row[3 * x + 2] = r;
                break;
            case 32:
                putLe32(row + 4 * x, rgb);
                break;
            }
        }
    }
    return dib;
}

std::vector<std::uint8_t> DibImage::toPackedDib() const {
    constexpr std::size_t headerSize = 40;
    bool bitfields = compression() == BI_BITFIELDS;
    // Masks or colour table sit between header and pixels. A full 8-bit table takes 1024 bytes, so
    // the pixels start at 1064.
    std::size_t tableBytes = (bitfields ? 12 : 0) + colors_.size() * 4;
    const std::span<const std::uint8_t> pixels = bits();
    std::vector<std::uint8_t> out(headerSize + tableBytes + pixels.size(), 0);
    std::uint8_t* p = out.data();
    putLe32(p, headerSize);
    putLe32(p + 4, std::uint32_t(width_));
    // A positive height declares bottom-up rows, which is how they are stored, so the pixels can
    // be copied in one block. Header fields not written here stay 0 from the vector's fill.
    putLe32(p + 8, std::uint32_t(height_));
    putLe16(p + 12, 1);
    putLe16(p + 14, std::uint32_t(bitCount_));
    putLe32(p + 16, compression());
    putLe32(p + 20, std::uint32_t(pixels.size()));
    putLe32(p + 32, std::uint32_t(colors_.size()));
    p += headerSize;
    if (bitfields) {
        for (DWORD m : masks_) {
            putLe32(p, m);
            p += 4;
        }
    }
    for (const RGBQUAD& q : colors_) {
        p[0] = q.rgbBlue;
        p[1] = q.rgbGreen;
        p[2] = q.rgbRed;
        p[3] = q.rgbReserved;
        p += 4;
    }
    // An empty image may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!pixels.empty()) std::memcpy(p, pixels.data(), pixels.size());
    return out;
}

} // namespace mirelo::gdi
