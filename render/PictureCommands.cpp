// The picture commands: Open, No File, Paste and the Paste item's state.
#include "app/ClockWindow.h"
#include "platform/kernel/Utf8.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/Clipboard.h"
#include "platform/owl/DC.h"
#include "platform/owl/FileDialog.h"
#include "platform/owl/GdiObjects.h"
#include "platform/owl/MessageBox.h"

#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

// Every picture the clock reads first, then the bitmaps alone, then anything.
constexpr const char* kPictureFilter = "Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.svg)|"
                                       "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.webp;*.svg|"
                                       "Bitmap Files (*.BMP)|*.bmp|"
                                       "All Files (*.*)|*|";

bool fitsPictureSize(int width, int height) {
    return width > 0 && height > 0 && width <= LargestPictureSide && height <= LargestPictureSide;
}

std::unique_ptr<TPalette> copyOf(HPALETTE source) {
    WORD count = 0;
    if (!source || GetObject(source, sizeof count, &count) != sizeof count) return nullptr;
    std::vector<PALETTEENTRY> entries(count);
    GetPaletteEntries(source, 0, count, entries.data());
    auto copy = std::make_unique<TPalette>(entries.data(), int(count));
    return copy->IsValid() ? std::move(copy) : nullptr;
}

// A new bitmap of the same size, format and pixels.
std::unique_ptr<TBitmap> copyOf(HBITMAP source) {
    const TBitmap from(source, false);
    const mirelo::gdi::Surface* pixels = mirelo::gdi::SurfaceOf(source);
    if (!pixels) return nullptr;
    const int width = from.Width(), height = from.Height();
    auto copy = std::make_unique<TBitmap>(
        CreateBitmap(width, height, 1, pixels->isMono() ? 1 : 32, nullptr), true);
    if (!copy->IsValid()) return nullptr;
    TScreenDC screen;
    TMemoryDC src(screen), dst(screen);
    src.SelectObject(from);
    dst.SelectObject(*copy);
    dst.BitBlt(0, 0, width, height, src, 0, 0, SRCCOPY);
    return copy;
}

// The metafile played over white into a new bitmap of the size: monochrome for a palette of
// fewer than 3 colours, else like the screen.
std::unique_ptr<TBitmap> played(const METAFILEPICT& pict, const TPalette& palette, SIZE size) {
    TScreenDC screen;
    auto bitmap =
        palette.GetNumEntries() < 3
            ? std::make_unique<TBitmap>(CreateBitmap(size.cx, size.cy, 1, 1, nullptr), true)
            : TBitmap::Compatible(screen, size.cx, size.cy);
    if (!bitmap->IsValid()) return nullptr;
    TMemoryDC dc(screen);
    dc.SelectObject(*bitmap);
    dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
    dc.SelectObject(palette);
    dc.RealizePalette();
    if (!TMetaFilePict(pict).PlayOnto(dc, size)) return nullptr;
    return bitmap;
}

// The bitmap as a DIB, at the bits per pixel the palette's colours need, or at the bitmap's
// own without a palette.
std::unique_ptr<TDib> dibOf(const TBitmap& bitmap, const TPalette* palette) {
    TScreenDC screen;
    int bitCount = 0;
    if (const int colours = palette ? palette->GetNumEntries() : 0; colours > 0) {
        screen.SelectObject(*palette);
        bitCount = colours <= 2 ? 1 : colours <= 16 ? 4 : colours <= 256 ? 8 : 24;
    }
    mirelo::gdi::DibImage image;
    if (GetDIBits(screen, bitmap, bitCount, image) == 0) return nullptr;
    return std::make_unique<TDib>(std::move(image));
}

// The three forms of a pasted picture, all made before any replaces the clock's own.
struct PastedPicture {
    std::unique_ptr<TBitmap> picture;
    std::unique_ptr<TDib> dib;
    std::unique_ptr<TPalette> palette;
};

// Takes the picture from the open clipboard; nothing when a form it offers cannot be had.
std::optional<PastedPicture> takePicture(SIZE client) {
    PastedPicture p;
    if (IsClipboardFormatAvailable(CF_PALETTE)) {
        p.palette = copyOf(static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
        if (!p.palette) return std::nullopt;
    }
    if (IsClipboardFormatAvailable(CF_BITMAP)) {
        const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        const TBitmap offered(bitmap, false);
        if (!bitmap || !fitsPictureSize(offered.Width(), offered.Height())) return std::nullopt;
        p.picture = copyOf(bitmap);
    } else if (IsClipboardFormatAvailable(CF_DIB)) {
        const auto* image = static_cast<const mirelo::gdi::DibImage*>(GetClipboardData(CF_DIB));
        if (!image || !fitsPictureSize(image->width(), image->height())) return std::nullopt;
        p.dib = std::make_unique<TDib>(*image);
        if (p.palette) {
            p.picture = std::make_unique<TBitmap>(*p.dib, p.palette.get());
        } else {
            const TPalette colours(*p.dib);
            p.picture = std::make_unique<TBitmap>(*p.dib, &colours);
        }
    } else if (IsClipboardFormatAvailable(CF_METAFILEPICT)) {
        const auto* pict = static_cast<const METAFILEPICT*>(GetClipboardData(CF_METAFILEPICT));
        if (!pict) return std::nullopt;
        // A copy of the stock palette, so that ours can be freed like any other.
        if (!p.palette) p.palette = copyOf(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
        if (!p.palette) return std::nullopt;
        p.picture = played(*pict, *p.palette, client);
    } else {
        return std::nullopt;
    }
    if (!p.picture || !p.picture->IsValid()) return std::nullopt;
    if (!p.dib) p.dib = dibOf(*p.picture, p.palette.get());
    if (!p.dib) return std::nullopt;
    if (!p.palette) p.palette = std::make_unique<TPalette>(*p.dib);
    return p;
}

} // namespace

void TClockWindow::OpenPicture() {
    static std::unique_ptr<TOpenSaveDialog::TData> data;
    if (!data)
        data = std::make_unique<TOpenSaveDialog::TData>(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST |
                                                            OFN_NOREADONLYRETURN,
                                                        kPictureFilter, nullptr, "", "BMP");
    if (TFileOpenDialog(this, *data).Execute() != IDOK) return;

    const std::string& path = data->FileName;
    char title[FileTitleSize] = {};
    if (const short r = GetFileTitle(path.c_str(), title, sizeof title); r > 0) {
        // Longer than the field: cut on a whole character, as the settings file keeps it.
        mirelo::kernel::CopyText(title, sizeof title, path.c_str() + path.rfind('/') + 1);
    }
    // The full path finds the file even when its title had to be cut.
    const bool pathFits = path.size() < sizeof filePath;
    // A picture that cannot be had leaves the names as they were, so that the next start shows
    // the picture still on the screen.
    if (!LoadPictureFile(pathFits ? path.c_str() : title)) return;
    std::memcpy(fileTitle, title, sizeof fileTitle);
    if (pathFits)
        std::memcpy(filePath, path.c_str(), path.size() + 1);
    else
        filePath[0] = '\0';
}

void TClockWindow::ClearPicture() {
    picture.reset();
    fileTitle[0] = '\0';
    filePath[0] = '\0';
    Invalidate(true);
}

void TClockWindow::PastePicture() {
    if (!OpenClipboard(GetHandle())) return;
    const RECT client = GetClientRect();
    std::optional<PastedPicture> pasted = takePicture({client.right, client.bottom});
    if (!pasted) {
        CloseClipboard();
        return;
    }

    ReplacePicturePalette(std::move(pasted->palette));
    picture = std::move(pasted->picture);
    pictureDib = std::move(pasted->dib);
    paletteEntries = std::int16_t(picturePalette->GetNumEntries());
    pictureWidth = std::int16_t(pictureDib->Width());
    pictureHeight = std::int16_t(pictureDib->Height());
    ResetFrame(pictureWidth, pictureHeight);
    RealizePictureColors();
    ComposeFrame();
    maxBmp = 0;
    FitWindowToPicture();
    CloseClipboard();
    // The clipboard's copies and the old picture were freed just now: their pages go back to
    // the system instead of staying with the heap.
    malloc_trim(0);
}

void TClockWindow::CanPastePicture(TCommandEnabler& ce) {
    bool offered = false;
    if (OpenClipboard(GetHandle())) {
        offered = IsClipboardFormatAvailable(CF_METAFILEPICT) ||
                  IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP);
        CloseClipboard();
    }
    ce.Enable(offered);
}
