// MoveTo, LineTo and Polyline with the DC's pen and ROP2 mode.
#include "DeviceContext.h"
#include "Gdi.h"
#include "Raster.h"

#include <algorithm>

using namespace mirelo::gdi;

namespace {
bool drawsPen(const DeviceContext& dc) {
    return dc.surface() && !dc.pen()->isNull();
}
} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->position;
    dc->position = {x, y};
    return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    POINT old;
    if (!MoveToEx(hdc, x, y, &old)) return 0;
    return DWORD(WORD(old.x)) | (DWORD(WORD(old.y)) << 16);
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return FALSE;
    const POINT from = dc->position, to{x, y};
    dc->position = to;
    if (!drawsPen(*dc)) return TRUE;
    Painter painter(*dc, dc->pen()->color);
    if (dc->pen()->width <= 1) {
        // A line runs one way along each axis, so its first and last pixels bound it.
        POINT first{}, last{};
        bool any = false;
        walkLine(from, to, painter.window(0), [&](int px, int py) {
            if (!painter.put(px, py)) return;
            if (!any) first = {px, py}, any = true;
            last = {px, py};
        });
        const RECT box{std::min(first.x, last.x), std::min(first.y, last.y),
                       std::max(first.x, last.x) + 1, std::max(first.y, last.y) + 1};
        if (any) painter.touch(box);
    } else {
        PixelSet set;
        addWideLine(set, from, to, dc->pen()->width, painter.window(dc->pen()->width));
        set.paint(painter);
    }
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (!drawsPen(*dc)) return TRUE;
    Painter painter(*dc, dc->pen()->color);
    if (dc->pen()->width <= 1) {
        // Each segment leaves out its end, which the next segment starts with.
        for (int i = 1; i < count; ++i)
            walkLine(points[i - 1], points[i], painter.window(0),
                     [&](int px, int py) { painter.plot(px, py); });
    } else {
        PixelSet set;
        const int w = dc->pen()->width;
        for (int i = 1; i < count; ++i)
            addWideLine(set, points[i - 1], points[i], w, painter.window(w));
        set.paint(painter);
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    constexpr COLORREF invalid = 0xFFFFFFFF;
    const Surface* s = SurfaceOf(hdc);
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return invalid;
    return colorAt(*s, x, y);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = liveDC(hdc);
    Surface* s = dc ? dc->surface() : nullptr;
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return 0xFFFFFFFF;
    writePixel(*s, x, y, dc->pixelFor(color));
    dc->damage({x, y, x + 1, y + 1});
    return colorAt(*s, x, y);
}
