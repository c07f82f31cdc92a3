// Text on a device context: the selected font's coverage blended in the text colour, over the
// cell box filled with the background colour in OPAQUE mode.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <string_view>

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

RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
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

// The run's coverage with (left, top) at the run's mask origin, inside `visible`.
void DrawCoverage(Surface& surface, const GlyphRun& run, int left, int top, const RECT& visible,
                  std::uint32_t pixel) {
    RECT ink = Intersect({left, top, left + run.width, top + run.height}, visible);
    for (int y = ink.top; y < ink.bottom; ++y) {
        const std::uint8_t* cover = run.coverage.data() + std::size_t(y - top) * run.width - left;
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

} // namespace
} // namespace mirelo::gdi

using namespace mirelo::gdi;

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    DeviceContext* dc = liveDC(hdc);
    const FontFace* face = FaceOf(dc);
    std::string_view utf8;
    if (!face || !ReadText(text, count, utf8)) return FALSE;
    if (utf8.empty()) return TRUE;

    const bool updateCP = dc->textAlign & TA_UPDATECP;
    if (updateCP) x = dc->position.x, y = dc->position.y;
    const FontMetrics& m = face->metrics();
    const GlyphRun& run = face->render(utf8);
    const int width = run.advance;
    int left = x;
    switch (dc->textAlign & TA_CENTER) {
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
    switch (dc->textAlign & TA_BASELINE) {
    case TA_BOTTOM:
        baseline = y - m.descent;
        break;
    case TA_BASELINE:
        break;
    default:
        baseline = y + m.ascent;
        break;
    }
    if (updateCP && (dc->textAlign & TA_CENTER) != TA_CENTER)
        dc->position.x = (dc->textAlign & TA_CENTER) == TA_RIGHT ? left : left + width;

    Surface* surface = dc->surface();
    if (!surface) return TRUE; // the screen DC draws nowhere
    const RECT cell{left, baseline - m.ascent, left + width, baseline + m.descent};
    const RECT ink{left + run.originX, baseline + run.originY, left + run.originX + run.width,
                   baseline + run.originY + run.height};
    const RECT visible = dc->clip(Union(cell, ink));
    if (IsEmpty(visible)) return TRUE;
    if (dc->bkMode == OPAQUE)
        FillBox(*surface, Intersect(cell, visible), dc->pixelFor(dc->bkColor));
    if (run.width > 0 && run.height > 0)
        DrawCoverage(*surface, run, ink.left, ink.top, visible, dc->pixelFor(dc->textColor));
    // Transparent text changes its ink alone, most often well inside the cells.
    dc->damage(dc->bkMode == OPAQUE ? visible : Intersect(ink, visible));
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
