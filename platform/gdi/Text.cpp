// Text on a device context: the selected font's coverage blended in the text colour, over the
// cell box filled with the background colour in OPAQUE mode.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Rects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace mirelo::gdi {
namespace {

const FontFace* FaceOf(DeviceContext* dc) {
    LogicalFont* font = dc ? dc->font() : nullptr;
    return font ? &font->face() : nullptr;
}

bool ReadText(const char* text, int count, std::string_view& out) {
    if (count < 0 || (count > 0 && !text)) return false;
    out = count > 0 ? std::string_view(text, std::size_t(count)) : std::string_view();
    return true;
}

std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned a) {
    auto channel = [&](int shift) {
        unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        unsigned v = s * a + d * (255 - a);
        return ((v + 128 + ((v + 128) >> 8)) >> 8) << shift; // v / 255, rounded
    };
    return channel(16) | channel(8) | channel(0);
}

void FillBox(Surface& surface, const RECT& box, std::uint32_t pixel) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            writePixel(surface, x, y, pixel);
}

// A coverage mask of width x height with (left, top) at the mask's origin, inside `visible`.
void DrawCoverage(Surface& surface, const std::uint8_t* coverage, int width, int height, int left,
                  int top, const RECT& visible, std::uint32_t pixel) {
    RECT ink = Intersection({left, top, left + width, top + height}, visible);
    for (int y = ink.top; y < ink.bottom; ++y) {
        const std::uint8_t* cover = coverage + std::size_t(y - top) * width - left;
        if (surface.isMono()) {
            // Two colours only: a pixel is the text's when it is at least half covered.
            for (int x = ink.left; x < ink.right; ++x)
                if (cover[x] >= 128) writePixel(surface, x, y, pixel);
            continue;
        }
        std::uint32_t* row = surface.row(y);
        for (int x = ink.left; x < ink.right; ++x) {
            unsigned a = cover[x];
            if (a == 255)
                row[x] = pixel;
            else if (a != 0)
                row[x] = Blend(row[x], pixel, a);
        }
    }
}

RECT BoxOf(const PlacedGlyph& g, int penX, int baseline) {
    return {penX + g.x, baseline + g.y, penX + g.x + g.width, baseline + g.y + g.height};
}

// Glyphs whose boxes overlap (italics, accents) are blended as one mask, as a line is.
bool AnyOverlap(const std::vector<PlacedGlyph>& glyphs) {
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        for (std::size_t j = i + 1; j < glyphs.size(); ++j)
            if (Overlaps(BoxOf(glyphs[i], 0, 0), BoxOf(glyphs[j], 0, 0))) return true;
    return false;
}

// A glyph a stamp drew, found again from its face.
struct Drawn {
    PlacedGlyph glyph;
    POINT at;
    RECT box;
};

// Draws g with its mask at `at`, inside `box`, in `ink` over the fill `background` where the
// glyphs `old`, of the same colour, still stand: only pixels whose coverage differs are written.
// Returns the box of what changed.
RECT Replace(Surface& surface, const PlacedGlyph& g, POINT at, const RECT& box, std::uint32_t ink,
             std::uint32_t background, const std::vector<Drawn>& old) {
    RECT all = box;
    for (const Drawn& o : old)
        all = Union(all, o.box);
    const int width = all.right - all.left;
    std::array<std::uint32_t, 256> shade;
    for (unsigned a = 0; a < 256; ++a)
        shade[a] = a == 0 ? background : a == 255 ? ink : Blend(background, ink, a);
    // Per row, the coverage that stands and the coverage wanted, across the whole width.
    // Eight bytes more than the width, always zero, so that the last pixels compare as a whole.
    std::vector<std::uint8_t> was(static_cast<std::size_t>(width) + 8), want(was.size());
    RECT changed{};
    for (int y = all.top; y < all.bottom; ++y) {
        std::fill(was.begin(), was.end(), 0);
        std::fill(want.begin(), want.end(), 0);
        for (const Drawn& o : old) {
            if (y < o.box.top || y >= o.box.bottom) continue;
            const std::uint8_t* cover =
                o.glyph.coverage + std::size_t(y - o.at.y) * o.glyph.width - o.at.x;
            std::copy(cover + o.box.left, cover + o.box.right,
                      was.begin() + (o.box.left - all.left));
        }
        if (y >= box.top && y < box.bottom) {
            const std::uint8_t* cover = g.coverage + std::size_t(y - at.y) * g.width - at.x;
            std::copy(cover + box.left, cover + box.right, want.begin() + (box.left - all.left));
        }
        // Most of a row stands: eight pixels at a time are passed over while their coverage
        // is the same.
        std::uint32_t* row = surface.rowAsIs(y) + all.left;
        // The rows lie a window's width apart, each on pages of its own: asking for them a few
        // rows ahead lets their misses overlap.
        constexpr int kAhead = 8;
        if (y + kAhead < all.bottom) {
            const std::uint32_t* ahead = surface.rowAsIs(y + kAhead) + all.left;
            for (int x = 0; x < width; x += 16)
                __builtin_prefetch(ahead + x, 1);
        }
        int first = width, end = 0;
        for (int x = 0; x < width; x += 8) {
            const int n = std::min(8, width - x);
            const std::uint8_t* a = &want[std::size_t(x)];
            const std::uint8_t* w = &was[std::size_t(x)];
            std::uint64_t eightWanted, eightStanding;
            std::memcpy(&eightWanted, a, 8);
            std::memcpy(&eightStanding, w, 8);
            if (eightWanted == eightStanding) continue;
            // Only what differs is written: the window's pixels are seldom in the cache a
            // second later.
            for (int i = 0; i < n; ++i)
                if (a[i] != w[i]) row[x + i] = shade[a[i]];
            first = std::min(first, x);
            end = x + n;
        }
        if (end == 0) continue;
        changed = Union(changed, {all.left + first, y, all.left + end, y + 1});
    }
    return changed;
}

// What a glyph stamp holds besides its face and place: the glyph and the ink.
std::uint64_t WhatOf(GlyphId glyph, std::uint32_t ink) {
    return (std::uint64_t(glyph) << 32) | ink;
}

// What the last paint left under a glyph about to be drawn: glyphs of this face in this ink,
// which the glyph is drawn over; any other is restored by the surface.
std::vector<Drawn> TakeOwed(Surface& surface, const FontFace& face, std::uint32_t ink,
                            const RECT& box) {
    std::vector<Drawn> old;
    surface.takeOwed(box, [&](const Surface::Stamp& o) {
        Drawn d{{}, o.at, o.box};
        if (o.maker != face.id() || std::uint32_t(o.what) != ink ||
            !face.glyphOf(GlyphId(o.what >> 32), d.glyph))
            return false;
        old.push_back(d);
        return true;
    });
    return old;
}

// Where the text's cells start and its baseline lies, from the reference point and the text
// alignment; with TA_UPDATECP the reference point is the current position, which moves past the
// text.
POINT PlaceText(DeviceContext& dc, const FontMetrics& m, int x, int y, int width) {
    const bool updateCP = dc.textAlign & TA_UPDATECP;
    if (updateCP) x = dc.position.x, y = dc.position.y;
    int left = x;
    switch (dc.textAlign & TA_CENTER) {
    case TA_RIGHT:
        left = x - width;
        break;
    case TA_CENTER:
        left = x - width / 2;
        break;
    default:
        break;
    }
    int baseline = y;
    switch (dc.textAlign & TA_BASELINE) {
    case TA_BOTTOM:
        baseline = y - m.descent;
        break;
    case TA_BASELINE:
        break;
    default:
        baseline = y + m.ascent;
        break;
    }
    if (updateCP && (dc.textAlign & TA_CENTER) != TA_CENTER)
        dc.position.x = (dc.textAlign & TA_CENTER) == TA_RIGHT ? left : left + width;
    return {left, baseline};
}

// Each glyph is a stamp: the same glyph drawn again where it still stands (the clock's text
// over a background filled again) costs nothing. The stamps add their own damage.
void StampGlyphs(Surface& surface, const FontFace& face, const std::vector<PlacedGlyph>& glyphs,
                 POINT origin, const RECT& visible, std::uint32_t pixel) {
    const auto [left, baseline] = origin;
    // All are looked for before any is drawn, since drawing restores the pixels of those not
    // drawn again.
    std::vector<Surface::Stamp> stamps;
    std::vector<bool> standing;
    for (const PlacedGlyph& g : glyphs) {
        const RECT box = Intersection(BoxOf(g, left, baseline), visible);
        stamps.push_back({face.id(), WhatOf(g.glyph, pixel), {left + g.x, baseline + g.y}, box});
        standing.push_back(IsEmpty(box) || surface.redrawn(stamps.back()));
    }
    // A glyph that takes the place of another is drawn over it in one pass, writing only the
    // pixels that differ.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (standing[i]) continue;
        const PlacedGlyph& g = glyphs[i];
        const Surface::Stamp& stamp = stamps[i];
        if (const auto background = surface.fillUnder(stamp.box)) {
            const std::vector<Drawn> old = TakeOwed(surface, face, pixel, stamp.box);
            surface.addReplacement(
                stamp, Replace(surface, g, stamp.at, stamp.box, pixel, *background, old));
            continue;
        }
        DrawCoverage(surface, g.coverage, g.width, g.height, left + g.x, baseline + g.y, visible,
                     pixel);
        surface.addStamp(stamps[i]);
    }
}

} // namespace
} // namespace mirelo::gdi

using namespace mirelo::gdi;

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    DeviceContext* dc = liveDC(hdc);
    const FontFace* face = FaceOf(dc);
    std::string_view utf8;
    if (!face || !ReadText(text, count, utf8)) return FALSE;
    if (utf8.empty()) return TRUE;

    const FontMetrics& m = face->metrics();
    std::vector<PlacedGlyph> glyphs;
    const int width = face->layout(utf8, glyphs);
    const POINT origin = PlaceText(*dc, m, x, y, width);
    const auto [left, baseline] = origin;

    Surface* surface = dc->surface();
    if (!surface) return TRUE; // the screen DC draws nowhere
    const RECT cell{left, baseline - m.ascent, left + width, baseline + m.descent};
    RECT ink{};
    for (const PlacedGlyph& g : glyphs)
        ink = Union(ink, BoxOf(g, left, baseline));
    const RECT visible = dc->clip(Union(cell, ink));
    if (IsEmpty(visible)) return TRUE;
    if (dc->bkMode == OPAQUE)
        FillBox(*surface, Intersection(cell, visible), dc->pixelFor(dc->bkColor));
    const std::uint32_t pixel = dc->pixelFor(dc->textColor);

    if (AnyOverlap(glyphs)) {
        const GlyphRun& run = face->render(utf8);
        DrawCoverage(*surface, run.coverage.data(), run.width, run.height, left + run.originX,
                     baseline + run.originY, visible, pixel);
    } else if (dc->bkMode == OPAQUE || surface->isMono()) {
        for (const PlacedGlyph& g : glyphs)
            DrawCoverage(*surface, g.coverage, g.width, g.height, left + g.x, baseline + g.y,
                         visible, pixel);
    } else {
        StampGlyphs(*surface, *face, glyphs, origin, visible, pixel);
        return TRUE;
    }
    // Transparent text changes its ink alone, most often well inside the cells.
    dc->damage(dc->bkMode == OPAQUE ? visible : Intersection(ink, visible));
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size) {
    const FontFace* face = FaceOf(liveDC(hdc));
    std::string_view utf8;
    if (!face || !size || !ReadText(text, count, utf8)) return FALSE;
    *size = face->extent(utf8);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, const char* text, int count) {
    SIZE size;
    if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
    return DWORD(WORD(size.cx)) | (DWORD(WORD(size.cy)) << 16);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = liveDC(hdc);
    const FontFace* face = FaceOf(dc);
    if (!face || !tm) return FALSE;
    const FontMetrics& m = face->metrics();
    const LOGFONT& lf = dc->font()->logFont;
    constexpr BYTE TMPF_FIXED_PITCH = 0x01; // set for variable pitch, despite its name
    constexpr BYTE TMPF_VECTOR = 0x02;
    constexpr BYTE TMPF_TRUETYPE = 0x04;
    *tm = TEXTMETRIC{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmItalic = m.italic;
    tm->tmPitchAndFamily = BYTE((lf.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE |
                                (m.maxCharWidth != m.aveCharWidth ? TMPF_FIXED_PITCH : 0));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}
