// Row kernels of the blits: one generic kernel exact for every ternary code, and fast kernels
// for the codes the clock uses. Rows hold raster-operation pixel values (see Pixels.h); mask
// keeps colour results in 0x00RRGGBB. The source row never overlaps the destination row.
#pragma once

#include <cstdint>

namespace mirelo::gdi {

using BlitKernel = void (*)(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, int n,
                            std::uint32_t mask, std::uint8_t code);

// Evaluates the code's truth table for every pixel.
void genericKernel(std::uint32_t* d, const std::uint32_t* s, std::uint32_t p, int n,
                   std::uint32_t mask, std::uint8_t code);
// The fast kernel of a code, or the generic one.
BlitKernel kernelFor(std::uint8_t code);

} // namespace mirelo::gdi
