// PatBlt, BitBlt and StretchBlt: every ternary code through the row kernels, with the
// monochrome/colour conversions and clipping to both surfaces.
#include "BlitKernels.h"
#include "DeviceContext.h"
#include "Gdi.h"
#include "Rects.h"
#include "Rop.h"
#include "platform/kernel/Verify.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace mirelo::gdi;

namespace {

// Where the source pixels of a blit come from and how they become destination pixels.
struct Source {
    const Surface* surface = nullptr;
    enum class Convert { None, MonoToColour, ColourToMono } convert = Convert::None;
    std::uint32_t zeroPixel = 0; // mono to colour: 0 bits (the text colour)
    std::uint32_t onePixel = 0;  // mono to colour: 1 bits (the background colour)
    std::uint32_t bkPixel = 0;   // colour to mono: this colour becomes white

    std::uint32_t fetch(int x, int y) const {
        switch (convert) {
        case Convert::None:
            return readPixel(*surface, x, y);
        case Convert::MonoToColour:
            return monoBit(*surface, x, y) ? onePixel : zeroPixel;
        case Convert::ColourToMono:
            return surface->row(y)[x] == bkPixel ? monoWhite : monoBlack;
        }
        return 0;
    }
};

Source sourceFor(const DeviceContext& dst, const DeviceContext& src, const Surface& pixels) {
    Source s;
    s.surface = &pixels;
    const bool dstMono = dst.isMono();
    if (pixels.isMono() && !dstMono) {
        // Monochrome onto colour: 0 bits take the destination's text colour, 1 bits its
        // background colour.
        s.convert = Source::Convert::MonoToColour;
        s.zeroPixel = toPixel(dst.textColor);
        s.onePixel = toPixel(dst.bkColor);
    } else if (!pixels.isMono() && dstMono) {
        // Colour onto monochrome: the source's background colour becomes white, all else black.
        s.convert = Source::Convert::ColourToMono;
        s.bkPixel = toPixel(src.bkColor);
    }
    return s;
}

// A copy of the part of a surface that a blit reads, for blits within one surface.
Surface copyOf(const Surface& s, const RECT& r, int& xOrigin, int& yOrigin) {
    Surface copy(r.right - r.left, r.bottom - r.top, s.format());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            writePixel(copy, x - r.left, y - r.top, readPixel(s, x, y));
    xOrigin = r.left;
    yOrigin = r.top;
    return copy;
}

std::uint32_t maskFor(const Surface& s) {
    return s.isMono() ? monoWhite : rgbMask;
}

// Runs the kernel over dest rows [r.top, r.bottom) and columns [r.left, r.right); the source
// pixel of dest (x, y) is (cols[x - r.left], rows[y - r.top]). No source: pattern only.
void runRows(Surface& dst, const RECT& r, std::uint8_t code, std::uint32_t pattern,
             const Source* src, const std::vector<int>& cols, const std::vector<int>& rows) {
    const int n = r.right - r.left;
    MIRELO_VERIFY(n > 0 && r.left >= 0 && r.right <= dst.width() && r.top >= 0 &&
                  r.bottom <= dst.height());
    MIRELO_VERIFY(!src || (int(cols.size()) == n && int(rows.size()) == r.bottom - r.top));
    const BlitKernel kernel = kernelFor(code);
    const std::uint32_t mask = maskFor(dst);
    std::vector<std::uint32_t> sBuf(src ? n : 0);
    std::vector<std::uint32_t> dBuf(dst.isMono() ? n : 0);
    // Colour to colour, the common stretch: gather straight from the source row, and only when
    // the source row changes (a stretched picture repeats rows).
    const bool direct = src && src->convert == Source::Convert::None && !src->surface->isMono();
    int gathered = -1;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* d = dst.isMono() ? dBuf.data() : dst.row(y) + r.left;
        if (dst.isMono())
            for (int i = 0; i < n; ++i)
                d[i] = readPixel(dst, r.left + i, y);
        const std::uint32_t* s = nullptr;
        if (src) {
            const int sy = rows[y - r.top];
            if (direct) {
                if (sy != gathered) {
                    const std::uint32_t* srow = src->surface->row(sy);
                    for (int i = 0; i < n; ++i)
                        sBuf[i] = srow[cols[i]];
                    gathered = sy;
                }
            } else {
                for (int i = 0; i < n; ++i)
                    sBuf[i] = src->fetch(cols[i], sy);
            }
            s = sBuf.data();
        }
        kernel(d, s, pattern, n, mask, code);
        if (dst.isMono())
            for (int i = 0; i < n; ++i)
                setMonoBit(dst, r.left + i, y, d[i] & 1);
    }
}

// The destination range along one axis and the source index of each of its pixels. Each
// destination pixel takes the source pixel under its centre, mirrored when the two extents
// differ in sign; pixels outside either surface are dropped.
struct Axis {
    int first = 0;
    std::vector<int> source;
};
Axis mapAxis(int d, int dLen, int s, int sLen, int dLimit, int sLimit) {
    const bool flip = (dLen < 0) != (sLen < 0);
    if (dLen < 0) d += dLen, dLen = -dLen;
    if (sLen < 0) s += sLen, sLen = -sLen;
    Axis a;
    a.first = d;
    for (int i = 0; i < dLen; ++i) {
        int j = int((std::int64_t(2) * i + 1) * sLen / (std::int64_t(2) * dLen));
        if (flip) j = sLen - 1 - j;
        const int dx = d + i, sx = s + j;
        if (dx < 0 || dx >= dLimit || sx < 0 || sx >= sLimit) {
            if (a.source.empty()) a.first = dx + 1;
            continue;
        }
        a.source.push_back(sx);
    }
    return a;
}

std::optional<std::uint32_t> patternOf(const DeviceContext& dc, std::uint8_t code) {
    if (!rop3UsesPattern(code)) return std::uint32_t(0);
    if (dc.brush()->hollow) return std::nullopt; // nothing to paint with
    return dc.pixelFor(dc.brush()->color);
}

// Copies whose result depends on the source alone: done again onto pixels that still hold
// the same copy, only what was drawn over since needs redoing.
bool repeatable(std::uint8_t code) {
    return code == rop3Code(SRCCOPY) || code == rop3Code(NOTSRCCOPY) || code == rop3Code(PATCOPY);
}

// Runs `redo` over the part of r that needs it: all of r, or, when the surface still mirrors
// the same copy, what was drawn over since. The damage is that part; the surface then mirrors
// the copy.
template <class Redo>
void copyOnce(Surface& dst, const DeviceContext& dc, const RECT& r, const Surface::Mirror& m,
              Redo&& redo) {
    const Surface::Mirror* now = dst.mirror();
    if (now && *now == m) {
        // Stamps on a solid fill wait: the same text drawn next over them needs nothing done.
        const bool solid = !m.source && m.code == rop3Code(PATCOPY) && !dst.isMono();
        std::vector<RECT> drawn = dst.drawnSinceMirror();
        for (const Surface::Stamp& s : dst.stampsSinceMirror())
            if (!solid || !Contains(r, s.box)) drawn.push_back(s.box);
        for (const RECT& d : drawn) {
            const RECT part = Intersection(d, r);
            if (part.left >= part.right || part.top >= part.bottom) continue;
            redo(part);
            dc.damage(part);
        }
        if (solid) dst.deferStamps(std::uint32_t(m.generation) & rgbMask, r);
    } else {
        redo(r);
        dc.damage(r);
        // A smaller copy inside the one mirrored (a mark on the face) is drawing over it: the
        // larger copy stays the one to repeat.
        if (now && Contains(now->to, r) && !Contains(r, now->to)) return;
    }
    dst.setMirror(m);
}

RECT ordered(int x, int y, int w, int h) {
    RECT r{x, y, x + w, y + h};
    if (w < 0) std::swap(r.left, r.right);
    if (h < 0) std::swap(r.top, r.bottom);
    return r;
}

// A pattern-only operation over r; a solid fill is a copy of its colour.
void fill(const DeviceContext& dc, const RECT& r, std::uint8_t code, std::uint32_t pattern) {
    Surface& dst = *dc.surface();
    const auto redo = [&](const RECT& part) { runRows(dst, part, code, pattern, nullptr, {}, {}); };
    if (!repeatable(code) || dst.isMono()) {
        redo(r);
        dc.damage(r);
        return;
    }
    copyOnce(dst, dc, r, {nullptr, pattern, r, {}, code}, redo);
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return FALSE;
    const std::uint8_t code = rop3Code(rop);
    if (rop3UsesSource(code)) return FALSE;
    const auto pattern = patternOf(*dc, code);
    const RECT r = dc->clip(ordered(x, y, width, height));
    if (!pattern || r.left == r.right) return TRUE;
    fill(*dc, r, code, *pattern);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = liveDC(hdc);
    Brush* b = live<Brush>(brush);
    if (!dc || !rect || !b) return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top || b->hollow) return TRUE;
    const RECT r = dc->clip(*rect);
    if (r.left == r.right) return TRUE;
    fill(*dc, r, rop3Code(PATCOPY), dc->pixelFor(b->color));
    return TRUE;
}

namespace {

BOOL blit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
          DWORD rop) {
    DeviceContext* dc = liveDC(hdst);
    if (!dc) return FALSE;
    const std::uint8_t code = rop3Code(rop);
    if (!rop3UsesSource(code)) return PatBlt(hdst, x, y, w, h, rop);
    DeviceContext* sdc = liveDC(hsrc);
    if (!sdc || !sdc->surface()) return FALSE;
    const auto pattern = patternOf(*dc, code);
    Surface* dst = dc->surface();
    if (!pattern || !dst || w == 0 || h == 0 || sw == 0 || sh == 0) return TRUE;
    const Surface* src = sdc->surface();

    const Axis cols = mapAxis(x, w, sx, sw, dst->width(), src->width());
    const Axis rows = mapAxis(y, h, sy, sh, dst->height(), src->height());
    if (cols.source.empty() || rows.source.empty()) return TRUE;
    const RECT r{cols.first, rows.first, cols.first + int(cols.source.size()),
                 rows.first + int(rows.source.size())};
    std::vector<int> srcCols = cols.source, srcRows = rows.source;

    // A blit within one surface reads its source as it was before the blit began.
    const auto [cx0, cx1] = std::minmax_element(srcCols.begin(), srcCols.end());
    const auto [cy0, cy1] = std::minmax_element(srcRows.begin(), srcRows.end());
    const RECT read{*cx0, *cy0, *cx1 + 1, *cy1 + 1};
    Surface copy;
    const Surface* pixels = src;
    if (src == dst && Overlaps(read, r)) {
        int ox = 0, oy = 0;
        copy = copyOf(*src, read, ox, oy);
        for (int& c : srcCols)
            c -= ox;
        for (int& c : srcRows)
            c -= oy;
        pixels = &copy;
    }

    const Source source = sourceFor(*dc, *sdc, *pixels);
    const bool straight = w == sw && h == sh && w > 0 && h > 0;
    if (straight && source.convert == Source::Convert::None && !dst->isMono()) {
        // Same format, same size: the kernel runs on the rows themselves.
        const BlitKernel kernel = kernelFor(code);
        const auto redo = [&](const RECT& part) {
            const int n = part.right - part.left;
            for (int yy = part.top; yy < part.bottom; ++yy) {
                const std::uint32_t* s =
                    pixels->row(srcRows[yy - r.top]) + srcCols[part.left - r.left];
                kernel(dst->row(yy) + part.left, s, *pattern, n, rgbMask, code);
            }
        };
        if (repeatable(code) && pixels == src && !rop3UsesPattern(code)) {
            copyOnce(*dst, *dc, r, {src, src->generation(), r, {srcCols[0], srcRows[0]}, code},
                     redo);
            return TRUE;
        }
        redo(r);
    } else {
        runRows(*dst, r, code, *pattern, &source, srcCols, srcRows);
    }
    dc->damage(r);
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    if (width < 0 || height < 0) return FALSE;
    return blit(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    // Every stretch mode maps to the nearest pixel; only COLORONCOLOR is asked for.
    return blit(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}
