/*
 * Keeps the drawing objects behind GDI handles alive, hands out the stock ones and answers the
 * calls that create, delete and query them. A handle is the object's own address, and a
 * process-wide table maps it to the owning pointer, so a call can look a handle up before it reads
 * through it. Stock objects go into the same table, marked so that DeleteObject refuses them, and
 * are made the first time something asks for one. A large colour bitmap made from a DIB also keeps
 * that DIB, drops its pixels when the last DC lets go and converts them again on the next
 * selection, until drawing makes the pixels its own.
 */
#include "Objects.h"

#include "DeviceContext.h"
#include "platform/kernel/Verify.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include <sys/mman.h>
#include <unistd.h>

namespace mirelo::gdi {

void GdiObject::deselect() {
    // One more than was selected: a count gone wrong would free an object a DC still holds.
    MIRELO_VERIFY(selections_ > 0);
    --selections_;
}

namespace {

// Pages of their own for a bitmap's pixels, so that they can be given back whatever the heap
// holds around them; from a large-page boundary, so that writing them, or making them again,
// takes a few faults instead of one a page. The mapping ends with the pixels, so a last large page
// they only partly fill is not taken whole. Null when the system has none to give.
void* mapPixels(std::size_t bytes, std::size_t& length) {
    constexpr std::size_t large = std::size_t(2) << 20;
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages, since munmap and madvise work on pages: 10000 bytes with
    // 4096-byte pages become 12288.
    length = (bytes + page - 1) / page * page;
    // One large page more than needed, so that an aligned start with the full length after it lies
    // somewhere inside.
    void* raw =
        mmap(nullptr, length + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<std::uintptr_t>(raw);
    // Round up to the next 2 MiB boundary: a mapping at 0x201000 starts at 0x400000. The 0x1FF000
    // bytes before it are given back, then the remaining 0x1000 of the spare large page after the
    // pixels.
    const std::uintptr_t start = (first + large - 1) & ~std::uintptr_t(large - 1);
    if (start > first) munmap(raw, start - first);
    munmap(reinterpret_cast<void*>(start + length), large - (start - first));
    void* pages = reinterpret_cast<void*>(start);
    // Only a hint: if the system declines it, the pages work the same in their ordinary size, so
    // the result is not checked.
    madvise(pages, length, MADV_HUGEPAGE);
    return pages;
}

} // namespace

Bitmap::Bitmap(int width, int height, Surface::Format format) : GdiObject(Kind::Bitmap) {
    allocate(width, height, format);
}

// The DIB is kept only when the pixels have pages of their own, because only those can be dropped.
// Otherwise it is converted once into the surface's memory and source_ stays empty, which turns
// off the dropping in select and deselect.
Bitmap::Bitmap(const DibImage& dib) : GdiObject(Kind::Bitmap) {
    allocate(dib.width(), dib.height(), Surface::Format::Colour32);
    if (pages_) {
        source_ = dib;
        make();
        return;
    }
    dib.toRgb32(surface.row(0), std::size_t(surface.stride()));
}

// Big colour bitmaps get mapped pages; small ones, monochrome ones and those the mapping fails for
// use memory the Surface allocates. A non-null pages_ tells the rest of the class which case
// holds.
void Bitmap::allocate(int width, int height, Surface::Format format) {
    // Widened before multiplying, so that the product is not computed in int.
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (format == Surface::Format::Colour32 && bytes >= ownPagesBytes) {
        if (void* pages = mapPixels(bytes, pageBytes_)) {
            pages_ = pages;
            surface.adopt(static_cast<std::uint32_t*>(pages), width, height, width);
            return;
        }
    }
    surface = Surface(width, height, format);
}

Bitmap::~Bitmap() {
    if (pages_) munmap(pages_, pageBytes_);
}

// Needs source_ to be set. The generation is read after the conversion, so that filling the pixels
// does not itself count as drawing on them.
void Bitmap::make() {
    source_->toRgb32(surface.row(0), std::size_t(surface.stride()));
    made_ = true;
    madeAt_ = surface.generation();
}

// The pixels must be back before the DC can use the surface. A bitmap already held by another DC
// still has made_ set and is not converted again, which would wipe what was drawn there.
void Bitmap::select() {
    GdiObject::select();
    if (source_ && !made_) make();
}

// Pixels are dropped only when no DC holds the bitmap and they still match the DIB. Once source_
// is reset, later calls return early and the drawing is kept for good.
void Bitmap::deselect() {
    GdiObject::deselect();
    if (!source_ || !made_ || selections() > 0) return;
    if (surface.generation() != madeAt_ || surface.data() != pages_) {
        // Drawn on (or given other memory): the pixels are the bitmap's own now.
        source_.reset();
        return;
    }
    // The address range stays mapped, so the surface's pointer remains valid; the contents are
    // lost and read as zero until make() fills them again.
    madvise(pages_, pageBytes_, MADV_DONTNEED);
    made_ = false;
}

namespace {

// DCs are declared last so that they go first at exit, while the objects they hold still exist.
struct Table {
    std::unordered_map<const GdiObject*, std::unique_ptr<GdiObject>> objects;
    std::unordered_map<const Icon*, std::unique_ptr<Icon>> icons;
    std::unordered_map<const DeviceContext*, std::unique_ptr<DeviceContext>> dcs;
};

Table& theTable() {
    static Table t;
    return t;
}

// The raw pointer is taken first because the move empties the unique_ptr.
template <class T> T* addStock(std::unique_ptr<T> object) {
    object->markStock();
    T* raw = object.get();
    theTable().objects.emplace(raw, std::move(object));
    return raw;
}

// The stock objects, made once and never deleted.
struct Stock {
    Pen* pens[3];          // WHITE_PEN, BLACK_PEN, NULL_PEN
    Brush* brushes[6];     // WHITE_BRUSH .. NULL_BRUSH
    LogicalFont* fonts[7]; // OEM_FIXED_FONT .. SYSTEM_FIXED_FONT, DEFAULT_PALETTE's slot unused
    Palette* palette;
    Bitmap* bitmap;

    // Each array is filled in the order of the stock indexes, which the stock functions below rely
    // on when they subtract the first index of the range.
    Stock() {
        pens[0] = addStock(std::make_unique<Pen>(PS_SOLID, 1, RGB(255, 255, 255)));
        pens[1] = addStock(std::make_unique<Pen>(PS_SOLID, 1, RGB(0, 0, 0)));
        pens[2] = addStock(std::make_unique<Pen>(PS_NULL, 1, RGB(0, 0, 0)));
        const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                   RGB(64, 64, 64), RGB(0, 0, 0)};
        for (int i = 0; i < 5; ++i)
            brushes[i] = addStock(std::make_unique<Brush>(greys[i]));
        // The flag, not the colour, sets this brush apart from the black one before it.
        brushes[5] = addStock(std::make_unique<Brush>(RGB(0, 0, 0), true));
        for (int i = 0; i < 7; ++i) {
            LOGFONT lf;
            // Slots 2 (ANSI_VAR_FONT) and 3 (SYSTEM_FONT) are proportional, the others fixed; only
            // slot 3 is bold. Slot 5 gets a font too, but GetStockObject answers that index with
            // the palette.
            const bool fixed =
                i != ANSI_VAR_FONT - OEM_FIXED_FONT && i != SYSTEM_FONT - OEM_FIXED_FONT;
            std::strcpy(lf.lfFaceName, fixed ? "Courier New" : "MS Sans Serif");
            lf.lfHeight = 16;
            lf.lfWeight = i == SYSTEM_FONT - OEM_FIXED_FONT ? FW_BOLD : FW_NORMAL;
            fonts[i] = addStock(std::make_unique<LogicalFont>(lf));
        }
        palette = addStock(std::make_unique<Palette>(defaultEntries()));
        bitmap = addStock(std::make_unique<Bitmap>(1, 1, Surface::Format::Mono1));
    }

    // The twenty colours every palette device reserves.
    static std::vector<PALETTEENTRY> defaultEntries() {
        static const BYTE rgb[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        std::vector<PALETTEENTRY> entries;
        for (const auto& c : rgb)
            entries.push_back({c[0], c[1], c[2], 0});
        return entries;
    }
};

Stock& stock() {
    static Stock s;
    return s;
}

} // namespace

namespace table {
HGDIOBJ add(std::unique_ptr<GdiObject> object) {
    GdiObject* raw = object.get();
    theTable().objects.emplace(raw, std::move(object));
    return raw;
}
// Looks up the address without reading through it, so null and already deleted handles can be
// asked about.
bool isLive(const GdiObject* object) {
    return object && theTable().objects.count(object) != 0;
}
// Erasing the entry destroys the object, so the pointer must not be used afterwards.
void remove(GdiObject* object) {
    theTable().objects.erase(object);
}

HDC add(std::unique_ptr<DeviceContext> dc) {
    DeviceContext* raw = dc.get();
    theTable().dcs.emplace(raw, std::move(dc));
    return raw;
}
bool isLive(const DeviceContext* dc) {
    return dc && theTable().dcs.count(dc) != 0;
}
void remove(DeviceContext* dc) {
    theTable().dcs.erase(dc);
}

HICON add(std::unique_ptr<Icon> icon) {
    Icon* raw = icon.get();
    theTable().icons.emplace(raw, std::move(icon));
    return raw;
}
bool isLive(const Icon* icon) {
    return icon && theTable().icons.count(icon) != 0;
}
void remove(Icon* icon) {
    theTable().icons.erase(icon);
}
} // namespace table

namespace {
// The table is asked before kind() is read, so a dead handle is never dereferenced, and the kind
// must match before the cast. Null, dead and wrong-kind handles all give null.
template <class T> T* liveOf(GdiObject* object, GdiObject::Kind kind) {
    stock(); // stock handles are live from the start
    if (!table::isLive(object) || object->kind() != kind) return nullptr;
    return static_cast<T*>(object);
}
} // namespace

template <> Brush* live<Brush>(GdiObject* o) {
    return liveOf<Brush>(o, GdiObject::Kind::Brush);
}
template <> Bitmap* live<Bitmap>(GdiObject* o) {
    return liveOf<Bitmap>(o, GdiObject::Kind::Bitmap);
}
template <> Palette* live<Palette>(GdiObject* o) {
    return liveOf<Palette>(o, GdiObject::Kind::Palette);
}

// The index must lie in WHITE_PEN..NULL_PEN; it is used unchecked, as in stockBrush and stockFont
// with their own ranges. GetStockObject tests the range first.
Pen* stockPen(int index) {
    return stock().pens[index - WHITE_PEN];
}
Brush* stockBrush(int index) {
    return stock().brushes[index - WHITE_BRUSH];
}
LogicalFont* stockFont(int index) {
    return stock().fonts[index - OEM_FIXED_FONT];
}
Palette* stockPalette() {
    return stock().palette;
}
Bitmap* stockBitmap() {
    return stock().bitmap;
}

bool IsSelected(HGDIOBJ object) {
    return table::isLive(object) && object->selections() > 0;
}

} // namespace mirelo::gdi

using namespace mirelo::gdi;

// Width 0 is accepted, as is any style number from PS_SOLID to PS_NULL.
HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_NULL || width < 0) return nullptr;
    return static_cast<HPEN>(table::add(std::make_unique<Pen>(style, width, color)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(table::add(std::make_unique<Brush>(color & rgbMask)));
}

// The entries are copied, so the caller may free its record afterwards. palNumEntries of them must
// really follow the header.
HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette) return nullptr;
    const PALETTEENTRY* first = palette->palPalEntry;
    std::vector<PALETTEENTRY> entries(first, first + palette->palNumEntries);
    return static_cast<HPALETTE>(table::add(std::make_unique<Palette>(std::move(entries))));
}

HGDIOBJ GetStockObject(int index) {
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return stockBrush(index);
    if (index >= WHITE_PEN && index <= NULL_PEN) return stockPen(index);
    // Must come before the font test: DEFAULT_PALETTE (15) lies inside the font range 10..16.
    if (index == DEFAULT_PALETTE) return stockPalette();
    if (index >= OEM_FIXED_FONT && index <= SYSTEM_FIXED_FONT) return stockFont(index);
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    stock();
    if (!table::isLive(object) || object->isStock()) return FALSE;
    // A DC would go on drawing with a freed object: the caller must select its own back first.
    assert(!IsSelected(object) && "DeleteObject: the object is still selected in a DC");
    // Reached when assertions are compiled out; the object then stays alive and the caller gets
    // FALSE.
    if (IsSelected(object)) return FALSE;
    table::remove(object);
    return TRUE;
}

// For the kinds that have a record, a null buffer asks for the size needed, and a buffer too small
// gets 0 with nothing written. Brushes and dead handles give 0.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    stock();
    if (!table::isLive(object)) return 0;
    switch (object->kind()) {
    case GdiObject::Kind::Palette: {
        const WORD count = WORD(static_cast<Palette*>(object)->entries.size());
        if (!buffer) return int(sizeof count);
        if (size < int(sizeof count)) return 0;
        std::memcpy(buffer, &count, sizeof count);
        return int(sizeof count);
    }
    case GdiObject::Kind::Bitmap: {
        const Surface& s = static_cast<Bitmap*>(object)->surface;
        BITMAP bm;
        bm.bmWidth = s.width();
        bm.bmHeight = s.height();
        bm.bmBitsPixel = s.isMono() ? 1 : 32;
        // Monochrome rows are reported in whole 16-bit words: 17 pixels take 4 bytes, against 68
        // in colour. bmBits stays null, so the pixels are not exposed.
        bm.bmWidthBytes = s.isMono() ? (s.width() + 15) / 16 * 2 : s.width() * 4;
        if (!buffer) return int(sizeof bm);
        if (size < int(sizeof bm)) return 0;
        std::memcpy(buffer, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case GdiObject::Kind::Pen: {
        const Pen* p = static_cast<Pen*>(object);
        LOGPEN lp;
        lp.lopnStyle = UINT(p->style);
        lp.lopnWidth = {p->width, 0};
        lp.lopnColor = p->color;
        if (!buffer) return int(sizeof lp);
        if (size < int(sizeof lp)) return 0;
        std::memcpy(buffer, &lp, sizeof lp);
        return int(sizeof lp);
    }
    case GdiObject::Kind::Font: {
        const LOGFONT& lf = static_cast<LogicalFont*>(object)->logFont;
        if (!buffer) return int(sizeof lf);
        if (size < int(sizeof lf)) return 0;
        std::memcpy(buffer, &lf, sizeof lf);
        return int(sizeof lf);
    }
    case GdiObject::Kind::Brush:
        return 0;
    }
    return 0;
}

// A null buffer returns the palette's full size, whatever start and count say.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    Palette* p = live<Palette>(palette);
    if (!p) return 0;
    const UINT size = UINT(p->entries.size());
    if (!entries) return size;
    // Keeps the unsigned subtraction below from wrapping. With 20 entries, start 16 and count 10,
    // it leaves 4 to copy.
    if (start >= size) return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}
