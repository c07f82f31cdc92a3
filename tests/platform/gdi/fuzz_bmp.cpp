// libFuzzer target for the BMP reader. Besides not crashing, whatever it accepts must convert,
// and its packed-DIB form must read back as the same image.
#include "platform/gdi/Bmp.h"

#include <cstdlib>

using namespace mirelo::gdi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    decodePackedDib(bytes);
    BmpResult r = decodeBmp(bytes);
    if (!r) {
        if (r.error == BmpError::None) std::abort();
        return 0;
    }
    const DibImage& dib = *r.image;
    if (dib.empty() || dib.bits().size() != dib.stride() * std::size_t(dib.height())) std::abort();
    if (dib.bitCount() <= 8 && (dib.colorsUsed() < 1 || dib.colorsUsed() > 1 << dib.bitCount()))
        std::abort();
    // Keep runs quick: tiny files may still describe large (RLE) pictures.
    if (std::size_t(dib.width()) * std::size_t(dib.height()) > (1u << 20)) return 0;
    std::vector<std::uint32_t> pixels = dib.toRgb32();
    if (pixels[0] != dib.pixelRgb(0, 0)) std::abort();
    BmpResult again = decodePackedDib(dib.toPackedDib());
    if (!again || !(*again.image == dib)) std::abort();
    DibImage back = DibImage::fromRgb32(pixels.data(), dib.width(), dib.height(),
                                        std::size_t(dib.width()), dib.bitCount(), dib.colors());
    if (back.empty()) std::abort();
    return 0;
}
