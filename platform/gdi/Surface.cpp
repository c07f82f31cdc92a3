#include "Surface.h"

#include <algorithm>

namespace mirelo::gdi {

Surface::Surface(int width, int height, Format format) : format_(format) {
    resize(width, height);
}

Surface::Surface(const Surface& other) {
    *this = other;
}

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    width_ = other.width_, height_ = other.height_, format_ = other.format_;
    stride_ = format_ == Format::Mono1 ? (width_ + 31) / 32 : width_;
    pixels_.assign(std::size_t(stride_) * height_, 0);
    data_ = pixels_.data();
    for (int y = 0; y < height_; ++y)
        std::copy_n(other.row(y), stride_, row(y));
    damage_ = other.damage_;
    return *this;
}

Surface::Surface(Surface&& other) noexcept {
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    const bool adopted = other.isAdopted();
    width_ = other.width_, height_ = other.height_, stride_ = other.stride_;
    format_ = other.format_;
    pixels_ = std::move(other.pixels_);
    data_ = adopted ? other.data_ : pixels_.data();
    damage_ = std::move(other.damage_);
    other.pixels_.clear();
    other.data_ = nullptr;
    other.width_ = other.height_ = other.stride_ = 0;
    return *this;
}

void Surface::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = format_ == Format::Mono1 ? (width_ + 31) / 32 : width_;
    pixels_.assign(std::size_t(stride_) * height_, 0);
    data_ = pixels_.data();
    damage_.clear();
}

void Surface::adopt(std::uint32_t* memory, int width, int height, int stride) {
    if (!memory || format_ != Format::Colour32 || width < 0 || height < 0 || stride < width) return;
    const int rows = std::min(height, height_), cols = std::min(width, width_);
    for (int y = 0; y < rows; ++y)
        std::copy_n(row(y), cols, memory + std::size_t(y) * stride);
    width_ = width, height_ = height, stride_ = stride;
    data_ = memory;
    pixels_.clear();
    pixels_.shrink_to_fit();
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
