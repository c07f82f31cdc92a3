// The program's bitmaps and icons, handed to the drawing engine's resource registry so that
// LoadBitmap, LoadIcon and TDib find them by the names the program uses.
#pragma once

#include "platform/gdi/Resources.h"

#include <cstdint>
#include <span>
#include <vector>

// Registers every bitmap and icon of the program; the program entry and the test fixtures call
// it once before anything loads a resource. Calling it again (after ClearResources) is safe.
void RegisterProgramResources();

namespace mirelo::resources {

// The BMP files behind the registration, made on first use and kept for the program's life.
struct ProgramResourceSet {
    std::vector<gdi::BitmapResource> bitmaps;
    std::vector<gdi::IconResource> icons;
};
const ProgramResourceSet& ProgramResources();

} // namespace mirelo::resources
