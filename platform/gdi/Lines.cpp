// MoveTo, LineTo and Polyline with the DC's pen and ROP2 mode.
#include "DeviceContext.h"
#include "Gdi.h"
#include "Raster.h"

#include <algorithm>
#include <cstdint>

using namespace mirelo::gdi;

namespace {

// The damage of a thin line as a few pieces along it, each the box of a stretch of the line:
// a slanted line's own box is mostly pixels it never touched. A piece ends once its box passes
// about a thousand pixels, where one more rectangle to show costs less than the pixels saved.
class LinePieces {
  public:
    explicit LinePieces(const DeviceContext& dc) : dc_(dc) {}
    ~LinePieces() { flush(); }
    LinePieces(const LinePieces&) = delete;
    LinePieces& operator=(const LinePieces&) = delete;

    // Pixels come in the order of the walk, so a stretch's ends bound it.
    void add(int x, int y) {
        if (open_) {
            const RECT grown{std::min(box_.left, x), std::min(box_.top, y),
                             std::max(box_.right, x + 1), std::max(box_.bottom, y + 1)};
            if (std::int64_t(grown.right - grown.left) * (grown.bottom - grown.top) <= kPiece) {
                box_ = grown;
                return;
            }
            flush();
        }
        box_ = {x, y, x + 1, y + 1};
        open_ = true;
    }

  private:
    static constexpr std::int64_t kPiece = 1024;
    void flush() {
        if (open_) dc_.damage(box_);
        open_ = false;
    }
    const DeviceContext& dc_;
    RECT box_{};
    bool open_ = false;
};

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
        LinePieces pieces(*dc);
        walkLine(from, to, painter.window(0), [&](int px, int py) {
            if (painter.put(px, py)) pieces.add(px, py);
        });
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
