#include "Bmp.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirelo::gdi {

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::size_t coreHeaderSize = 12; // OS/2 1.x
constexpr std::size_t infoHeaderSize = 40;
constexpr std::size_t v4HeaderSize = 108;
constexpr std::size_t v5HeaderSize = 124;
// Beyond 25,400 dpi no screen, printer or scanner writes it; such a value means a garbage header.
constexpr std::int64_t maxPelsPerMeter = 1'000'000;

class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    std::size_t size() const { return data_.size(); }
    bool has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::uint32_t u16(std::size_t at) const {
        return data_[at] | (std::uint32_t(data_[at + 1]) << 8);
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::int32_t i32(std::size_t at) const { return std::int32_t(u32(at)); }
    const std::uint8_t* at(std::size_t offset) const { return data_.data() + offset; }
    std::span<const std::uint8_t> from(std::size_t offset, std::size_t count) const {
        return data_.subspan(offset, count);
    }

  private:
    std::span<const std::uint8_t> data_;
};

struct Header {
    std::size_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: top-down rows
    std::uint32_t planes = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;
    std::int64_t xPelsPerMeter = 0;
    std::int64_t yPelsPerMeter = 0;
    DWORD clrUsed = 0;
    std::array<DWORD, 3> masks{};
    std::size_t colorEntrySize = 4;
};

BmpError readHeader(const Bytes& in, std::size_t start, Header& h) {
    if (!in.has(start, 4)) return BmpError::Truncated;
    h.size = in.u32(start);
    if (h.size != coreHeaderSize && h.size != infoHeaderSize && h.size != v4HeaderSize &&
        h.size != v5HeaderSize)
        return BmpError::BadHeaderSize;
    if (!in.has(start, h.size)) return BmpError::Truncated;
    if (h.size == coreHeaderSize) {
        h.width = in.u16(start + 4);
        h.height = in.u16(start + 6);
        h.planes = in.u16(start + 8);
        h.bitCount = int(in.u16(start + 10));
        h.colorEntrySize = 3;
        return BmpError::None;
    }
    h.width = in.i32(start + 4);
    h.height = in.i32(start + 8);
    h.planes = in.u16(start + 12);
    h.bitCount = int(in.u16(start + 14));
    h.compression = in.u32(start + 16);
    h.sizeImage = in.u32(start + 20);
    h.xPelsPerMeter = in.i32(start + 24);
    h.yPelsPerMeter = in.i32(start + 28);
    h.clrUsed = in.u32(start + 32);
    // The version 4 and 5 headers carry the masks themselves (alpha and colour space follow).
    if (h.size > infoHeaderSize)
        h.masks = {in.u32(start + 40), in.u32(start + 44), in.u32(start + 48)};
    return BmpError::None;
}

bool validBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

BmpError checkHeader(const Header& h) {
    if (h.planes != 1) return BmpError::BadPlanes;
    if (!validBitCount(h.bitCount)) return BmpError::BadBitCount;
    if (h.width <= 0 || h.height == 0) return BmpError::BadSize;
    if (!fitsDibLimit(std::uint64_t(h.width), std::uint64_t(h.height < 0 ? -h.height : h.height)))
        return BmpError::BadSize;
    switch (h.compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
    case BI_RLE4:
        // RLE pictures are bottom-up only: a delta cannot move back up.
        if (h.bitCount != (h.compression == BI_RLE8 ? 8 : 4) || h.height < 0)
            return BmpError::BadCompression;
        break;
    case BI_BITFIELDS:
        if (h.bitCount != 16 && h.bitCount != 32) return BmpError::BadCompression;
        break;
    default:
        return BmpError::BadCompression;
    }
    if (std::max(std::abs(h.xPelsPerMeter), std::abs(h.yPelsPerMeter)) > maxPelsPerMeter)
        return BmpError::BadResolution;
    return BmpError::None;
}

// Every mask must be one run of bits inside the pixel; a zero mask would leave a colour undefined.
bool validMask(DWORD mask, int bitCount) {
    if (mask == 0) return false;
    if (bitCount == 16 && mask > 0xFFFF) return false;
    DWORD run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// A skipped pixel (delta, early end of line or of the picture) keeps index 0, as the picture's
// background. Runs that leave their row or the picture are refused rather than clipped: they
// mean the data is corrupt.
BmpError decodeRle(std::span<const std::uint8_t> src, DibImage& dib, bool rle4) {
    const int width = dib.width(), height = dib.height();
    int x = 0, y = 0; // y counts scan lines from the bottom
    auto put = [&](int px, unsigned v) {
        std::uint8_t* row = dib.scanLine(y);
        if (rle4)
            row[px >> 1] |= std::uint8_t((px & 1) ? (v & 15) : (v << 4));
        else
            row[px] = std::uint8_t(v);
    };
    std::size_t i = 0;
    while (i + 2 <= src.size()) {
        const unsigned count = src[i], value = src[i + 1];
        i += 2;
        if (count > 0) {
            if (y >= height || x + int(count) > width) return BmpError::BadRle;
            for (unsigned k = 0; k < count; ++k)
                put(x + int(k), rle4 ? ((k & 1) ? value & 15 : value >> 4) : value);
            x += int(count);
        } else if (value == 0) { // end of line
            x = 0;
            y = std::min(y + 1, height);
        } else if (value == 1) { // end of picture
            return BmpError::None;
        } else if (value == 2) { // delta
            if (i + 2 > src.size()) return BmpError::Truncated;
            x += src[i];
            y += src[i + 1];
            i += 2;
            if (x > width || y > height || (y == height && x > 0)) return BmpError::BadRle;
        } else { // absolute run, padded to a 16-bit boundary
            const unsigned n = value;
            const std::size_t bytes = rle4 ? (n + 1) / 2 : n;
            if (y >= height || x + int(n) > width) return BmpError::BadRle;
            if (i + bytes > src.size()) return BmpError::Truncated;
            for (unsigned k = 0; k < n; ++k) {
                unsigned v =
                    rle4 ? ((k & 1) ? src[i + k / 2] & 15 : src[i + k / 2] >> 4) : src[i + k];
                put(x + int(k), v);
            }
            x += int(n);
            i += std::min((bytes + 1) & ~std::size_t(1), src.size() - i);
        }
    }
    // Data that stops without an end-of-picture code leaves the rest at index 0.
    return BmpError::None;
}

bool indicesWithin(const DibImage& dib, unsigned colors) {
    const int bits = dib.bitCount();
    if (colors >= (1u << bits)) return true;
    const int perByte = 8 / bits;
    for (int y = 0; y < dib.height(); ++y) {
        const std::uint8_t* row = dib.scanLine(y);
        for (int x = 0; x < dib.width(); ++x) {
            unsigned index =
                (row[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
            if (index >= colors) return false;
        }
    }
    return true;
}

// start: where the information header begins; bitsOffset: from the start of `data`, or 0 for
// "right after the colour table".
BmpResult decodeDib(const Bytes& in, std::size_t start, std::uint64_t bitsOffset) {
    auto fail = [](BmpError e) { return BmpResult{std::nullopt, e}; };
    Header h;
    if (BmpError e = readHeader(in, start, h); e != BmpError::None) return fail(e);
    if (BmpError e = checkHeader(h); e != BmpError::None) return fail(e);

    std::uint64_t tableStart = start + h.size;
    if (h.compression == BI_BITFIELDS) {
        if (h.size == infoHeaderSize) {
            if (!in.has(tableStart, 12)) return fail(BmpError::Truncated);
            h.masks = {in.u32(tableStart), in.u32(tableStart + 4), in.u32(tableStart + 8)};
            tableStart += 12;
        }
        for (DWORD m : h.masks)
            if (!validMask(m, h.bitCount)) return fail(BmpError::BadMasks);
    } else if (h.bitCount == 16) {
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.bitCount == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }

    // Colours: as many as the header says, or all the bit count allows; a table that would run
    // into the pixels is cut at the pixel offset, which is how OS/2 files give a short table.
    std::uint64_t colors = 0;
    std::uint64_t tableBytes = std::uint64_t(h.clrUsed) * h.colorEntrySize;
    if (h.bitCount <= 8) {
        const std::uint64_t most = std::uint64_t(1) << h.bitCount;
        if (h.clrUsed > most) return fail(BmpError::BadColorTable);
        colors = h.clrUsed ? h.clrUsed : most;
        if (bitsOffset >= tableStart)
            colors = std::min(colors, (bitsOffset - tableStart) / h.colorEntrySize);
        if (colors == 0) return fail(BmpError::BadColorTable);
        tableBytes = colors * h.colorEntrySize;
        if (!in.has(tableStart, tableBytes)) return fail(BmpError::Truncated);
    }
    if (bitsOffset == 0) {
        bitsOffset = tableStart + tableBytes;
    } else if (bitsOffset < tableStart || bitsOffset > in.size()) {
        return fail(BmpError::BadOffset);
    }
    if (bitsOffset >= in.size()) return fail(BmpError::Truncated);
    if (h.sizeImage != 0 && !in.has(bitsOffset, h.sizeImage)) return fail(BmpError::BadImageSize);

    const int width = int(h.width);
    const int height = int(h.height < 0 ? -h.height : h.height);
    const std::size_t stride = DibImage::strideFor(width, h.bitCount);
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    if (!rle) {
        // The last row's padding may be missing; its pixels may not.
        const std::uint64_t needed =
            std::uint64_t(stride) * (height - 1) + (std::uint64_t(width) * h.bitCount + 7) / 8;
        if (!in.has(bitsOffset, needed)) return fail(BmpError::Truncated);
    }

    DibImage dib(width, height, h.bitCount);
    if (dib.empty()) return fail(BmpError::BadSize);
    for (std::uint64_t c = 0; c < colors; ++c) {
        const std::uint8_t* p = in.at(tableStart + c * h.colorEntrySize);
        dib.colors().push_back(RGBQUAD{p[0], p[1], p[2], 0});
    }
    if (h.bitCount > 8) dib.setMasks(h.masks[0], h.masks[1], h.masks[2]);

    if (rle) {
        std::size_t length = h.sizeImage ? h.sizeImage : in.size() - bitsOffset;
        BmpError e = decodeRle(in.from(bitsOffset, length), dib, h.compression == BI_RLE4);
        if (e != BmpError::None) return fail(e);
    } else {
        for (int i = 0; i < height; ++i) {
            const std::uint64_t rowStart = bitsOffset + std::uint64_t(i) * stride;
            const std::size_t count = std::min<std::uint64_t>(stride, in.size() - rowStart);
            std::memcpy(dib.scanLine(h.height < 0 ? height - 1 - i : i), in.at(rowStart), count);
        }
    }
    // An index past the table has no colour; a robust reader cannot guess one, so it refuses.
    if (h.bitCount <= 8 && !indicesWithin(dib, unsigned(colors)))
        return fail(BmpError::BadPixelIndex);
    return BmpResult{std::move(dib), BmpError::None};
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

} // namespace

const char* describe(BmpError error) {
    switch (error) {
    case BmpError::None:
        return "no error";
    case BmpError::CannotOpen:
        return "the file cannot be opened or read";
    case BmpError::NotRegularFile:
        return "not a regular file";
    case BmpError::FileTooLarge:
        return "the file is too large";
    case BmpError::BadSignature:
        return "not a BMP file";
    case BmpError::Truncated:
        return "the file is truncated";
    case BmpError::BadFileSize:
        return "the file size in the header is wrong";
    case BmpError::BadHeaderSize:
        return "unsupported header size";
    case BmpError::BadSize:
        return "bad width or height";
    case BmpError::BadPlanes:
        return "planes other than 1";
    case BmpError::BadBitCount:
        return "unsupported bit count";
    case BmpError::BadCompression:
        return "unsupported compression";
    case BmpError::BadColorTable:
        return "bad colour table size";
    case BmpError::BadMasks:
        return "bad colour masks";
    case BmpError::BadOffset:
        return "bad pixel offset";
    case BmpError::BadImageSize:
        return "the image size in the header is wrong";
    case BmpError::BadResolution:
        return "bad resolution";
    case BmpError::BadPixelIndex:
        return "a pixel is outside the colour table";
    case BmpError::BadRle:
        return "corrupt RLE data";
    }
    return "unknown error";
}

namespace {

// A whole file, or its first bytes: fileSize is the file's own size, which the size its header
// gives may not pass.
BmpResult decodeBmpFile(std::span<const std::uint8_t> file, std::uintmax_t fileSize) {
    const Bytes in(file);
    if (in.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return {std::nullopt, BmpError::BadSignature};
    if (in.size() < fileHeaderSize) return {std::nullopt, BmpError::Truncated};
    // A smaller size is common (some writers put the header size there) and harmless.
    if (in.u32(2) > fileSize) return {std::nullopt, BmpError::BadFileSize};
    return decodeDib(in, fileHeaderSize, in.u32(10));
}

// How much of a file its headers say the picture takes, from its first bytes; the headers are
// checked first, so a file that is no picture costs no more than them.
struct Declared {
    BmpError error = BmpError::None;
    std::uintmax_t bytes = 0;
};

Declared declaredBytes(std::span<const std::uint8_t> head, std::uintmax_t fileSize) {
    const Bytes in(head);
    if (in.size() < 2 || head[0] != 'B' || head[1] != 'M') return {BmpError::BadSignature};
    if (in.size() < fileHeaderSize) return {BmpError::Truncated};
    Header h;
    if (BmpError e = readHeader(in, fileHeaderSize, h); e != BmpError::None) return {e};
    if (BmpError e = checkHeader(h); e != BmpError::None) return {e};
    const std::uintmax_t masks = h.compression == BI_BITFIELDS && h.size == infoHeaderSize ? 12 : 0;
    const std::uintmax_t colours =
        h.bitCount <= 8 ? (h.clrUsed ? h.clrUsed : (1u << h.bitCount)) : h.clrUsed;
    const std::uintmax_t headers =
        fileHeaderSize + h.size + masks + std::min<std::uintmax_t>(colours, 1u << 16) * 4;
    const std::uintmax_t offset = in.u32(10) ? in.u32(10) : headers;
    const std::uintmax_t height = std::uintmax_t(h.height < 0 ? -h.height : h.height);
    const std::uintmax_t rows = DibImage::strideFor(int(h.width), h.bitCount) * height;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // RLE data without a size runs to the end of the file, which is then all read.
    const std::uintmax_t pixels =
        rle ? (h.sizeImage ? h.sizeImage : fileSize) : std::max<std::uintmax_t>(rows, h.sizeImage);
    return {BmpError::None, std::max(headers, offset + pixels)};
}

} // namespace

BmpResult decodeBmp(std::span<const std::uint8_t> file) {
    return decodeBmpFile(file, file.size());
}

BmpResult decodePackedDib(std::span<const std::uint8_t> dib) {
    return decodeDib(Bytes(dib), 0, 0);
}

BmpResult readBmpFile(const std::string& path) {
    auto fail = [](BmpError e) { return BmpResult{std::nullopt, e}; };
    if (path.empty()) return fail(BmpError::CannotOpen);
    // Non-blocking so that opening a FIFO cannot hang; only regular files are read anyway.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return fail(BmpError::CannotOpen);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(BmpError::CannotOpen);
    if (!S_ISREG(st.st_mode)) return fail(BmpError::NotRegularFile);
    const std::uintmax_t fileSize = std::uintmax_t(st.st_size);

    std::vector<std::uint8_t> data;
    // Reads up to `size` bytes of the file in all; false when a read fails.
    auto readUpTo = [&](std::size_t size) {
        std::size_t got = data.size();
        data.resize(size);
        while (got < data.size()) {
            ssize_t n = ::read(fd.get(), data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break; // the file shrank while we read it
            got += std::size_t(n);
        }
        data.resize(got);
        return true;
    };
    // The headers, the masks and a colour table of 256 entries fit in the first bytes.
    constexpr std::size_t headBytes = fileHeaderSize + v5HeaderSize + 12 + 256 * 4;
    if (!readUpTo(std::size_t(std::min<std::uintmax_t>(fileSize, headBytes))))
        return fail(BmpError::CannotOpen);
    const Declared declared = declaredBytes(data, fileSize);
    if (declared.error != BmpError::None) return fail(declared.error);
    // No more than the picture takes: a large file with a small header costs its header only.
    const std::uintmax_t wanted = std::min(declared.bytes, fileSize);
    if (wanted > maxBmpFileBytes) return fail(BmpError::FileTooLarge);
    if (!readUpTo(std::size_t(std::max<std::uintmax_t>(wanted, data.size()))))
        return fail(BmpError::CannotOpen);
    return decodeBmpFile(data, fileSize);
}

} // namespace mirelo::gdi
