/*
 * Ties drawing handles to C++ objects, so that a handle is freed with its owner. Constructors
 * create the handle through a GDI call or a helper here and pass it to TGdiObject, whose
 * destructor deletes it if it is owned. A failed creation does not throw but leaves a null handle,
 * which callers detect with IsValid. TDib holds pixels instead of a handle and is the source for
 * palettes and device bitmaps.
 */
#include "GdiObjects.h"

#include "DC.h"

#include <vector>

TGdiObject::~TGdiObject() {
    if (autoDelete_ && handle_) DeleteObject(handle_);
}

TPen::TPen(COLORREF color, int width, int style) : TGdiObject(CreatePen(style, width, color)) {}

TBrush::TBrush(COLORREF color) : TGdiObject(CreateSolidBrush(color)) {}

TFont::TFont(const LOGFONT* logFont) : TGdiObject(CreateFontIndirect(logFont)) {}

namespace {

HPALETTE makePalette(const PALETTEENTRY* entries, int count) {
    // A count must fit the 16-bit palNumEntries. Zero entries are allowed, even with a null
    // pointer.
    if (count < 0 || count > 0xFFFF || (count > 0 && !entries)) return nullptr;
    // LOGPALETTE is a header followed by its entries.
    const std::size_t bytes =
        sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * std::size_t(count > 0 ? count - 1 : 0);
    // LOGPALETTE already contains one entry, hence count - 1 above. Units of max_align_t give
    // aligned storage, rounded up to whole units: 256 entries need 8 + 4 * 255 = 1028 bytes, which
    // is 65 units where a unit has 16 bytes.
    std::vector<std::max_align_t> storage((bytes + sizeof(std::max_align_t) - 1) /
                                          sizeof(std::max_align_t));
    auto* lp = new (storage.data()) LOGPALETTE;
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i)
        lp->palPalEntry[i] = entries[i];
    return CreatePalette(lp);
}

std::vector<PALETTEENTRY> entriesOf(const TDib& dib) {
    std::vector<PALETTEENTRY> entries;
    for (const RGBQUAD& q : dib.Image().colors())
        entries.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    return entries;
}

} // namespace

TPalette::TPalette(const PALETTEENTRY* entries, int count)
    : TGdiObject(makePalette(entries, count)) {}

// The temporary vector lives until the delegated constructor returns, so its data() stays valid
// while the entries are copied. Without a colour table the count is 0 and the pointer is not read.
TPalette::TPalette(const TDib& dib) : TPalette(entriesOf(dib).data(), dib.NumColors()) {}

int TPalette::GetNumEntries() const {
    WORD n = 0;
    // An invalid palette gives 0, the same as an empty one.
    return GetObject(n) ? n : 0;
}

UINT TPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(*this, start, count, entries);
}

bool TPalette::GetObject(WORD& numEntries) const {
    return ::GetObject(GetHandle(), sizeof numEntries, &numEntries) == sizeof numEntries;
}

namespace {
HBITMAP fromDib(const TDib& dib, const TPalette* palette) {
    HDC screen = GetDC(nullptr);
    HPALETTE old = nullptr;
    if (palette) {
        // Selected and realized before CreateDIBitmap, so the conversion runs with this palette in
        // the DC. The old one goes back before the DC is released.
        old = SelectPalette(screen, *palette, FALSE);
        RealizePalette(screen);
    }
    HBITMAP bitmap = CreateDIBitmap(screen, dib.Image());
    if (old) SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
} // namespace

TBitmap::TBitmap(const TDib& dib, const TPalette* palette) : TGdiObject(fromDib(dib, palette)) {}

TBitmap::TBitmap(HINSTANCE instance, LPCSTR name) : TGdiObject(LoadBitmap(instance, name)) {}

std::unique_ptr<TBitmap> TBitmap::Compatible(const TDC& dc, int width, int height) {
    // The returned pointer is never null; if the bitmap could not be created, IsValid is false and
    // Width and Height give 0.
    return std::make_unique<TBitmap>(CreateCompatibleBitmap(dc, width, height), true);
}

int TBitmap::Width() const {
    const auto* s = mirelo::gdi::SurfaceOf(static_cast<HBITMAP>(*this));
    return s ? s->width() : 0;
}
int TBitmap::Height() const {
    const auto* s = mirelo::gdi::SurfaceOf(static_cast<HBITMAP>(*this));
    return s ? s->height() : 0;
}

std::unique_ptr<TDib> TDib::FromFile(const char* name, mirelo::gdi::BmpError* error) {
    auto result = mirelo::gdi::readBmpFile(name ? name : "");
    // Written on success as well, so the caller need not initialise it.
    if (error) *error = result.error;
    if (!result.image) return nullptr;
    return std::make_unique<TDib>(std::move(*result.image));
}

std::unique_ptr<TDib> TDib::FromResource(HINSTANCE, LPCSTR name) {
    auto image = mirelo::gdi::FindBitmapResource(name);
    if (!image) return nullptr;
    return std::make_unique<TDib>(std::move(*image));
}

TIcon::TIcon(HINSTANCE instance, LPCSTR name) : handle_(LoadIcon(instance, name)) {}

// TIcon stands apart from TGdiObject because an icon is freed with DestroyIcon, not DeleteObject.
TIcon::~TIcon() {
    if (handle_) DestroyIcon(handle_);
}
