// The face marks of the analog clock, made pixel by pixel from their definition: the hour mark's
// image and mask (32 x 32) and the minute mark (16 x 16), 256-colour DIBs.
#pragma once

#include "platform/gdi/Dib.h"

namespace mirelo::resources {

gdi::DibImage HourMarkImage(); // bitmap 1702
gdi::DibImage HourMarkMask();  // bitmap 1703
gdi::DibImage MinuteMark();    // bitmap 1704

} // namespace mirelo::resources
