// Reading BMP files (and the packed DIBs of the clipboard) into a DibImage. Everything in the
// headers is checked before anything is allocated; a file that fails a check is refused with
// the reason, never partly read.
#pragma once

#include "Dib.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace mirelo::gdi {

enum class BmpError {
    None,
    CannotOpen,     // missing, unreadable, or a read failed
    NotRegularFile, // a directory, FIFO, device or socket
    FileTooLarge,   // larger than any picture we accept
    BadSignature,   // not "BM"
    Truncated,      // the file ends before what its headers describe
    BadFileSize,    // the file header's size is larger than the file
    BadHeaderSize,  // information header other than 12, 40, 108 or 124 bytes
    BadSize,        // zero, negative width, or over the pixel limit
    BadPlanes,      // planes other than 1
    BadBitCount,    // not 1, 4, 8, 16, 24 or 32
    BadCompression, // unknown, or not allowed at this bit count or for top-down rows
    BadColorTable,  // more colours than the bit count allows
    BadMasks,       // a zero, non-contiguous or out-of-range colour mask
    BadOffset,      // pixel offset inside the headers or past the end of the file
    BadImageSize,   // the header's image size runs past the end of the file
    BadResolution,  // a pixels-per-metre value no device could have
    BadPixelIndex,  // a pixel names a colour past the colour table
    BadRle,         // an RLE run or delta leaves its row or the picture
};

const char* describe(BmpError error);

struct BmpResult {
    std::optional<DibImage> image;
    BmpError error = BmpError::None;
    explicit operator bool() const { return image.has_value(); }
};

// Largest file opened: the biggest picture at 32 bits, with room for headers and colour table.
constexpr std::uintmax_t maxBmpFileBytes = maxDibBytes + (std::uintmax_t(1) << 20);

// A whole BMP file: the 14-byte file header, the information header, the colour table, pixels.
BmpResult decodeBmp(std::span<const std::uint8_t> file);
// A packed DIB (CF_DIB): the information header, masks, colour table and pixels, no file header.
BmpResult decodePackedDib(std::span<const std::uint8_t> dib);
// Opens and reads a file without blocking on a FIFO or device; only regular files are read.
BmpResult readBmpFile(const std::string& path);

} // namespace mirelo::gdi
