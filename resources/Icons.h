// The program's icons, drawn from shapes in a 32 x 32 model space: the program's own icon
// "AMAIN", the backgrounds of the minimised clock "background" (analog) and "background2"
// (digital), and "dragicon".
#pragma once

#include "platform/gdi/Dib.h"
#include "resources/Canvas.h"

#include <span>

namespace mirelo::resources {

constexpr int IconSize = 32;

struct IconArt {
    const char* name;
    void (*paint)(Canvas&);
};
std::span<const IconArt> ProgramIcons();

// The program's icon at any size, for the desktop.
void PaintProgramIcon(Canvas& canvas);

// An icon as the engine takes it: the image XOR-ed over the destination (black wherever the
// icon is transparent) and the 1-bit AND mask (white keeps the destination).
struct IconImages {
    gdi::DibImage image;
    gdi::DibImage mask;
};
IconImages RasterizeIcon(const IconArt& art);

} // namespace mirelo::resources
