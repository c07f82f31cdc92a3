// Picture files of every kind the desktop reads, for File > Open. A BMP file is read by our own
// reader; any other file goes to the decoder a windowing backend installs (the Qt one reads PNG,
// JPEG, GIF, WebP and SVG); without one (the null platform) only BMP files are pictures. A vector
// picture is drawn over white at the size the caller asks for, as a pasted one is.
#pragma once

#include "Clipboard.h"
#include "GdiObjects.h"
#include "platform/gdi/Dib.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirelo::owl {

enum class PictureError {
    None,
    NotPicture, // no kind of picture we read, or a damaged one
    TooLarge,   // the file, or the picture it declares, is beyond our limits
    Unreadable, // missing, not a file, or a read failed
};
// The reason as a user reads it after the file's name: "not a picture", ...
const char* Describe(PictureError error);

// What a decoder makes of a file's bytes: a raster picture, or a vector one that lives as long
// as the result, or the reason for neither.
struct DecodedPicture {
    std::optional<gdi::DibImage> image;
    std::unique_ptr<Metafile> metafile;
    METAFILEPICT pict{}; // with metafile: its mapping mode and extents
    PictureError error = PictureError::NotPicture;
};
using PictureDecoder = std::function<DecodedPicture(std::vector<std::uint8_t> bytes)>;
void SetPictureDecoder(PictureDecoder decoder);

// The most a picture file other than a BMP may take.
constexpr std::uintmax_t maxPictureFileBytes = std::uintmax_t(128) << 20;

} // namespace mirelo::owl

// Reads a picture file; a vector picture is drawn at vectorSize. Null with the reason when it
// cannot be had; nothing is partly read.
std::unique_ptr<TDib> ReadPictureFile(const char* name, SIZE vectorSize,
                                      mirelo::owl::PictureError& error);
