// Device-independent bitmaps to and from device bitmaps and DCs.
#include "DeviceContext.h"
#include "Gdi.h"

#include <algorithm>
#include <vector>

using namespace mirelo::gdi;

namespace {

void storeRgb(Surface& s, int x, int y, std::uint32_t rgb) {
    writePixel(s, x, y, pixelFor(toColorRef(rgb), s.isMono()));
}

std::vector<RGBQUAD> colourTable(const std::vector<PALETTEENTRY>& entries, std::size_t limit) {
    std::vector<RGBQUAD> table;
    for (std::size_t i = 0; i < entries.size() && i < limit; ++i)
        table.push_back({entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
    return table;
}

} // namespace

HBITMAP CreateDIBitmap(HDC hdc, const DibImage& dib, DWORD init, UINT usage) {
    // Colours are taken as RGB values; palette indexes are not offered.
    if (!liveDC(hdc) || dib.empty() || usage != DIB_RGB_COLORS) return nullptr;
    // A device bitmap in the screen's format, whatever the DC has selected.
    if (!IsMonochromeScreen() && (init & CBM_INIT))
        return static_cast<HBITMAP>(table::add(std::make_unique<Bitmap>(dib)));
    HBITMAP bitmap = IsMonochromeScreen() ? CreateBitmap(dib.width(), dib.height(), 1, 1, nullptr)
                                          : CreateBitmap(dib.width(), dib.height(), 1, 32, nullptr);
    if (!bitmap || !(init & CBM_INIT)) return bitmap;
    Surface& s = *SurfaceOf(bitmap);
    for (int y = 0; y < dib.height(); ++y)
        for (int x = 0; x < dib.width(); ++x)
            storeRgb(s, x, y, dib.pixelRgb(x, y));
    return bitmap;
}

int GetDIBits(HDC hdc, HBITMAP hbitmap, int bitCount, DibImage& dib) {
    DeviceContext* dc = liveDC(hdc);
    Bitmap* b = live<Bitmap>(hbitmap);
    if (!dc || !b) return 0;
    // Held while read, so that a bitmap made from a DIB has its pixels.
    struct Hold {
        Bitmap& b;
        explicit Hold(Bitmap& b) : b(b) { b.select(); }
        ~Hold() { b.deselect(); }
    } hold(*b);
    Surface* s = &b->surface;
    if (bitCount == 0) bitCount = s->isMono() ? 1 : 32;
    std::vector<std::uint32_t> rgb(std::size_t(s->width()) * s->height());
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x)
            rgb[std::size_t(y) * s->width() + x] = toPixel(colorAt(*s, x, y));
    std::vector<RGBQUAD> table;
    if (bitCount <= 8) {
        if (s->isMono() && bitCount == 1)
            table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        else if (!dc->palette()->isStock())
            table = colourTable(dc->palette()->entries, std::size_t(1) << bitCount);
        // The default palette leaves the choice to the DIB's own default colours.
    }
    DibImage out = DibImage::fromRgb32(rgb.data(), s->width(), s->height(), std::size_t(s->width()),
                                       bitCount, table);
    if (out.empty()) return 0;
    dib = std::move(out);
    return dib.height();
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const DibImage& dib, UINT usage) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc || dib.empty() || usage != DIB_RGB_COLORS || width <= 0 || height <= 0) return 0;
    Surface* s = dc->surface();
    if (!s) return 0;
    // Scan lines count from the bottom: the band [startScan, startScan + scanLines) is given.
    const std::int64_t bandLo = startScan;
    const std::int64_t bandHi =
        std::min<std::int64_t>(std::int64_t(startScan) + scanLines, dib.height());
    RECT touched{xDest, yDest, xDest, yDest};
    bool any = false;
    for (int j = 0; j < height; ++j) {
        // Destination row j shows DIB row (from the bottom) ySrc + height - 1 - j.
        const std::int64_t fromBottom = std::int64_t(ySrc) + height - 1 - j;
        if (fromBottom < bandLo || fromBottom >= bandHi) continue;
        const int dy = yDest + j;
        if (dy < 0 || dy >= s->height()) continue;
        const int sy = dib.height() - 1 - int(fromBottom);
        for (int i = 0; i < width; ++i) {
            const std::int64_t sx = std::int64_t(xSrc) + i;
            const int dx = xDest + i;
            if (sx < 0 || sx >= dib.width() || dx < 0 || dx >= s->width()) continue;
            storeRgb(*s, dx, dy, dib.pixelRgb(int(sx), sy));
            if (!any) touched = {dx, dy, dx + 1, dy + 1}, any = true;
            touched = {std::min<int>(touched.left, dx), std::min<int>(touched.top, dy),
                       std::max<int>(touched.right, dx + 1), std::max<int>(touched.bottom, dy + 1)};
        }
    }
    if (any) dc->damage(touched);
    return int(std::max<std::int64_t>(bandHi - bandLo, 0));
}
