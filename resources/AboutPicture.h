// The program picture of the About box (bitmap 1701): an alarm clock, 97 x 111 pixels,
// 8 bits per pixel with its own colour table, not compressed.
#pragma once

#include "platform/gdi/Dib.h"

namespace mirelo::resources {

constexpr int AboutPictureWidth = 97;
constexpr int AboutPictureHeight = 111;

gdi::DibImage AboutPicture();

} // namespace mirelo::resources
