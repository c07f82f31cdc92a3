/*
 * Serves clipboard data from a source that is opened on demand and turned into GDI objects one
 * format at a time. OpenClipboard takes the source from the installed opener, or wraps the content
 * a test stored. GetClipboardData then converts a format at its first request and keeps the result
 * in the shared state, so later requests get the same object until CloseClipboard frees it.
 * TMetaFilePict works apart from that state: it plays a metafile over the pixels of the bitmap
 * selected in a DC.
 */
#include "Clipboard.h"

#include "DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

#include <cstdlib>

namespace mirelo::owl {

namespace {

// The null platform's clipboard: what the test put there.
class ContentSource : public ClipboardSource {
  public:
    // Keeps a reference to the content in the static state, which outlives the source.
    explicit ContentSource(const ClipboardContent& content) : content_(content) {}

    bool offers(UINT format) override {
        switch (format) {
        case CF_BITMAP:
            return content_.bitmap.has_value();
        case CF_DIB:
            return content_.dib.has_value();
        case CF_PALETTE:
            return content_.palette.has_value();
        case CF_METAFILEPICT:
            return content_.metafile != nullptr;
        default:
            return false;
        }
    }
    gdi::DibImage image(UINT format) override {
        const auto& image = format == CF_BITMAP ? content_.bitmap : content_.dib;
        // A format without content gives an empty image, the same answer as one that cannot be
        // converted.
        return image.value_or(gdi::DibImage{});
    }
    std::vector<PALETTEENTRY> palette() override {
        return content_.palette.value_or(std::vector<PALETTEENTRY>{});
    }
    METAFILEPICT metafile() override {
        // hMF is a bare pointer; the content's shared_ptr keeps the picture alive.
        return {content_.mapMode, content_.extent.cx, content_.extent.cy, content_.metafile.get()};
    }

  private:
    const ClipboardContent& content_;
};

// While open: the source, and each format's object once asked for, freed at the close.
struct ClipboardState {
    ClipboardOpener opener;
    ClipboardContent content;
    bool open = false;
    std::unique_ptr<ClipboardSource> source;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    // Held by value here because GetClipboardData hands out the address of the stored image; the
    // same goes for metafile.
    std::optional<gdi::DibImage> dib;
    std::optional<METAFILEPICT> metafile;
};

ClipboardState& state() {
    static ClipboardState s;
    return s;
}

std::unique_ptr<ClipboardSource> openSource() {
    ClipboardState& s = state();
    // The opener may return null, which the callers take as a clipboard that could not be opened.
    if (s.opener) return s.opener();
    return std::make_unique<ContentSource>(s.content);
}

// A device bitmap with the image's pixels: monochrome for a 1-bit image, else colour.
HBITMAP bitmapFrom(const gdi::DibImage& image) {
    if (image.empty()) return nullptr;
    const bool mono = image.bitCount() == 1;
    HBITMAP bitmap = CreateBitmap(image.width(), image.height(), 1, mono ? 1 : 32, nullptr);
    if (!bitmap) return nullptr;
    if (!mono) {
        // Colour pixels are written straight into the bitmap's surface, with no DC needed.
        gdi::Surface& s = *gdi::SurfaceOf(bitmap);
        image.toRgb32(s.row(0), std::size_t(s.stride()));
        return bitmap;
    }
    // A 1-bit image is drawn through a DC instead, which leaves the conversion to the bitmap's
    // format to SetDIBitsToDevice.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(dc, bitmap);
    SetDIBitsToDevice(dc, 0, 0, image.width(), image.height(), 0, 0, 0, UINT(image.height()),
                      image);
    // Puts the old bitmap back before the DC goes, so the returned one is not left selected in it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

HPALETTE paletteFrom(const std::vector<PALETTEENTRY>& entries) {
    // palNumEntries is a WORD, hence the upper bound. The empty test also keeps size() - 1 below
    // from wrapping round.
    if (entries.empty() || entries.size() > 0xFFFF) return nullptr;
    // LOGPALETTE already has room for one entry, so 256 entries need space for 255 more behind it.
    std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) +
                                      sizeof(PALETTEENTRY) * (entries.size() - 1));
    auto* lp = new (storage.data()) LOGPALETTE;
    lp->palNumEntries = WORD(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        lp->palPalEntry[i] = entries[i];
    return CreatePalette(lp);
}

} // namespace

void SetClipboardOpener(ClipboardOpener opener) {
    state().opener = std::move(opener);
}

void SetClipboardContent(ClipboardContent content) {
    state().content = std::move(content);
}

bool ClipboardIsOpen() {
    return state().open;
}

} // namespace mirelo::owl

using namespace mirelo::owl;

BOOL OpenClipboard(HWND) {
    ClipboardState& s = state();
    if (s.open) return FALSE;
    s.source = openSource();
    // When no source comes back the state stays closed, and a later call can try again.
    s.open = s.source != nullptr;
    return s.open ? TRUE : FALSE;
}

BOOL CloseClipboard() {
    ClipboardState& s = state();
    if (!s.open) return FALSE;
    // Handles and pointers given out by GetClipboardData end here. The metafile record goes before
    // the source, since its picture may belong to the source.
    if (s.bitmap) DeleteObject(s.bitmap);
    if (s.palette) DeleteObject(s.palette);
    s.bitmap = nullptr, s.palette = nullptr;
    s.dib.reset();
    s.metafile.reset();
    s.source.reset();
    s.open = false;
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& s = state();
    if (s.open) return s.source->offers(format) ? TRUE : FALSE;
    // While closed, a temporary source answers and is dropped; the shared state does not change,
    // so no CloseClipboard is due.
    const std::unique_ptr<ClipboardSource> source = openSource();
    return source && source->offers(format) ? TRUE : FALSE;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& s = state();
    if (!s.open || !s.source->offers(format)) return nullptr;
    switch (format) {
    case CF_BITMAP:
        // A failed conversion leaves the handle null, so the next request tries again.
        if (!s.bitmap) s.bitmap = bitmapFrom(s.source->image(CF_BITMAP));
        return s.bitmap;
    case CF_PALETTE:
        if (!s.palette) s.palette = paletteFrom(s.source->palette());
        return s.palette;
    case CF_DIB:
        if (!s.dib) {
            mirelo::gdi::DibImage image = s.source->image(CF_DIB);
            if (image.empty()) return nullptr;
            s.dib = std::move(image);
        }
        return &*s.dib;
    case CF_METAFILEPICT:
        if (!s.metafile) s.metafile = s.source->metafile();
        // The record is kept even when its picture could not be read, but the caller then gets
        // null.
        return s.metafile->hMF ? &*s.metafile : nullptr;
    default:
        return nullptr;
    }
}

RECT TMetaFilePict::PlayRect(SIZE size) const {
    // Extents can be negative, so their sizes are used. long long keeps the products below from
    // overflowing int.
    const long long xExt = std::llabs(pict_.xExt), yExt = std::llabs(pict_.yExt);
    if (pict_.mm != MM_ISOTROPIC || xExt == 0 || yExt == 0) return {0, 0, size.cx, size.cy};
    // The side that runs out first sets the scale; the other is truncated to keep proportions.
    int width = size.cx, height = size.cy;
    // Compares proportions without dividing. Extents 2000 x 1000 in a 100 x 100 bitmap: 100000 <=
    // 200000, so the width is full, the height 50, and the result {0, 25, 100, 75}.
    if (size.cx * yExt <= size.cy * xExt)
        height = int(size.cx * yExt / xExt);
    else
        width = int(size.cy * xExt / yExt);
    const int left = (size.cx - width) / 2, top = (size.cy - height) / 2;
    return {left, top, left + width, top + height};
}

bool TMetaFilePict::PlayOnto(TDC& dc, SIZE size) const {
    if (!pict_.hMF || size.cx <= 0 || size.cy <= 0) return false;
    const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    // The player paints over colour pixels: a monochrome bitmap takes the result as it stores
    // any colour.
    mirelo::gdi::DibImage before;
    // The picture is played over a copy of the bitmap's pixels and written back at the end, so a
    // failed play leaves the bitmap as it was.
    if (!bitmap || !GetDIBits(dc, bitmap, 32, before)) return false;
    const int width = before.width(), height = before.height();
    std::vector<std::uint32_t> pixels = before.toRgb32();
    if (!pict_.hMF->play(pixels.data(), width, height, width, PlayRect(size))) return false;
    const auto after =
        mirelo::gdi::DibImage::fromRgb32(pixels.data(), width, height, std::size_t(width), 32);
    return SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, UINT(height), after) != 0;
}
