/*
 * Merges damaged rectangles into fewer, larger boxes, greedily and without state kept between
 * calls. CoveredArea measures the union of the rectangles, and twice that figure is the budget of
 * pixels that may go out. DamageBoxes then joins the cheapest pair again and again, until the next
 * join would break the budget or, with few enough boxes left, is not worth a request. Empty
 * rectangles are dropped at the start.
 */
#include "DamageBoxes.h"

#include "platform/gdi/Rects.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace mirelo::owl {

namespace {

// About what the server's dispatch of one more box costs, in pixels copied.
constexpr std::int64_t kRequestPixels = 2048;

std::int64_t Area(const RECT& r) {
    return gdi::IsEmpty(r) ? 0 : std::int64_t(r.right - r.left) * (r.bottom - r.top);
}

} // namespace

// Sweeps the vertical strips between neighbouring distinct edges. No rectangle begins or ends
// inside a strip, so its merged spans give an exact height. (0, 0, 10, 10) and (5, 0, 15, 10) make
// three strips 5 wide and 10 high: 150 pixels, not 200.
std::int64_t CoveredArea(const std::vector<RECT>& rects) {
    std::vector<int> xs;
    for (const RECT& r : rects)
        if (!gdi::IsEmpty(r)) xs.insert(xs.end(), {int(r.left), int(r.right)});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::int64_t total = 0;
    std::vector<std::pair<int, int>> spans;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        spans.clear();
        for (const RECT& r : rects)
            if (!gdi::IsEmpty(r) && r.left <= xs[i] && r.right >= xs[i + 1])
                spans.emplace_back(r.top, r.bottom);
        std::sort(spans.begin(), spans.end());
        std::int64_t height = 0;
        int top = 0, bottom = 0;
        bool open = false;
        for (const auto& [t, b] : spans) {
            if (open && t <= bottom) {
                bottom = std::max(bottom, b);
                continue;
            }
            if (open) height += bottom - top;
            top = t;
            bottom = b;
            open = true;
        }
        if (open) height += bottom - top;
        total += height * (xs[i + 1] - xs[i]);
    }
    return total;
}

std::vector<RECT> DamageBoxes(const std::vector<RECT>& damage, std::size_t most) {
    std::vector<RECT> boxes;
    for (const RECT& r : damage)
        if (!gdi::IsEmpty(r)) boxes.push_back(r);
    if (boxes.size() < 2) return boxes;
    const std::int64_t budget = 2 * CoveredArea(boxes);
    std::int64_t sent = 0;
    for (const RECT& r : boxes)
        sent += Area(r);
    while (boxes.size() > 1) {
        // The pair whose box adds the fewest pixels to what goes out.
        std::size_t a = 0, b = 1;
        std::int64_t added = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Negative when the two overlap enough, so such pairs are joined first.
                const std::int64_t d =
                    Area(gdi::Union(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
                if (d < added) {
                    added = d;
                    a = i;
                    b = j;
                }
            }
        const RECT u = gdi::Union(boxes[a], boxes[b]);
        // What the grown box holds goes out with it.
        std::int64_t after = sent + Area(u);
        for (const RECT& r : boxes)
            if (gdi::Contains(u, r)) after -= Area(r);
        const bool tooMany = boxes.size() > most;
        // The budget holds even while there are too many boxes, so the result can exceed `most`.
        if (after > budget || (!tooMany && after - sent > kRequestPixels)) break;
        // Takes out at least the chosen pair, so each round shortens the list.
        std::erase_if(boxes, [&](const RECT& r) { return gdi::Contains(u, r); });
        boxes.push_back(u);
        sent = after;
    }
    return boxes;
}

} // namespace mirelo::owl
