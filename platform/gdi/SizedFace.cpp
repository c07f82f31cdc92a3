/*
 * Turns a loaded face at one em size and style into glyph coverage and laid-out text. shape sends
 * a run through HarfBuzz, whose advance callback returns to glyph, which rasterises with FreeType
 * on first use and caches the result; layout and drawing thus share the same widths. The FT_Face
 * is held through a shared pointer and carries the active size and transform, so rasterise sets
 * both for each glyph.
 */
#include "SizedFace.h"

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mirelo::gdi {
namespace {

constexpr double kShear = 0.2126;  // the slant FreeType uses for oblique faces
constexpr int kUnitsPerPixel = 64; // the HarfBuzz font's scale: 26.6, as FreeType's

// Half a pixel and up rounds away from the left, as desktop text rounds its positions.
int Pixels(hb_position_t units) {
    // The shift floors, so halves go right for negative values too: 32 gives 1, -32 gives 0 and
    // -33 gives -1.
    return (units + kUnitsPerPixel / 2) >> 6;
}

// The advance HarfBuzz starts from is the one the glyph is drawn with: the hinted, whole-pixel
// advance of the rasterised glyph, emboldening included.
hb_position_t AdvanceOf(hb_font_t*, void* face, hb_codepoint_t index, void*) {
    return static_cast<SizedFace*>(face)->glyph(index).advance * kUnitsPerPixel;
}

hb_font_funcs_t* DrawnAdvances() {
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_glyph_h_advance_func(f, AdvanceOf, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

} // namespace

SizedFace::SizedFace(std::shared_ptr<LoadedFace> face, double emX, double emY, FaceStyle style)
    : face_(std::move(face)), style_(style) {
    FT_Face f = face_->face();
    if (FT_New_Size(f, &size_) != 0) size_ = nullptr;
    if (size_ && FT_Activate_Size(size_) == 0 &&
        FT_Set_Char_Size(f, FT_F26Dot6(std::lround(emX * 64)), FT_F26Dot6(std::lround(emY * 64)),
                         72, 72) == 0) {
        // TrueType may round the em to whole pixels; the transform restores the size asked.
        double roundedX = double(f->size->metrics.x_scale) * f->units_per_EM / 65536 / 64;
        double roundedY = double(f->size->metrics.y_scale) * f->units_per_EM / 65536 / 64;
        // The scales above are 16.16 factors to 26.6 pixels. If 12.5 was rounded to 13, sx is 12.5
        // / 13 and xx becomes 63015; a zero scale leaves the factor at 1.
        double sx = roundedX > 0 ? emX / roundedX : 1;
        double sy = roundedY > 0 ? emY / roundedY : 1;
        matrix_.xx = FT_Fixed(std::lround(sx * 65536));
        // The shear takes y before yy corrects it, so sy is folded in to keep the slant in
        // proportion to the final height.
        matrix_.xy = style.oblique ? FT_Fixed(std::lround(kShear * sy * 65536)) : 0;
        matrix_.yx = 0;
        matrix_.yy = FT_Fixed(std::lround(sy * 65536));
    }
    // Everything but the advances (glyph lookup, the face's substitutions and positioning)
    // comes from HarfBuzz's own reading of the face.
    hb_font_t* parent = hb_font_create(face_->shapingFace());
    hb_font_set_scale(parent, int(std::lround(emX * kUnitsPerPixel)),
                      int(std::lround(emY * kUnitsPerPixel)));
    font_ = hb_font_create_sub_font(parent);
    hb_font_destroy(parent);
    // AdvanceOf casts this pointer back, so the object must stay at its address while font_ is in
    // use.
    hb_font_set_funcs(font_, DrawnAdvances(), this, nullptr);
    // Tells HarfBuzz of the slant that matrix_ draws, so that its offsets match the leaning
    // glyphs.
    if (style.oblique) hb_font_set_synthetic_slant(font_, float(kShear));
    buffer_ = hb_buffer_create();
}

// face_ is released only after this body, so the FT_Face is still there for FT_Done_Size.
SizedFace::~SizedFace() {
    hb_buffer_destroy(buffer_);
    hb_font_destroy(font_);
    if (size_) FT_Done_Size(size_);
}

std::uint32_t SizedFace::index(char32_t c) const {
    return FT_Get_Char_Index(face_->face(), c);
}

// A glyph that fails to rasterise is cached as well and not tried again. References end with
// clearGlyphs.
const Glyph& SizedFace::glyph(std::uint32_t index) {
    auto found = glyphs_.find(index);
    if (found != glyphs_.end()) return found->second;
    Glyph g;
    rasterise(index, g);
    glyphBytes_ += g.coverage.size() + sizeof(Glyph);
    return glyphs_.emplace(index, std::move(g)).first->second;
}

void SizedFace::clearGlyphs() {
    glyphs_.clear();
    glyphBytes_ = 0;
}

void SizedFace::shape(const std::vector<std::uint32_t>& line, const TextRun& run, unsigned face,
                      std::vector<LaidGlyph>& out, int& pen) {
    // This also forgets the last run's direction, script and language, hence the setting of them
    // below.
    hb_buffer_clear_contents(buffer_);
    // The whole line is context: letters join across a change of face.
    hb_buffer_add_codepoints(buffer_, line.data(), int(line.size()), unsigned(run.start),
                             int(run.length));
    hb_buffer_set_direction(buffer_, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (run.script != 0) hb_buffer_set_script(buffer_, hb_script_t(run.script));
    // Fills in only what is still unset, such as the script when run.script is 0.
    hb_buffer_guess_segment_properties(buffer_);
    static const hb_feature_t plain[] = {
        {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(font_, buffer_, run.letterByLetter ? plain : nullptr,
             run.letterByLetter ? unsigned(std::size(plain)) : 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(buffer_, &count);
    for (unsigned i = 0; i < count; ++i) {
        out.push_back({MakeGlyphId(face, info[i].codepoint), pen + Pixels(at[i].x_offset),
                       -Pixels(at[i].y_offset)});
        // Each step is rounded by itself to keep the pen on whole pixels: an advance of 640 kerned
        // by -40 is 600, which moves it 9.
        pen += Pixels(at[i].x_advance);
    }
}

void SizedFace::rasterise(std::uint32_t index, Glyph& g) const {
    FT_Face f = face_->face();
    if (!size_ || FT_Activate_Size(size_) != 0) return;
    FT_Matrix matrix = matrix_;
    FT_Set_Transform(f, &matrix, nullptr);
    bool loaded = FT_Load_Glyph(f, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0;
    // The transform stays on the face, so it is cleared before the failure return.
    FT_Set_Transform(f, nullptr, nullptr);
    if (!loaded) return;
    FT_GlyphSlot slot = f->glyph;
    if (style_.embolden) FT_GlyphSlot_Embolden(slot);
    // Read after emboldening, which widens the advance, and before the returns below, so that a
    // blank glyph such as a space keeps its width.
    g.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.coverage.resize(std::size_t(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y) {
        // A negative pitch stores the bottom row first: of 3 rows, y = 0 reads stored row 2. Rows
        // may be padded, so each is copied separately.
        const unsigned char* src = bm.pitch >= 0
                                       ? bm.buffer + std::ptrdiff_t(y) * bm.pitch
                                       : bm.buffer + std::ptrdiff_t(g.rows - 1 - y) * -bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + std::ptrdiff_t(y) * g.width);
    }
}

} // namespace mirelo::gdi
