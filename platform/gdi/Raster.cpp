/*
 * Gathers a wide line's pixels as overlapping square stamps, then drops the repeats and paints the
 * rest in runs.
 */
#include "Raster.h"

#include <algorithm>

namespace mirelo::gdi {

void PixelSet::addStamp(int x, int y, int width) {
    // Width 3 gives offsets -1 to 1, width 4 gives -2 to 1.
    const int lo = -(width / 2), hi = (width - 1) / 2;
    for (int dy = lo; dy <= hi; ++dy)
        for (int dx = lo; dx <= hi; ++dx)
            add(x + dx, y + dy);
}

void PixelSet::paint(Painter& painter) {
    // Sorting by row, then x, puts repeats side by side for unique and neighbours in sequence for
    // the runs.
    std::sort(points_.begin(), points_.end(),
              [](POINT a, POINT b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    for (std::size_t i = 0; i < points_.size();) {
        // Paint runs of neighbours in a row as spans.
        std::size_t j = i + 1;
        while (j < points_.size() && points_[j].y == points_[i].y &&
               points_[j].x == points_[j - 1].x + 1)
            ++j;
        painter.span(points_[i].y, points_[i].x, points_[j - 1].x + 1);
        i = j;
    }
    points_.clear();
}

void addWideLine(PixelSet& set, POINT a, POINT b, int width, const RECT& window) {
    walkLine(a, b, window, [&](int x, int y) { set.addStamp(x, y, width); });
    // walkLine leaves b out, so it is stamped here; a line of no length gets just this stamp.
    if (b.x >= window.left && b.x < window.right && b.y >= window.top && b.y < window.bottom)
        set.addStamp(b.x, b.y, width);
}

} // namespace mirelo::gdi
