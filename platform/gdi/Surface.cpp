#include "Surface.h"

#include "Rects.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace mirelo::gdi {

namespace {

std::atomic<std::uint64_t> generations{0};

std::int64_t area(const RECT& r) {
    return std::int64_t(r.right - r.left) * (r.bottom - r.top);
}

// Enough for the pieces of a few lines; past it, pieces merge where that adds the least.
constexpr std::size_t kMaxRects = 128;

// Adds c to a short list of rectangles covering what was drawn. It merges with a rectangle
// when the union shows no more than the two hold, so that runs along a row or a column become
// one, while the pieces of a slanted line stay apart.
void addRect(std::vector<RECT>& list, const RECT& c) {
    auto merged = std::find_if(list.begin(), list.end(), [&](const RECT& d) {
        return area(Union(d, c)) <= area(d) + area(c);
    });
    if (merged == list.end() && list.size() >= kMaxRects)
        merged = std::min_element(list.begin(), list.end(), [&](const RECT& a, const RECT& b) {
            return area(Union(a, c)) - area(a) < area(Union(b, c)) - area(b);
        });
    if (merged == list.end()) {
        list.push_back(c);
        return;
    }
    const RECT u = Union(*merged, c);
    *merged = u;
    // What the grown rectangle now holds need not go out twice.
    std::erase_if(list, [&](const RECT& d) {
        return &d != &*merged && d.left >= u.left && d.top >= u.top && d.right <= u.right &&
               d.bottom <= u.bottom;
    });
}

} // namespace

// Zeroed pages straight from the system, not written: a bitmap that is never drawn on (the
// frame of a clock without a picture) takes no memory.
Surface::Pixels Surface::zeroed(std::size_t words) {
    void* p = std::calloc(std::max<std::size_t>(words, 1), sizeof(std::uint32_t));
    if (!p) throw std::bad_alloc();
    return Pixels(static_cast<std::uint32_t*>(p));
}

void Surface::renew() {
    generation_ = ++generations;
    mirror_.reset();
    drawnSince_.clear();
    stamps_.clear();
}

Surface::Surface(int width, int height, Format format) : format_(format) {
    resize(width, height);
}

Surface::Surface(const Surface& other) {
    *this = other;
}

Surface& Surface::operator=(const Surface& other) {
    if (this == &other) return *this;
    deferred_.clear(); // the pixels it was owed are replaced
    width_ = other.width_, height_ = other.height_, format_ = other.format_;
    stride_ = format_ == Format::Mono1 ? (width_ + 31) / 32 : width_;
    pixels_ = zeroed(std::size_t(stride_) * height_);
    data_ = pixels_.get();
    for (int y = 0; y < height_; ++y)
        std::copy_n(other.row(y), stride_, row(y));
    damage_ = other.damage_;
    renew();
    return *this;
}

Surface::Surface(Surface&& other) noexcept {
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    deferred_.clear();
    other.settle();
    const bool adopted = other.isAdopted();
    width_ = other.width_, height_ = other.height_, stride_ = other.stride_;
    format_ = other.format_;
    pixels_ = std::move(other.pixels_);
    data_ = adopted ? other.data_ : pixels_.get();
    damage_ = std::move(other.damage_);
    renew();
    other.renew();
    other.pixels_.reset();
    other.data_ = nullptr;
    other.width_ = other.height_ = other.stride_ = 0;
    return *this;
}

void Surface::resize(int width, int height) {
    deferred_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = format_ == Format::Mono1 ? (width_ + 31) / 32 : width_;
    pixels_ = zeroed(std::size_t(stride_) * height_);
    data_ = pixels_.get();
    damage_.clear();
    renew();
}

void Surface::adopt(std::uint32_t* memory, int width, int height, int stride) {
    if (!memory || format_ != Format::Colour32 || width < 0 || height < 0 || stride < width) return;
    const int rows = std::min(height, height_), cols = std::min(width, width_);
    for (int y = 0; y < rows; ++y)
        std::copy_n(row(y), cols, memory + std::size_t(y) * stride);
    if (width != width_ || height != height_) renew();
    width_ = width, height_ = height, stride_ = stride;
    data_ = memory;
    pixels_.reset();
}

void Surface::addDamage(const RECT& r) {
    generation_ = ++generations;
    RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width_),
           std::min(r.bottom, height_)};
    if (c.left >= c.right || c.top >= c.bottom) return;
    addRect(damage_, c);
    if (!mirror_) return;
    addRect(drawnSince_, c);
    // A stamp drawn over is no longer known by itself.
    std::erase_if(stamps_, [&](const Stamp& s) {
        if (!Overlaps(s.box, c)) return false;
        addRect(drawnSince_, s.box);
        return true;
    });
}

void Surface::addStamp(const Stamp& stamp) {
    const RECT& b = stamp.box;
    const bool alone = std::none_of(drawnSince_.begin(), drawnSince_.end(),
                                    [&](const RECT& d) { return Overlaps(d, b); }) &&
                       std::none_of(stamps_.begin(), stamps_.end(),
                                    [&](const Stamp& s) { return Overlaps(s.box, b); });
    if (!mirror_ || !alone || !Contains(mirror_->to, b) || IsEmpty(b)) {
        addDamage(b);
        return;
    }
    generation_ = ++generations;
    addRect(damage_, b);
    stamps_.push_back(stamp);
}

void Surface::setMirror(const Mirror& m) {
    // What a deferral owes belongs to the copy it was made for.
    if (!mirror_ || !(*mirror_ == m)) settle();
    mirror_ = m;
    drawnSince_.clear();
    stamps_.clear();
}

void Surface::deferStamps(std::uint32_t pixel, const RECT& within) {
    if (isMono()) return;
    std::erase_if(stamps_, [&](const Stamp& s) {
        if (!Contains(within, s.box)) return false;
        deferred_.push_back({s, pixel});
        return true;
    });
}

bool Surface::redrawn(const Stamp& stamp) {
    auto found = std::find_if(deferred_.begin(), deferred_.end(),
                              [&](const Deferred& d) { return d.stamp == stamp; });
    if (found == deferred_.end() || !mirror_) return false;
    deferred_.erase(found);
    generation_ = ++generations;
    stamps_.push_back(stamp);
    return true;
}

void Surface::fillWhenUsed(std::uint32_t pixel) {
    if (isMono()) return;
    deferred_.clear();
    mirror_.reset();
    drawnSince_.clear();
    stamps_.clear();
    if (width_ > 0 && height_ > 0)
        deferred_.push_back({Stamp{0, 0, {}, {0, 0, width_, height_}}, pixel});
}

std::optional<std::uint32_t> Surface::fillUnder(const RECT& box) const {
    if (!mirror_ || mirror_->source || isMono() || !Contains(mirror_->to, box)) return {};
    const auto over = [&](const RECT& r) { return Overlaps(r, box); };
    if (std::any_of(drawnSince_.begin(), drawnSince_.end(), over) ||
        std::any_of(stamps_.begin(), stamps_.end(), [&](const Stamp& s) { return over(s.box); }))
        return {};
    return std::uint32_t(mirror_->generation) & 0x00FFFFFF;
}

std::vector<Surface::Stamp> Surface::takeOwed(const RECT& box,
                                              const std::function<bool(const Stamp&)>& known) {
    std::vector<Stamp> taken;
    std::erase_if(deferred_, [&](const Deferred& d) {
        if (!Overlaps(d.stamp.box, box)) return false;
        if (known(d.stamp))
            taken.push_back(d.stamp);
        else
            restore(d);
        return true;
    });
    return taken;
}

void Surface::addReplacement(const Stamp& stamp, const RECT& changed) {
    generation_ = ++generations;
    if (!IsEmpty(changed)) addRect(damage_, changed);
    stamps_.push_back(stamp);
}

void Surface::restoreDeferred() const {
    // Taken out first: the writes below must not come back here.
    std::vector<Deferred> owed;
    owed.swap(deferred_);
    for (const Deferred& d : owed)
        restore(d);
}

void Surface::restore(const Deferred& owed) const {
    const RECT& b = owed.stamp.box;
    for (int y = b.top; y < b.bottom; ++y)
        std::fill(data_ + std::size_t(y) * stride_ + b.left,
                  data_ + std::size_t(y) * stride_ + b.right, owed.pixel);
    // The restored pixels are the mirror's again: damage, not drawing since.
    auto& self = const_cast<Surface&>(*this);
    self.generation_ = ++generations;
    addRect(self.damage_, b);
}

} // namespace mirelo::gdi
