// Polygon (ALTERNATE and WINDING) and Rectangle: the brush fills the pixels whose centres lie
// inside, so figures that share an edge neither overlap nor leave a gap; the pen outlines.
#include "DeviceContext.h"
#include "Gdi.h"
#include "Raster.h"

#include <algorithm>
#include <vector>

using namespace mirelo::gdi;

namespace {

struct Crossing {
    int x; // first pixel whose centre lies right of the edge on this row
    int winding;
};

void fillPolygon(Painter& painter, const POINT* pts, int count, int mode, int top, int bottom) {
    std::vector<Crossing> row;
    for (int y = top; y < bottom; ++y) {
        row.clear();
        for (int i = 0; i < count; ++i) {
            POINT a = pts[i], b = pts[(i + 1) % count];
            if (a.y == b.y) continue;
            const int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y) std::swap(a, b);
            // The row's sample line y + 0.5 crosses edges with a.y <= y < b.y.
            if (y < a.y || y >= b.y) continue;
            // ceil(X - 0.5), X the crossing: exact in integers.
            const std::int64_t h = b.y - a.y;
            const std::int64_t num =
                2 * std::int64_t(a.x) * h - h +
                (2 * std::int64_t(y) + 1 - 2 * std::int64_t(a.y)) * (b.x - a.x);
            row.push_back({int(ceilDiv(num, 2 * h)), dir});
        }
        std::sort(row.begin(), row.end(), [](Crossing p, Crossing q) { return p.x < q.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < row.size(); ++i) {
            winding += mode == WINDING ? row[i].winding : 1;
            const bool in = mode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (in) painter.span(y, row[i].x, row[i + 1].x);
        }
    }
}

} // namespace

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    if (!dc->surface()) return TRUE;
    if (!dc->brush()->hollow) {
        int top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        top = std::max(top, 0);
        bottom = std::min(bottom, dc->surface()->height());
        Painter fill(*dc, dc->brush()->color);
        fillPolygon(fill, points, count, dc->polyFillMode, top, bottom);
    }
    if (dc->pen()->isNull()) return TRUE;
    Painter outline(*dc, dc->pen()->color);
    if (dc->pen()->width <= 1) {
        for (int i = 0; i < count; ++i)
            walkLine(points[i], points[(i + 1) % count], outline.window(0),
                     [&](int x, int y) { outline.plot(x, y); });
    } else {
        PixelSet set;
        const int w = dc->pen()->width;
        for (int i = 0; i < count; ++i)
            addWideLine(set, points[i], points[(i + 1) % count], w, outline.window(w));
        set.paint(outline);
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = liveDC(hdc);
    if (!dc) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (!dc->surface()) return TRUE;
    const bool pen = !dc->pen()->isNull();
    // Without a pen the fill stops one pixel short of the right and bottom edges.
    const int w =
        pen ? std::min({dc->pen()->width, (right - left + 1) / 2, (bottom - top + 1) / 2}) : 0;
    if (!dc->brush()->hollow) {
        Painter fill(*dc, dc->brush()->color);
        const int fl = pen ? left + w : left, ft = pen ? top + w : top;
        const int fr = pen ? right - w : right - 1, fb = pen ? bottom - w : bottom - 1;
        for (int y = std::max(ft, 0); y < std::min(fb, dc->surface()->height()); ++y)
            fill.span(y, fl, fr);
    }
    if (!pen) return TRUE;
    Painter outline(*dc, dc->pen()->color);
    for (int y = std::max(top, 0); y < std::min(bottom, dc->surface()->height()); ++y) {
        if (y < top + w || y >= bottom - w) {
            outline.span(y, left, right);
        } else {
            outline.span(y, left, left + w);
            outline.span(y, right - w, right);
        }
    }
    return TRUE;
}
