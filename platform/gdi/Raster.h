// Shared pieces of the line and shape drawing: the pixel walk of a line, and the painter that
// puts pixels through the DC's ROP2 mode and records the damage.
#pragma once

#include "DeviceContext.h"
#include "Rop.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace mirelo::gdi {

// ceil(a / b) and floor(a / b) for b > 0.
constexpr std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return -ceilDiv(-a, b);
}

// Calls plot(x, y) for every pixel of the line from a to b, b itself left out. Along the major
// axis each step lights the pixel nearest the true line; a tie goes to the smaller coordinate.
// The rounding depends only on where the line lies, so a line and its reverse light the same
// pixels, and lines mirrored about an axis are mirror images wherever no tie occurs.
// Only the steps whose major coordinate lies within the window are walked.
template <class Plot> void walkLine(POINT a, POINT b, const RECT& window, Plot&& plot) {
    const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    // Steps t in [0, n) whose coordinate c + step * t lies in [lo, hi).
    const auto range = [](std::int64_t c, int step, std::int64_t n, std::int64_t lo,
                          std::int64_t hi, std::int64_t& t0, std::int64_t& t1) {
        if (step > 0) {
            t0 = std::max<std::int64_t>(0, lo - c);
            t1 = std::min<std::int64_t>(n, hi - c);
        } else {
            t0 = std::max<std::int64_t>(0, c - hi + 1);
            t1 = std::min<std::int64_t>(n, c - lo + 1);
        }
    };
    std::int64_t t0 = 0, t1 = 0;
    if (adx >= ady) {
        if (adx == 0) return;
        const int step = dx > 0 ? 1 : -1;
        range(a.x, step, adx, window.left, window.right, t0, t1);
        // y = a.y + round(t * dy / adx), ties down: ceil((2 t dy - adx) / (2 adx)), kept
        // incrementally: q * den - r is the numerator, with 0 <= r < den.
        const std::int64_t den = 2 * adx, inc = 2 * dy;
        std::int64_t q = ceilDiv(2 * t0 * dy - adx, den), r = q * den - (2 * t0 * dy - adx);
        for (std::int64_t t = t0; t < t1; ++t) {
            plot(int(a.x + step * t), int(a.y + q));
            r -= inc;
            if (r < 0)
                ++q, r += den;
            else if (r >= den)
                --q, r -= den;
        }
    } else {
        const int step = dy > 0 ? 1 : -1;
        range(a.y, step, ady, window.top, window.bottom, t0, t1);
        const std::int64_t den = 2 * ady, inc = 2 * dx;
        std::int64_t q = ceilDiv(2 * t0 * dx - ady, den), r = q * den - (2 * t0 * dx - ady);
        for (std::int64_t t = t0; t < t1; ++t) {
            plot(int(a.x + q), int(a.y + step * t));
            r -= inc;
            if (r < 0)
                ++q, r += den;
            else if (r >= den)
                --q, r -= den;
        }
    }
}

// Puts pixels through a ROP2 mode with one colour, clipped to the DC's target.
class Painter {
  public:
    Painter(const DeviceContext& dc, COLORREF color)
        : dc_(dc), surface_(dc.surface()), masks_(rop2Masks(dc.rop2, dc.pixelFor(color))),
          keep_(surface_ && surface_->isMono() ? monoWhite : rgbMask) {
        // Kept in members: a pixel written through a uint32_t may alias the surface's ints,
        // which would make the compiler read them again for every pixel.
        if (surface_) {
            width_ = unsigned(surface_->width());
            height_ = unsigned(surface_->height());
            mono_ = surface_->isMono();
            if (!mono_ && height_ > 0) rows_ = surface_->row(0), stride_ = surface_->stride();
        }
    }
    ~Painter() {
        if (touched_) dc_.damage(bounds_);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void plot(int x, int y) {
        if (put(x, y)) grow(x, y, x + 1, y + 1);
    }
    // Paints one pixel without growing the damaged area (the caller adds it with touch);
    // false when the pixel lies outside the target.
    bool put(int x, int y) {
        if (unsigned(x) >= width_ || unsigned(y) >= height_) return false;
        if (mono_) {
            writePixel(*surface_, x, y, applyRop2(readPixel(*surface_, x, y), masks_) & keep_);
        } else {
            std::uint32_t& p = rows_[std::size_t(y) * stride_ + x];
            p = applyRop2(p, masks_) & keep_;
        }
        return true;
    }
    void touch(const RECT& r) {
        if (r.left < r.right && r.top < r.bottom) grow(r.left, r.top, r.right, r.bottom);
    }
    // The surface with a margin: where a stamp of that size can still touch a pixel.
    RECT window(int margin) const {
        if (!surface_) return {};
        return {-margin, -margin, surface_->width() + margin, surface_->height() + margin};
    }
    // Pixels [x0, x1) of row y.
    void span(int y, int x0, int x1) {
        if (!surface_ || y < 0 || y >= surface_->height()) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, surface_->width());
        if (x0 >= x1) return;
        if (surface_->isMono()) {
            for (int x = x0; x < x1; ++x)
                writePixel(*surface_, x, y, applyRop2(readPixel(*surface_, x, y), masks_));
        } else {
            std::uint32_t* row = surface_->row(y);
            for (int x = x0; x < x1; ++x)
                row[x] = applyRop2(row[x], masks_) & rgbMask;
        }
        grow(x0, y, x1, y + 1);
    }

  private:
    void grow(int l, int t, int r, int b) {
        if (!touched_) {
            bounds_ = {l, t, r, b};
            touched_ = true;
            return;
        }
        bounds_ = {std::min(bounds_.left, l), std::min(bounds_.top, t), std::max(bounds_.right, r),
                   std::max(bounds_.bottom, b)};
    }

    const DeviceContext& dc_;
    Surface* surface_;
    Rop2Masks masks_;
    std::uint32_t keep_;
    unsigned width_ = 0, height_ = 0; // nothing is drawn without a surface
    bool mono_ = false;
    std::uint32_t* rows_ = nullptr;
    std::size_t stride_ = 0;
    RECT bounds_{};
    bool touched_ = false;
};

// A set of pixels gathered before painting, so that a wide pen or a closed figure paints each
// pixel once: an inverting outline drawn twice then restores every pixel.
class PixelSet {
  public:
    void add(int x, int y) { points_.push_back({x, y}); }
    // A square of the pen's width around (x, y): offsets -(w/2) .. (w-1)/2.
    void addStamp(int x, int y, int width);
    void paint(Painter& painter);

  private:
    std::vector<POINT> points_;
};

// The pixels of a wide-pen line, both ends included, within the window.
void addWideLine(PixelSet& set, POINT a, POINT b, int width, const RECT& window);

} // namespace mirelo::gdi
