// A font made from a LOGFONT: the face found through fontconfig, sized and scaled with FreeType,
// and the antialiased coverage of a line of text in it, shaped by HarfBuzz and in bidirectional
// order; a character the face lacks comes from the face fontconfig names for it. Device
// contexts blend the coverage.
#pragma once

#include "LogFont.h"
#include "platform/kernel/WinDef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo::gdi {

struct FontMetrics {
    int height = 0; // ascent + descent: the cell height
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    std::string faceName; // the family actually used
};

// Coverage of one line of text: 0 = untouched, 255 = fully covered. The mask covers the ink
// only; its (0, 0) lies at (originX, originY) relative to the pen position at the baseline, y
// growing down (originY is negative above the baseline); rows are `width` bytes apart.
struct GlyphRun {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    int advance = 0; // total advance of the line, as the text extent reports it
    std::vector<std::uint8_t> coverage;
};

// A glyph of one of a font's faces: what a shaped line is made of, and what a stamp of it
// names to find it again. The font's own face is face 0; the faces it falls back on follow.
using GlyphId = std::uint32_t;
constexpr GlyphId MakeGlyphId(unsigned face, std::uint32_t index) {
    return (GlyphId(face) << 16) | (index & 0xFFFF);
}
constexpr unsigned FaceOf(GlyphId id) {
    return id >> 16;
}
constexpr std::uint32_t IndexOf(GlyphId id) {
    return id & 0xFFFF;
}

// A glyph of a shaped line with the place of its origin, relative to the pen position at the
// line's start on the baseline, in whole pixels, y growing down.
struct LaidGlyph {
    GlyphId glyph = 0;
    int x = 0;
    int y = 0;
};

// One glyph of a line with ink: its coverage, rows `width` bytes apart, with the top-left at
// (x, y) relative to the pen position at the line's start on the baseline, y growing down.
struct PlacedGlyph {
    GlyphId glyph = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* coverage = nullptr;
};

class FontFace {
  public:
    FontFace();
    // Never fails: an unknown face name falls back to fontconfig's choice for the family.
    // A request made again soon after hands back the same face, glyph cache and all.
    static std::shared_ptr<FontFace> Create(const LOGFONT& lf);
    virtual ~FontFace() = default;

    virtual const FontMetrics& metrics() const = 0;
    // Width of the text (sum of advances) and the cell height.
    virtual SIZE extent(std::string_view utf8) const = 0;
    // The coverage of the text as one mask, from its layout; the reference stays valid until
    // the next render on this face, which other fonts of the same request share.
    const GlyphRun& render(std::string_view utf8) const;
    // The text shaped: all its glyphs, from left to right, and the line's advance.
    virtual int shape(std::string_view utf8, std::vector<LaidGlyph>& glyphs) const = 0;
    // The glyphs of the text that have ink, shaped and in the order they stand from left to
    // right, and the line's advance; the coverage stays valid until the next call on this face.
    virtual int layout(std::string_view utf8, std::vector<PlacedGlyph>& glyphs) const = 0;
    // A glyph of layout's with the pen at (0, 0); false when it has no ink. The coverage stays
    // valid as layout's does.
    virtual bool glyphOf(GlyphId id, PlacedGlyph& glyph) const = 0;

    // A number no other face of the process has had: what this face drew can be known again.
    std::uint64_t id() const { return id_; }

  private:
    std::uint64_t id_;
    mutable std::string runText_;
    mutable bool runValid_ = false;
    mutable GlyphRun run_;
};

} // namespace mirelo::gdi
