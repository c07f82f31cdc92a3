// A rectangle of pixels that device contexts draw on. Colour surfaces hold 32-bit pixels laid out
// as 0x00RRGGBB (what a QImage of Format_RGB32 reads); monochrome surfaces hold one bit a pixel
// (1 = white), packed most significant bit first, rows padded to 32 bits.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirelo::gdi {

class Surface {
  public:
    enum class Format { Colour32, Mono1 };

    Surface() = default;
    Surface(int width, int height, Format format = Format::Colour32);
    // A copy always owns its pixels; a move takes the memory it drew on with it.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    bool isMono() const { return format_ == Format::Mono1; }

    // Colour32: pixels of one row; stride() pixels apart. Whoever reads or writes pixels comes
    // through here or data(), which first restores what a repeated copy left for later.
    std::uint32_t* row(int y) {
        settle();
        return data_ + std::size_t(y) * stride_;
    }
    const std::uint32_t* row(int y) const {
        settle();
        return data_ + std::size_t(y) * stride_;
    }
    const std::uint32_t* data() const {
        settle();
        return data_;
    }
    int stride() const { return stride_; } // in 32-bit words for both formats

    // Reallocates to a new size, in memory of its own; the content becomes black.
    void resize(int width, int height);

    // Draws from now on into memory someone else owns (a window's backing store, so that what
    // is drawn need not be copied to be shown), keeping the current content. The memory must
    // hold height rows of stride words and outlive the use; resize() lets go of it.
    void adopt(std::uint32_t* memory, int width, int height, int stride);
    bool isAdopted() const { return data_ != pixels_.get(); }

    // Drawing adds to the damaged area; the window shows it and clears it after each message.
    // Whoever writes pixels adds their damage: it is also what tells a copy of this surface
    // that it is out of date.
    void addDamage(const RECT& r);
    bool hasDamage() const {
        settle();
        return !damage_.empty();
    }
    const std::vector<RECT>& damage() const {
        settle();
        return damage_;
    }
    void clearDamage() { damage_.clear(); }

    // A number that changes with every change of the pixels, never the same for two surfaces.
    std::uint64_t generation() const { return generation_; }

    // What a plain copy left here: the pixels of `to` equal those of a source (a surface at a
    // generation, or a solid pixel) from `from`. Drawing since is kept, so that the same copy
    // again need only redo that.
    struct Mirror {
        const void* source = nullptr; // compared, never followed; none for a solid fill
        // The source's generation, or the pixel of a solid fill.
        std::uint64_t generation = 0;
        RECT to{};
        POINT from{};
        std::uint8_t code = 0;
        bool operator==(const Mirror&) const = default;
    };
    const Mirror* mirror() const { return mirror_ ? &*mirror_ : nullptr; }
    const std::vector<RECT>& drawnSinceMirror() const { return drawnSince_; }
    void setMirror(const Mirror& m);

    // A drawing whose pixels follow from itself and what lies under it (a glyph of a font in a
    // colour at a place), so that drawn again over the same copy it leaves the same pixels.
    struct Stamp {
        std::uint64_t maker = 0; // e.g. the font's number
        std::uint64_t what = 0;  // e.g. the glyph and the colour
        POINT at{};              // where the drawing is anchored
        RECT box{};              // the pixels it may have changed, on the surface
        bool operator==(const Stamp&) const = default;
    };
    // Damage by a stamp: kept apart from other drawing since the mirror as long as it lies on
    // the mirrored pixels alone.
    void addStamp(const Stamp& stamp);
    const std::vector<Stamp>& stampsSinceMirror() const { return stamps_; }
    // A repeated solid copy over `within` leaves the pixels of the stamps inside it as they
    // are, to be restored to `pixel` on the next read or write, unless the same stamp is drawn
    // again first.
    void deferStamps(std::uint32_t pixel, const RECT& within);
    // True when the pixels already hold the stamp (drawn, then left by a repeated copy): it
    // counts as drawn again, with nothing to do.
    bool redrawn(const Stamp& stamp);

    // The whole surface in one colour, written when the pixels are first read or drawn on: a
    // surface resized again before that costs no fill. Colour surfaces only.
    void fillWhenUsed(std::uint32_t pixel);

    // Drawing a stamp over what a repeated fill still owes, in one pass: the fill's pixel when
    // `box` lies on a solid fill with nothing drawn over it since but the stamps owed; then the
    // stamps owed under `box` that the taker can draw over (`known`), whose pixels it restores
    // itself, writing through rowAsIs() (the others are restored here); then the new stamp and
    // every pixel that changed.
    std::optional<std::uint32_t> fillUnder(const RECT& box) const;
    std::vector<Stamp> takeOwed(const RECT& box, const std::function<bool(const Stamp&)>& known);
    std::uint32_t* rowAsIs(int y) { return data_ + std::size_t(y) * stride_; }
    void addReplacement(const Stamp& stamp, const RECT& changed);

  private:
    void renew();
    void settle() const {
        if (!deferred_.empty()) restoreDeferred();
    }
    void restoreDeferred() const;

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    Format format_ = Format::Colour32;
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    using Pixels = std::unique_ptr<std::uint32_t[], Free>;
    static Pixels zeroed(std::size_t words);
    Pixels pixels_;
    std::uint32_t* data_ = nullptr;
    std::vector<RECT> damage_;
    std::uint64_t generation_ = 0;
    std::optional<Mirror> mirror_;
    std::vector<RECT> drawnSince_;
    std::vector<Stamp> stamps_;
    struct Deferred {
        Stamp stamp;
        std::uint32_t pixel;
    };
    void restore(const Deferred& owed) const; // its box to its pixel, shown
    // Restoring writes pixels a reader is owed: logically the surface already holds them.
    mutable std::vector<Deferred> deferred_;
};

} // namespace mirelo::gdi
