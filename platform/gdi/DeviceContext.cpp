/*
 * Implements device contexts and the calls that create them, select objects into them and read or
 * change their drawing state. A DC is added to the handle table, and the public calls that take
 * one pass it through liveDC before touching it, so a stale or foreign handle ends in a failure
 * value. Selection runs from SelectObject through the matching select overload to swapIn, which
 * keeps the select and deselect calls on objects paired; the destructor releases what is still
 * held. Where drawing lands depends on the kind: a memory DC uses its bitmap's surface, a window
 * DC a borrowed one, a screen DC none.
 */
#include "DeviceContext.h"

#include "Gdi.h"
#include "platform/kernel/Verify.h"

#include <algorithm>
#include <cstring>

namespace mirelo::gdi {

namespace {
// The one screen the engine pretends to drive: true colour unless a test simulates a
// monochrome one.
bool& monoScreen() {
    static bool mono = false;
    return mono;
}
constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
} // namespace

// The flag is read afresh on each query and not copied into a DC, so a change reaches screen DCs
// that already exist. Bitmaps keep the format they were made with.
void SetSimulatedMonochromeScreen(bool mono) {
    monoScreen() = mono;
}
bool IsMonochromeScreen() {
    return monoScreen();
}

// Each slot starts null, so these first selections have nothing to deselect. From here on pen,
// brush, font and palette are replaced but never emptied, which is why the destructor uses them
// without a null test.
DeviceContext::DeviceContext(Kind kind, Surface* window) : kind_(kind), window_(window) {
    select(stockPen(BLACK_PEN));
    select(stockBrush(WHITE_BRUSH));
    select(stockFont(SYSTEM_FONT));
    select(stockPalette());
    // Window and screen DCs keep a null bitmap_, and select(Bitmap*) refuses them.
    if (kind == Kind::Memory) select(stockBitmap());
}

DeviceContext::~DeviceContext() {
    pen_->deselect();
    brush_->deselect();
    font_->deselect();
    palette_->deselect();
    if (bitmap_) {
        bitmap_->deselect();
        // Without this the bitmap would keep pointing at a destroyed DC and be refused by every
        // other one. A stock bitmap never has selectedIn set, so the test leaves it alone.
        if (bitmap_->selectedIn == this) bitmap_->selectedIn = nullptr;
    }
}

Surface* DeviceContext::surface() const {
    switch (kind_) {
    case Kind::Memory:
        MIRELO_VERIFY(bitmap_); // a memory DC always holds a bitmap, its own 1 x 1 one at least
        return &bitmap_->surface;
    case Kind::Window:
        return window_;
    case Kind::Screen:
        return nullptr;
    }
    return nullptr;
}

// A screen DC has no surface to ask, so the simulated screen setting decides its format.
bool DeviceContext::isMono() const {
    const Surface* s = surface();
    return s ? s->isMono() : IsMonochromeScreen();
}

RECT DeviceContext::clip(const RECT& r) const {
    const Surface* s = surface();
    if (!s) return {};
    // On a 100 x 80 surface, (-5, 10, 50, 200) becomes (0, 10, 50, 80). A rectangle wholly
    // outside, or with its edges reversed, ends with left >= right or top >= bottom and comes back
    // as all zeros.
    RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s->width()),
           std::min(r.bottom, s->height())};
    if (c.left >= c.right || c.top >= c.bottom) return {};
    return c;
}

// The rectangle is handed on unclipped; without a surface the call does nothing.
void DeviceContext::damage(const RECT& r) const {
    if (Surface* s = surface()) s->addDamage(r);
}

namespace {
template <class T> T* swapIn(T*& slot, T* object) {
    T* old = slot;
    // The new object is selected before the old one is released, so choosing the object already in
    // the slot never leaves it unselected in between.
    object->select();
    if (old) old->deselect();
    slot = object;
    return old;
}
} // namespace

Pen* DeviceContext::select(Pen* pen) {
    return swapIn(pen_, pen);
}
Brush* DeviceContext::select(Brush* brush) {
    return swapIn(brush_, brush);
}
LogicalFont* DeviceContext::select(LogicalFont* font) {
    return swapIn(font_, font);
}
Palette* DeviceContext::select(Palette* palette) {
    return swapIn(palette_, palette);
}

Bitmap* DeviceContext::select(Bitmap* bitmap) {
    // The shared default bitmap aside, a bitmap lives in one DC at a time.
    if (kind_ != Kind::Memory) return nullptr;
    // Refusal comes before any change, so the DC keeps its present bitmap. Selecting the bitmap
    // this DC already holds is allowed.
    if (!bitmap->isStock() && bitmap->selectedIn && bitmap->selectedIn != this) return nullptr;
    // Cleared before the new owner is set below: when old and new are the same bitmap, the reverse
    // order would wipe out the mark just made.
    if (bitmap_ && bitmap_->selectedIn == this) bitmap_->selectedIn = nullptr;
    Bitmap* old = swapIn(bitmap_, bitmap);
    if (!bitmap->isStock()) bitmap->selectedIn = this;
    return old;
}

// The handle is itself the pointer to the DC, so it must be found in the table before anything
// dereferences it.
DeviceContext* liveDC(HDC hdc) {
    stockBitmap(); // the stock objects exist before any DC selects them
    return table::isLive(hdc) ? hdc : nullptr;
}

// The DC stores the surface's address without owning it, so the surface must outlive the DC.
HDC CreateSurfaceDC(Surface& surface) {
    return table::add(std::make_unique<DeviceContext>(DeviceContext::Kind::Window, &surface));
}

// Null means either a dead handle or a screen DC, which has no surface.
Surface* SurfaceOf(HDC hdc) {
    DeviceContext* dc = liveDC(hdc);
    return dc ? dc->surface() : nullptr;
}

Surface* SurfaceOf(HBITMAP bitmap) {
    Bitmap* b = live<Bitmap>(bitmap);
    return b ? &b->surface : nullptr;
}

} // namespace mirelo::gdi

using namespace mirelo::gdi;

// A null handle is accepted, while a non-null one must be live. Nothing is copied from the given
// DC: the new one starts with the default state and the stock bitmap.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !liveDC(hdc)) return nullptr;
    return table::add(std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, nullptr));
}

HDC GetDC(std::nullptr_t) {
    // Called for its side effect of creating the stock objects; the result is not used.
    liveDC(nullptr);
    return table::add(std::make_unique<DeviceContext>(DeviceContext::Kind::Screen, nullptr));
}

// GetDC makes a new DC each time, so releasing one means deleting it. The result is 1 for a live
// handle and 0 otherwise.
int ReleaseDC(std::nullptr_t, HDC hdc) {
    return DeleteDC(hdc);
}

BOOL DeleteDC(HDC hdc) {
    if (!liveDC(hdc)) return FALSE;
    table::remove(hdc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!liveDC(hdc)) return 0;
    // Every DC reports the screen's capabilities: a memory DC prepares pictures for the screen.
    const bool mono = IsMonochromeScreen();
    switch (index) {
    case HORZRES:
        return screenWidth;
    case VERTRES:
        return screenHeight;
    case BITSPIXEL:
        return mono ? 1 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // True colour: more colours than any 16-bit count holds; kept in 16 bits for callers
        // that store it there.
        return mono ? 2 : 0x7FFF;
    case RASTERCAPS:
        // RC_PALETTE is not among the flags, in keeping with the palette size of 0 reported below.
        return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return 0;
    case NUMRESERVED:
        return 20;
    default:
        return 0;
    }
}

COLORREF GetSysColor(int index) {
    // The default colour scheme, by COLOR_ index.
    static const COLORREF colours[] = {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128),   // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(255, 255, 255), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    };
    // The position in the table is the COLOR_ index, so entries must stay in order; 0 to 20 are
    // valid. Any other index gives 0, which is also the value of black.
    if (index < 0 || index >= int(std::size(colours))) return 0;
    return colours[index];
}

namespace {
// Zero sizes pass here because fitsDibLimit would refuse them and CreateCompatibleBitmap gives
// them a meaning. Negative values must be stopped first, since they would turn into huge unsigned
// numbers. The limit counts 32 bits a pixel even for monochrome: 8192 x 8192 just fits, 8193 x
// 8192 does not.
bool fitsSurface(int width, int height) {
    return width >= 0 && height >= 0 && (width == 0 || height == 0 || fitsDibLimit(width, height));
}
} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc || !fitsSurface(width, height)) return nullptr;
    // An empty size gives a 1 x 1 monochrome bitmap.
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(
            table::add(std::make_unique<Bitmap>(1, 1, Surface::Format::Mono1)));
    // A memory DC makes bitmaps like the one selected in it; other DCs like the screen.
    const bool mono = dc->kind() == DeviceContext::Kind::Memory ? dc->bitmap()->surface.isMono()
                                                                : IsMonochromeScreen();
    return static_cast<HBITMAP>(table::add(std::make_unique<Bitmap>(
        width, height, mono ? Surface::Format::Mono1 : Surface::Format::Colour32)));
}

// Unlike CreateCompatibleBitmap, an empty size fails here. With null bits the pixels stay as the
// Bitmap constructor left them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || !fitsSurface(width, height) || planes != 1) return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
    const bool mono = bitsPerPixel == 1;
    auto bitmap = std::make_unique<Bitmap>(
        width, height, mono ? Surface::Format::Mono1 : Surface::Format::Colour32);
    if (bits) {
        // The caller's rows: 1-bit rows padded to 16 bits, 32-bit pixels as 0x00RRGGBB.
        const auto* src = static_cast<const std::uint8_t*>(bits);
        Surface& s = bitmap->surface;
        // A 17-pixel row takes (17 + 15) / 16 * 2 = 4 bytes in monochrome and 68 in colour.
        // Monochrome pixels run from the most significant bit down: x = 10 is bit 5 of byte 1. The
        // caller's buffer must hold height such rows, top row first.
        const int rowBytes = mono ? (width + 15) / 16 * 2 : width * 4;
        for (int y = 0; y < height; ++y, src += rowBytes) {
            if (mono)
                for (int x = 0; x < width; ++x)
                    setMonoBit(s, x, y, (src[x >> 3] >> (7 - (x & 7))) & 1);
            else
                for (int x = 0; x < width; ++x) {
                    std::uint32_t v;
                    // Copied bytewise because the caller's buffer need not be aligned for 32-bit
                    // reads.
                    std::memcpy(&v, src + 4 * x, 4);
                    s.row(y)[x] = v & rgbMask;
                }
        }
    }
    return static_cast<HBITMAP>(table::add(std::move(bitmap)));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = liveDC(hdc);
    // The liveness test must precede object->kind(), which dereferences the handle.
    if (!dc || !table::isLive(object)) return nullptr;
    switch (object->kind()) {
    case GdiObject::Kind::Pen:
        return dc->select(static_cast<Pen*>(object));
    case GdiObject::Kind::Brush:
        return dc->select(static_cast<Brush*>(object));
    case GdiObject::Kind::Font:
        return dc->select(static_cast<LogicalFont*>(object));
    case GdiObject::Kind::Bitmap:
        return dc->select(static_cast<Bitmap*>(object));
    case GdiObject::Kind::Palette:
        return nullptr; // palettes go through SelectPalette
    }
    return nullptr;
}

// The cast to HGDIOBJ picks the general overload; without it this function would call itself.
// Casting the result back is sound because a pen can only replace a pen, and the same holds for
// the three overloads below.
HPEN SelectObject(HDC hdc, HPEN pen) {
    return static_cast<HPEN>(SelectObject(hdc, static_cast<HGDIOBJ>(pen)));
}
HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
    return static_cast<HBRUSH>(SelectObject(hdc, static_cast<HGDIOBJ>(brush)));
}
HFONT SelectObject(HDC hdc, HFONT font) {
    return static_cast<HFONT>(SelectObject(hdc, static_cast<HGDIOBJ>(font)));
}
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
    return static_cast<HBITMAP>(SelectObject(hdc, static_cast<HGDIOBJ>(bitmap)));
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return nullptr;
    switch (kind) {
    case OBJ_PEN:
        return dc->pen();
    case OBJ_BRUSH:
        return dc->brush();
    case OBJ_FONT:
        return dc->font();
    case OBJ_BITMAP:
        // Null for window and screen DCs, which hold no bitmap.
        return dc->bitmap();
    case OBJ_PAL:
        return dc->palette();
    default:
        return nullptr;
    }
}

// The third argument is ignored: the palette is selected the same way whatever it says.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DeviceContext* dc = liveDC(hdc);
    Palette* p = live<Palette>(palette);
    if (!dc || !p) return nullptr;
    return dc->select(p);
}

UINT RealizePalette(HDC hdc) {
    // No system palette on a true-colour screen: nothing to change. The simulated monochrome
    // screen has none either.
    return liveDC(hdc) ? 0 : UINT(-1);
}

BOOL UpdateColors(HDC hdc) {
    return liveDC(hdc) ? TRUE : FALSE;
}

namespace {
// Swaps one state field, named by a member pointer, and returns its former value. A dead handle
// gives T{}, which is 0 for the setters below.
template <class T, class F> T exchange(HDC hdc, F field, T value) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return T{};
    T old = dc->*field;
    dc->*field = value;
    return old;
}
template <class T, class F> T read(HDC hdc, F field) {
    DeviceContext* dc = liveDC(hdc);
    return dc ? dc->*field : T{};
}
} // namespace

int SetROP2(HDC hdc, int mode) {
    // An invalid mode is refused before the DC is looked up, leaving the current mode in place.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return exchange(hdc, &DeviceContext::rop2, mode);
}
int GetROP2(HDC hdc) {
    return read<int>(hdc, &DeviceContext::rop2);
}
COLORREF SetTextColor(HDC hdc, COLORREF color) {
    // Bits outside rgbMask are dropped before storing, so a later call returns the masked colour,
    // not the exact value passed in.
    return exchange(hdc, &DeviceContext::textColor, color & rgbMask);
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return exchange(hdc, &DeviceContext::bkColor, color & rgbMask);
}
int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return exchange(hdc, &DeviceContext::bkMode, mode);
}
// The flags are stored as given, with no check on their combination.
UINT SetTextAlign(HDC hdc, UINT align) {
    return exchange(hdc, &DeviceContext::textAlign, align);
}
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return exchange(hdc, &DeviceContext::stretchMode, mode);
}
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return exchange(hdc, &DeviceContext::polyFillMode, mode);
}
