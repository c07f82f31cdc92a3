// One face at a font's em: its FreeType size with the transform that keeps the em exact, the
// glyphs it has rasterised, and the HarfBuzz font that shapes runs of text in it.
#pragma once

#include "FontRaster.h"
#include "LoadedFace.h"
#include "TextRuns.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mirelo::gdi {

struct Glyph {
    int left = 0; // ink box relative to the pen at the baseline, y down
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

class SizedFace {
  public:
    SizedFace(std::shared_ptr<LoadedFace> face, double emX, double emY, FaceStyle style);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    const LoadedFace& loaded() const { return *face_; }
    std::uint32_t index(char32_t c) const;

    // The glyph rasterised once; the reference stays valid until clearGlyphs.
    const Glyph& glyph(std::uint32_t index);
    std::size_t glyphBytes() const { return glyphBytes_; }
    void clearGlyphs();

    // Shapes the run of the line's characters and appends its glyphs, as face number `face`,
    // from left to right, the pen moving on from `pen`. Each glyph moves the pen by its own
    // whole-pixel advance, with what the face's positioning adds to it rounded, so that unkerned
    // text stands as the sum of its glyphs' advances.
    void shape(const std::vector<std::uint32_t>& line, const TextRun& run, unsigned face,
               std::vector<LaidGlyph>& out, int& pen);

  private:
    void rasterise(std::uint32_t index, Glyph& g) const;

    std::shared_ptr<LoadedFace> face_;
    FaceStyle style_;
    FT_Size size_ = nullptr;
    FT_Matrix matrix_{0x10000, 0, 0, 0x10000};
    hb_font_t* font_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::size_t glyphBytes_ = 0;
};

} // namespace mirelo::gdi
