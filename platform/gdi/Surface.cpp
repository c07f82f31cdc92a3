#include "Surface.h"

#include <algorithm>

namespace mirelo::gdi {

Surface::Surface(int width, int height, Format format) : format_(format) { resize(width, height); }

void Surface::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = format_ == Format::Mono1 ? (width_ + 31) / 32 : width_;
    pixels_.assign(std::size_t(stride_) * height_, 0);
    damage_.clear();
}

void Surface::addDamage(const RECT& r) {
    RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_),
           std::min(r.bottom, height_)};
    if (c.left >= c.right || c.top >= c.bottom) return;
    // Keep the list short: merge with a rectangle it overlaps or touches.
    for (RECT& d : damage_) {
        if (c.left <= d.right && d.left <= c.right && c.top <= d.bottom && d.top <= c.bottom) {
            d = {std::min(d.left, c.left), std::min(d.top, c.top), std::max(d.right, c.right),
                 std::max(d.bottom, c.bottom)};
            return;
        }
    }
    if (damage_.size() >= 8) {
        RECT& d = damage_.front();
        d = {std::min(d.left, c.left), std::min(d.top, c.top), std::max(d.right, c.right),
             std::max(d.bottom, c.bottom)};
        return;
    }
    damage_.push_back(c);
}

} // namespace mirelo::gdi
