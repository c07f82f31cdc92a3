// Writing DIBs as BMP files, the form the engine's resource registry holds them in.
#pragma once

#include "platform/gdi/Dib.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mirelo::resources {

// The 14-byte file header followed by the packed DIB.
std::vector<std::uint8_t> EncodeBmp(const gdi::DibImage& dib);

// Up to maxColours colours for an 8-bit table that keeps pure black exact (an icon's
// transparent pixels must XOR as 0) and merges the rest by ever coarser buckets until they fit.
std::vector<RGBQUAD> AdaptivePalette(std::span<const std::uint32_t> rgb, int maxColours = 256);

} // namespace mirelo::resources
