// Arcs of an ellipse. An outline is the ring of pixels whose centres lie inside the bounding box's
// ellipse and outside the one inset by the pen's width: symmetric, without gaps, and each pixel
// painted once, so an inverting outline drawn twice restores every pixel.
#include "DeviceContext.h"
#include "Gdi.h"
#include "Raster.h"

#include <algorithm>
#include <cmath>

using namespace mirelo::gdi;

namespace {

struct Box {
    int l, t, r, b;
    bool empty() const { return r <= l || b <= t; }
};

// Boxes beyond this size are refused: their exact tests would overflow.
constexpr std::int64_t maxExtent = std::int64_t(1) << 24;

Box normalised(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (std::int64_t(r) - l > maxExtent || std::int64_t(b) - t > maxExtent) return {0, 0, 0, 0};
    return {l, t, r, b};
}

// Pixels [x0, x1) of row y whose centres lie inside the ellipse of the box.
bool rowSpan(const Box& e, int y, int& x0, int& x1) {
    if (e.empty()) return false;
    using Wide = __int128;
    const Wide w = e.r - e.l, h = e.b - e.t;
    const Wide v = 2 * Wide(y) + 1 - (e.t + e.b);
    const Wide rhs = w * w * h * h - v * v * w * w; // u^2 h^2 <= rhs
    if (rhs < 0) return false;
    Wide u = Wide(std::sqrt(double(rhs)) / double(h));
    while ((u + 1) * (u + 1) * h * h <= rhs)
        ++u;
    while (u >= 0 && u * u * h * h > rhs)
        --u;
    if (u < 0) return false;
    // u = 2x + 1 - (l + r) within [-u, u].
    const std::int64_t c = std::int64_t(e.l) + e.r - 1;
    x0 = int(ceilDiv(c - std::int64_t(u), 2));
    x1 = int(floorDiv(c + std::int64_t(u), 2)) + 1;
    return x0 < x1;
}

Box inset(const Box& e, int by) {
    return {e.l + by, e.t + by, e.r - by, e.b - by};
}

// Counter-clockwise angle (screen y pointing down) of a point about the box's centre, doubled
// coordinates so that half-pixel centres stay exact.
double angleOf(const Box& e, std::int64_t x2, std::int64_t y2) {
    return std::atan2(double((e.t + e.b) - y2), double(x2 - (e.l + e.r)));
}

// Calls paint(y, x0, x1) for the ring of the box's ellipse of the given width.
template <class Paint> void ring(const Box& outer, int width, int rows, Paint&& paint) {
    const Box inner = inset(outer, width);
    for (int y = std::max(outer.t, 0); y < std::min(outer.b, rows); ++y) {
        int o0, o1;
        if (!rowSpan(outer, y, o0, o1)) continue;
        int i0, i1;
        if (!rowSpan(inner, y, i0, i1) || i0 >= i1) {
            paint(y, o0, o1);
            continue;
        }
        paint(y, o0, i0);
        paint(y, i1, o1);
    }
}

} // namespace

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return FALSE;
    const Box box = normalised(left, top, right, bottom);
    if (!dc->surface() || dc->pen()->isNull() || box.empty()) return TRUE;
    Painter painter(*dc, dc->pen()->color);
    constexpr double turn = 2 * 3.14159265358979323846;
    const double a0 = angleOf(box, 2 * std::int64_t(xStart), 2 * std::int64_t(yStart));
    double sweep = angleOf(box, 2 * std::int64_t(xEnd), 2 * std::int64_t(yEnd)) - a0;
    while (sweep <= 0)
        sweep += turn; // equal rays: the whole ellipse
    const bool whole = sweep >= turn;
    ring(box, dc->pen()->width, dc->surface()->height(), [&](int y, int x0, int x1) {
        if (whole) return painter.span(y, x0, x1);
        for (int x = x0; x < x1; ++x) {
            double a = angleOf(box, 2 * std::int64_t(x) + 1, 2 * std::int64_t(y) + 1) - a0;
            while (a < 0)
                a += turn;
            if (a <= sweep) painter.plot(x, y);
        }
    });
    return TRUE;
}
