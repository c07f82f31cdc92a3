/*
 * A small antialiased painter. Each shape supplies a bounding box and an inside test to cover,
 * which samples every pixel of the box on a grid and blends the paint by the share of samples that
 * hit. Pixels hold premultiplied colour, so later shapes mix correctly over partly transparent
 * ones, and argb divides the alpha out again at the end. Shapes use drawing units, which scale_
 * turns into pixels.
 */
#include "resources/Canvas.h"

#include <algorithm>
#include <cmath>

namespace mirelo::resources {

namespace {

float channel(std::uint32_t rgb, int shift) {
    return float((rgb >> shift) & 0xFF) / 255.0f;
}

float distanceToSegment(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // A segment of no length keeps t at 0, so the distance is to its one point and the line
    // becomes a dot. Clamping t gives longer lines round ends.
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

Canvas::Canvas(int width, int height, float scale, int samples)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), scale_(scale),
      samples_(std::max(samples, 1)), pixels_(std::size_t(width_) * std::size_t(height_)) {}

// The box must enclose the whole shape, since points well outside it are never tested. Pixels
// beyond the canvas are clipped off here, so callers may draw past the edges.
template <class Inside> void Canvas::cover(Box box, const Paint& paint, Inside inside) {
    const int x0 = std::max(0, int(std::floor(box.left * scale_)));
    const int y0 = std::max(0, int(std::floor(box.top * scale_)));
    const int x1 = std::min(width_, int(std::ceil(box.right * scale_)) + 1);
    const int y1 = std::min(height_, int(std::ceil(box.bottom * scale_)) + 1);
    const float step = 1.0f / float(samples_);
    const float perSample = 1.0f / float(samples_ * samples_);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            float covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < samples_; ++sy)
                for (int sx = 0; sx < samples_; ++sx) {
                    // Samples lie in the middle of their cells: with 4 per side, at 0.125, 0.375,
                    // 0.625 and 0.875 of the pixel, then converted back to drawing units.
                    const Point p{(float(px) + (float(sx) + 0.5f) * step) / scale_,
                                  (float(py) + (float(sy) + 0.5f) * step) / scale_};
                    if (!inside(p)) continue;
                    // The gradient depends on y alone. Equal ends mean the top colour throughout,
                    // and the clamp extends the end colours beyond the range.
                    float t = paint.y1 != paint.y0 ? (p.y - paint.y0) / (paint.y1 - paint.y0) : 0;
                    t = std::clamp(t, 0.0f, 1.0f);
                    r += channel(paint.top, 16) * (1 - t) + channel(paint.bottom, 16) * t;
                    g += channel(paint.top, 8) * (1 - t) + channel(paint.bottom, 8) * t;
                    b += channel(paint.top, 0) * (1 - t) + channel(paint.bottom, 0) * t;
                    covered += 1;
                }
            if (covered == 0) continue;
            // Source over destination, with the covered share of the pixel as opacity.
            const float a = covered * perSample * paint.alpha;
            // The colour sums already grow with the number of hits, so they take the weight of one
            // sample; multiplying by a would count the coverage twice.
            const float k = perSample * paint.alpha;
            Premultiplied& d = pixels_[index(px, py)];
            d.r = r * k + d.r * (1 - a);
            d.g = g * k + d.g * (1 - a);
            d.b = b * k + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
}

void Canvas::fillEllipse(Point c, float rx, float ry, const Paint& paint) {
    // A zero radius would divide by zero in the test below.
    if (rx <= 0 || ry <= 0) return;
    cover({c.x - rx, c.y - ry, c.x + rx, c.y + ry}, paint, [&](Point p) {
        const float u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
        return u * u + v * v <= 1;
    });
}

void Canvas::fillRing(Point c, float outer, float inner, const Paint& paint) {
    cover({c.x - outer, c.y - outer, c.x + outer, c.y + outer}, paint, [&](Point p) {
        const float d = std::hypot(p.x - c.x, p.y - c.y);
        return d <= outer && d >= inner;
    });
}

void Canvas::fillRoundRect(Point tl, Point br, float radius, const Paint& paint) {
    cover({tl.x, tl.y, br.x, br.y}, paint, [&](Point p) {
        if (p.x < tl.x || p.x > br.x || p.y < tl.y || p.y > br.y) return false;
        // Distance from the inner rectangle whose corners are the centres of the rounding.
        const float dx = std::max({tl.x + radius - p.x, p.x - (br.x - radius), 0.0f});
        const float dy = std::max({tl.y + radius - p.y, p.y - (br.y - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
    });
}

void Canvas::fillPolygon(std::span<const Point> points, const Paint& paint) {
    if (points.size() < 3) return;
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Point p : points)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    cover(box, paint, [&](Point p) {
        // Counts edges crossing the point's height on one side, upward against downward, so the
        // points may run in either direction. Each height test includes one end of the edge only,
        // which keeps a shared corner from counting twice.
        int winding = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i], b = points[(i + 1) % points.size()];
            const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
            if (a.y > p.y && b.y <= p.y && side < 0) --winding;
        }
        return winding != 0;
    });
}

void Canvas::drawLine(Point from, Point to, float width, const Paint& paint) {
    const float h = width / 2;
    // Half the width is added all round to make room for the round ends.
    cover({std::min(from.x, to.x) - h, std::min(from.y, to.y) - h, std::max(from.x, to.x) + h,
           std::max(from.y, to.y) + h},
          paint, [&](Point p) { return distanceToSegment(p, from, to) <= h; });
}

std::vector<std::uint32_t> Canvas::argb() const {
    std::vector<std::uint32_t> out(pixels_.size());
    auto byte = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Premultiplied& p = pixels_[i];
        // Untouched pixels stay 0, fully transparent, and are kept out of the division.
        if (p.a <= 0) continue;
        // Red covering half a pixel is stored as 0.5 with alpha 0.5, and comes out as full red,
        // 255, with alpha 128.
        out[i] = byte(p.a) << 24 | byte(p.r / p.a) << 16 | byte(p.g / p.a) << 8 | byte(p.b / p.a);
    }
    return out;
}

// Angle 0 points up and grows clockwise, as y points down; a negative radius lands on the opposite
// side.
Point Polar(Point centre, float radius, float angle) {
    return {centre.x + std::sin(angle) * radius, centre.y - std::cos(angle) * radius};
}

} // namespace mirelo::resources
