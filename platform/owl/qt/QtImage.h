// Pictures as Qt reads them, made into DIBs for the clock: the clipboard's and File > Open's.
#pragma once

#include "platform/gdi/Dib.h"
#include "platform/owl/PictureFile.h"

#include <QByteArray>
#include <QImage>

namespace mirelo::owl {

// The image as a DIB: paletted images keep their table (a pixmap only when it is black and
// white, as a monochrome bitmap is), everything else becomes 24 bits a pixel, its transparent
// parts over white. Empty when it cannot be converted or is beyond the DIB limit.
gdi::DibImage ToDib(QImage image, bool pixmap);

// A raster image file's bytes decoded, refused from the size its header declares before
// anything is decoded. SVG is not read here: it is read apart (SvgPicture). Empty with the
// reason when it cannot be had.
gdi::DibImage DecodeImage(const QByteArray& bytes, PictureError* error = nullptr);

// A picture file's bytes: a raster image, or an SVG read apart within its limits.
DecodedPicture DecodePicture(const QByteArray& bytes, int& modalDepth);
// DecodePicture as the picture file reader's decoder.
PictureDecoder QtPictureDecoder(int& modalDepth);

} // namespace mirelo::owl
