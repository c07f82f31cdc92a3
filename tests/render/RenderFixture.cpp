/*
 * Builds the surfaces, pictures and BMP bytes that the drawing tests work on, and puts shared
 * platform state back between tests. A picture starts as 0x00RRGGBB words, becomes a DIB in
 * MakeDib and a file image in BmpFileBytes, which is then registered as a resource or written to
 * disk. The resource registry and the record of message boxes outlive a test, so SetUp and
 * TearDown clear what would leak into the next one.
 */
#include "RenderFixture.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Resources.h"
#include "platform/owl/MessageBox.h"
#include "render/Face.h"

#include <algorithm>
#include <fstream>

namespace {

// Lowest byte first on any host: 40 in 4 bytes gives 28 00 00 00 in hex. The buffer must already
// reach at + bytes, as nothing here grows it.
void putLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

} // namespace

Canvas::Canvas(const TDC& compatible, int w, int h, COLORREF fill)
    : dc(std::make_unique<TMemoryDC>(compatible)), width(w), height(h) {
    // The bitmap goes in before the fill, because drawing lands on whatever bitmap the DC holds at
    // that moment.
    dc->SelectObject(TBitmap::Compatible(compatible, w, h));
    const TBrush brush(fill);
    dc->FillRect(RECT{0, 0, w, h}, brush);
}

std::vector<COLORREF> Canvas::Pixels() const {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(At(x, y));
    return pixels;
}

mirelo::gdi::DibImage MakeDib(int width, int height, int bitCount,
                              const std::vector<std::uint32_t>& rgb,
                              const std::vector<RGBQUAD>& colours) {
    return mirelo::gdi::DibImage::fromRgb32(rgb.data(), width, height, std::size_t(width), bitCount,
                                            colours);
}

std::vector<std::uint8_t> BmpFileBytes(const mirelo::gdi::DibImage& dib, int headerSize) {
    std::vector<std::uint8_t> packed = dib.toPackedDib();
    // A longer header: the 40 bytes of the short one, then masks and colour space left zero
    // but for the colour space type "sRGB".
    if (headerSize > 40) {
        packed.insert(packed.begin() + 40, std::size_t(headerSize - 40), 0);
        // A header begins with its own length, so the padding above must be matched here, or a
        // reader would look for the colour table too early.
        putLe(packed, 0, std::uint32_t(headerSize), 4);
        putLe(packed, 56, 0x73524742, 4);
    }
    const std::size_t tableBytes = std::size_t(dib.colorsUsed()) * 4 +
                                   (dib.compression() == BI_BITFIELDS && headerSize == 40 ? 12 : 0);
    std::vector<std::uint8_t> file(14 + packed.size(), 0);
    file[0] = 'B', file[1] = 'M';
    putLe(file, 2, std::uint32_t(file.size()), 4);
    // Where the pixels start: with 256 colours and the short header, 14 + 40 + 1024 = 1078.
    putLe(file, 10, std::uint32_t(14 + headerSize + tableBytes), 4);
    std::copy(packed.begin(), packed.end(), file.begin() + 14);
    return file;
}

void RenderFixture::SetUp() {
    ClockFixture::SetUp();
    mirelo::owl::ClearShownMessageBoxes();
}

void RenderFixture::TearDown() {
    ClockFixture::TearDown();
    mirelo::gdi::SetSimulatedMonochromeScreen(false);
    mirelo::gdi::ClearResources();
    mirelo::owl::ClearShownMessageBoxes();
}

void RenderFixture::RegisterTestMarks() {
    auto square = [](int side, std::uint32_t inside, std::uint32_t outside) {
        std::vector<std::uint32_t> rgb(std::size_t(side * side), outside);
        // For a side of 32 this covers 8 to 23 in both directions.
        for (int y = side / 4; y < side * 3 / 4; ++y)
            for (int x = side / 4; x < side * 3 / 4; ++x)
                rgb[std::size_t(y * side + x)] = inside;
        return MakeDib(side, side, 8, rgb);
    };
    // Red is in the high byte here and in the low byte of a COLORREF; these two colours read the
    // same either way.
    const std::uint32_t diamond = 0xFF00FF, minute = 0x00CC00; // kDiamondColour, kMinuteColour
    markFiles_ = {
        BmpFileBytes(square(32, diamond, 0x000000)),
        BmpFileBytes(square(32, 0x000000, 0xFFFFFF)),
        BmpFileBytes(square(16, minute, minute)),
    };
    const mirelo::gdi::BitmapResource marks[] = {
        {{HourMarkImageId, nullptr}, markFiles_[0]},
        {{HourMarkMaskId, nullptr}, markFiles_[1]},
        {{MinuteMarkId, nullptr}, markFiles_[2]},
    };
    mirelo::gdi::RegisterBitmapResources(marks);
}

std::string RenderFixture::WriteBmp(const std::string& name,
                                    const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}
