/*
 * Opens font files with FreeType, reads their design-unit metrics, and turns a line of UTF-8 into
 * placed glyphs and coverage. LoadFace shares one open face per file and index; a font wraps that
 * face at one size and appends fallback faces as characters call for them. A line is decoded, each
 * character is given a face, the text is cut into visual runs, and each run's SizedFace adds its
 * glyphs and advance. Shaped lines and glyph coverage are cached separately, and both caches
 * change inside const methods, so calls on a font must come one at a time.
 */
#include "FontRaster.h"

#include "LoadedFace.h"
#include "RecentlyUsed.h"
#include "SizedFace.h"
#include "TextRuns.h"

#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace mirelo::gdi {

FreeTypeLibrary::FreeTypeLibrary() {
    // A null handle marks the failed start: LoadFace tests for it and the destructor skips it.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_) FT_Done_FreeType(library_);
}

// Takes over the caller's reference to the face, while HarfBuzz adds one of its own. Holding the
// library here keeps it alive for as long as the face is open.
LoadedFace::LoadedFace(std::shared_ptr<FreeTypeLibrary> library, FT_Face face)
    : library_(std::move(library)), face_(face), shapingFace_(hb_ft_face_create_referenced(face)) {}

// Drops both references to the face, HarfBuzz's and this object's. library_ is released after this
// body has run, so the face closes while its library still exists.
LoadedFace::~LoadedFace() {
    hb_face_destroy(shapingFace_);
    FT_Done_Face(face_);
}

namespace {

// The whole-pixel metrics of a size, as GetTextMetrics reports them.
FontMetrics SizeMetrics(const FaceSize& size) {
    FontMetrics m;
    m.height = size.height;
    m.ascent = size.ascent;
    m.descent = size.descent;
    m.internalLeading = size.internalLeading;
    m.externalLeading = size.externalLeading;
    m.aveCharWidth = size.aveCharWidth;
    m.maxCharWidth = size.maxCharWidth;
    // weight, italic and faceName still have their defaults here; the font constructors fill them
    // in, except that EmptyFont leaves the name empty.
    return m;
}

// Average advance of a-z and A-Z, for faces without the OS/2 figure.
int MeasureAverageWidth(FT_Face face) {
    long sum = 0;
    int count = 0;
    for (std::string_view letters : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
        for (char c : letters) {
            // Index 0 means the face lacks the letter. Such letters stay out of both sum and
            // count, so advances of 500 and 601 alone give 1101 / 2 = 550.
            FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
            if (glyph && FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0) {
                sum += face->glyph->metrics.horiAdvance;
                ++count;
            }
        }
    return count ? int(sum / count) : 0;
}

// Fills in the face's figures in font units, each better source overriding the one before:
// FreeType's general fields, then hhea, then OS/2 for the cell. Descenders are negated because the
// font stores them as negative below the baseline, while these units count them as positive.
void ReadUnits(LoadedFace& loaded) {
    FT_Face face = loaded.face();
    FaceUnits& u = loaded.units;
    u.unitsPerEm = face->units_per_EM;
    int ascender = face->ascender;
    int descender = -face->descender;
    u.winAscent = ascender;
    u.winDescent = descender;
    int lineGap = std::max(0, face->height - (ascender + descender));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea) {
        ascender = hhea->Ascender;
        descender = -hhea->Descender;
        lineGap = hhea->Line_Gap;
        u.winAscent = ascender;
        u.winDescent = descender;
    }
    // FreeType marks an absent OS/2 table with version 0xFFFF. A table whose two win figures are
    // both zero is passed over too, as it would give a cell without height.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        // With hhea 800 + 200 and a gap of 200, a win cell of 900 + 250 has already taken in 150,
        // which leaves a line gap of 50.
        u.winAscent = os2->usWinAscent;
        u.winDescent = os2->usWinDescent;
        // The line gap that the cell does not already hold.
        lineGap = std::max(0, lineGap - ((u.winAscent + u.winDescent) - (ascender + descender)));
    }
    u.lineGap = lineGap;
    u.avgCharWidth = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                         ? os2->xAvgCharWidth
                         : MeasureAverageWidth(face);
    u.maxAdvance = face->max_advance_width;
    loaded.weight = os2 && os2->version != 0xFFFF && os2->usWeightClass > 0
                        ? os2->usWeightClass
                        : (face->style_flags & FT_STYLE_FLAG_BOLD ? FW_BOLD : FW_NORMAL);
    loaded.italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
}

// Controls and format characters have no ink to look for elsewhere.
bool MayFallBack(char32_t c) {
    // Left out are the C0 and C1 controls with DEL, zero-width characters and direction marks,
    // line separators and embeddings, invisible operators, and the byte order mark.
    return c >= 0x20 && (c < 0x7F || c > 0x9F) && (c < 0x200B || c > 0x200F) &&
           (c < 0x2028 || c > 0x202E) && (c < 0x2060 || c > 0x206F) && c != 0xFEFF;
}

// A bigger cache than this holds more than the few strings the clock draws.
constexpr std::size_t kGlyphCacheBytes = 64u << 20;
// The text of the last few paints: the clock draws the same time again at each exposure.
constexpr std::size_t kKeptLines = 16;

// Holds glyph ids and positions but no coverage pointers, so a kept line stays good after the
// glyph caches are cleared.
struct ShapedLine {
    std::vector<LaidGlyph> glyphs;
    int advance = 0;
};

// A font at one size over its own face and any fallbacks. Glyph ids, faceOf_ and the kept lines
// all hold indices into faces_, so that list may grow but must not be reordered or shortened.
class FreeTypeFont final : public FontFace {
  public:
    FreeTypeFont(std::shared_ptr<LoadedFace> face, const FaceSize& size, FaceStyle style,
                 FallbackFinder fallback)
        : emX_(size.emX), emY_(size.emY), fallback_(std::move(fallback)) {
        metrics_ = SizeMetrics(size);
        // A synthesised style is reported as if it were real: a face of weight 400 that is
        // emboldened reports 700.
        metrics_.weight = style.embolden ? FW_BOLD : face->weight;
        metrics_.italic = style.oblique || face->italic;
        metrics_.faceName = face->family;
        // Moved last, because the lines above still read the face.
        faces_.push_back(std::make_unique<SizedFace>(std::move(face), emX_, emY_, style));
    }

    const FontMetrics& metrics() const override { return metrics_; }

    SIZE extent(std::string_view utf8) const override {
        trimCache();
        return {shaped(utf8).advance, metrics_.height};
    }

    int shape(std::string_view utf8, std::vector<LaidGlyph>& glyphs) const override {
        trimCache();
        const ShapedLine& line = shaped(utf8);
        // Copied, since the line belongs to lines_ and a later text may push it out.
        glyphs = line.glyphs;
        return line.advance;
    }

    int layout(std::string_view utf8, std::vector<PlacedGlyph>& glyphs) const override {
        glyphs.clear();
        trimCache();
        const ShapedLine& line = shaped(utf8);
        for (const LaidGlyph& laid : line.glyphs) {
            const Glyph& g = glyph(laid.glyph);
            // A space has no ink and is dropped here, but its width is already part of
            // line.advance.
            if (g.width > 0 && g.rows > 0) glyphs.push_back(placed(g, laid));
        }
        return line.advance;
    }

    bool glyphOf(GlyphId id, PlacedGlyph& out) const override {
        // An id has meaning for the font that made it, as fallback faces are numbered in the order
        // this font met them. The cache is not trimmed here, so fetching several glyphs in a row
        // does not clear the earlier ones.
        if (FaceOf(id) >= faces_.size()) return false;
        const Glyph& g = glyph(id);
        if (g.width <= 0 || g.rows <= 0) return false;
        out = placed(g, {id, 0, 0});
        return true;
    }

  private:
    static PlacedGlyph placed(const Glyph& g, const LaidGlyph& laid) {
        // top counts upwards from the baseline while y grows down: a glyph laid at (10, 0) with
        // left 1 and top 12 lands at (11, -12). The coverage is a pointer into the cached glyph.
        return {laid.glyph, laid.x + g.left, laid.y - g.top, g.width, g.rows, g.coverage.data()};
    }

    const Glyph& glyph(GlyphId id) const { return faces_[FaceOf(id)]->glyph(IndexOf(id)); }

    // Only between lines, so that the glyphs of one line stay where they are while it is laid.
    void trimCache() const {
        // The limit of 64 MiB covers all faces of the font together. Beyond it every glyph goes,
        // not just the oldest, and coverage handed out by earlier calls goes with them.
        std::size_t bytes = 0;
        for (const auto& face : faces_)
            bytes += face->glyphBytes();
        if (bytes <= kGlyphCacheBytes) return;
        for (const auto& face : faces_)
            face->clearGlyphs();
    }

    const ShapedLine& shaped(std::string_view utf8) const {
        // The text alone is the key, as size and style are fixed for the font. Use the returned
        // reference before the next call, which may evict the line.
        if (const ShapedLine* line = lines_.find(utf8)) return *line;
        return lines_.add(std::string(utf8), shapeLine(utf8));
    }

    ShapedLine shapeLine(std::string_view utf8) const {
        // Faces are chosen in reading order, since each choice depends on the one before. This
        // also adds any fallback face to faces_ before the runs index it. The runs then come in
        // visual order, with line.advance carrying the pen from one to the next.
        const std::vector<char32_t> text = DecodeUtf8(utf8);
        std::vector<std::uint16_t> faces(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            faces[i] = faceFor(text[i], i > 0 ? faces[i - 1] : 0);
        const std::vector<std::uint32_t> codes(text.begin(), text.end());
        ShapedLine line;
        for (const TextRun& run : VisualRuns(text, faces))
            faces_[run.face]->shape(codes, run, run.face, line.glyphs, line.advance);
        return line;
    }

    // The face a character is drawn from: the font's own when it has the character, else the
    // face before it while that face has it, so that a word stays in one face; marks and
    // joiners stay with the character they belong to.
    std::uint16_t faceFor(char32_t c, std::uint16_t before) const {
        // If face 2 drew the last character and c would by itself go to face 3, c stays in face 2
        // when that holds it. A character the font's own face has returns to face 0, unless it
        // joins the previous one. An inkless joiner stays even where the previous face lacks it.
        std::uint16_t face = faceOf(c);
        if (face == before) return face;
        const bool beforeHasIt = faces_[before]->index(c) != 0;
        if (JoinsPrevious(c) ? beforeHasIt || !MayFallBack(c)
                             : before != 0 && face != 0 && beforeHasIt)
            return before;
        return face;
    }

    std::uint16_t faceOf(char32_t c) const {
        auto found = faceOf_.find(c);
        if (found != faceOf_.end()) return found->second;
        std::uint16_t face = 0;
        if (faces_.front()->index(c) == 0 && MayFallBack(c)) face = fallbackFor(c);
        // A result of 0 is remembered as well, so a character found nowhere is searched for once
        // per font.
        return faceOf_.emplace(c, face).first->second;
    }

    // The face that holds c, sized like the font's own; 0, the font's own, when none does.
    std::uint16_t fallbackFor(char32_t c) const {
        if (!fallback_) return 0;
        Fallback found = fallback_(c);
        // The search may name the font's own face again, which is already known to lack the
        // character.
        if (!found.face || found.face.get() == &faces_.front()->loaded()) return 0;
        // Comparing addresses is enough, because LoadFace returns the same object for a file while
        // it is open.
        for (std::size_t i = 0; i < faces_.size(); ++i)
            if (&faces_[i]->loaded() == found.face.get()) return std::uint16_t(i);
        // The index must fit in 16 bits, both here and in a GlyphId: 65535 is the last one given
        // out.
        if (faces_.size() > 0xFFFF) return 0;
        faces_.push_back(
            std::make_unique<SizedFace>(std::move(found.face), emX_, emY_, found.style));
        return std::uint16_t(faces_.size() - 1);
    }

    double emX_, emY_;
    FallbackFinder fallback_;
    FontMetrics metrics_;
    // Held by pointer, so that adding a fallback moves no SizedFace and references to its glyphs
    // survive.
    mutable std::vector<std::unique_ptr<SizedFace>> faces_; // the font's own face first
    mutable std::unordered_map<char32_t, std::uint16_t> faceOf_;
    mutable RecentlyUsed<std::string, ShapedLine> lines_{kKeptLines};
};

// Stands in when no font file could be loaded: text still has a size, but no glyphs and no ink.
class EmptyFont final : public FontFace {
  public:
    EmptyFont(const FaceSize& size, const LOGFONT& lf) {
        metrics_ = SizeMetrics(size);
        metrics_.weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
        metrics_.italic = lf.lfItalic != 0;
    }
    const FontMetrics& metrics() const override { return metrics_; }
    SIZE extent(std::string_view utf8) const override {
        // Counts decoded characters, not bytes: five characters at an average width of 7 measure
        // 35.
        return {int(DecodeUtf8(utf8).size()) * metrics_.aveCharWidth, metrics_.height};
    }
    int shape(std::string_view utf8, std::vector<LaidGlyph>& glyphs) const override {
        glyphs.clear();
        return extent(utf8).cx;
    }
    int layout(std::string_view utf8, std::vector<PlacedGlyph>& glyphs) const override {
        glyphs.clear();
        return extent(utf8).cx;
    }
    bool glyphOf(GlyphId, PlacedGlyph&) const override { return false; }

  private:
    FontMetrics metrics_;
};

} // namespace

std::shared_ptr<LoadedFace> LoadFace(const FontFile& file) {
    // One FreeType library and one open face per file, shared by every font of the process.
    static std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    // Weak, so the map does not keep a file open once its last font is gone; an expired entry is
    // opened anew below.
    static std::map<std::pair<std::string, int>, std::weak_ptr<LoadedFace>> open;

    auto key = std::make_pair(file.path, file.index);
    if (auto it = open.find(key); it != open.end())
        if (auto face = it->second.lock()) return face;
    if (!library->get()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library->get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        // No LoadedFace owns the face yet, so it must be closed by hand; from make_shared on, the
        // object closes it.
        FT_Done_Face(face);
        return nullptr;
    }
    auto loaded = std::make_shared<LoadedFace>(library, face);
    ReadUnits(*loaded);
    loaded->family = !file.family.empty() ? file.family
                     : face->family_name  ? face->family_name
                                          : "";
    // Clears out entries of closed faces, so the map does not grow with each file ever used.
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    open[key] = loaded;
    return loaded;
}

const FaceUnits& UnitsOf(const LoadedFace& face) {
    return face.units;
}

// Asks for synthetic styling where the face falls short: a request for 700 emboldens a face of 400
// but not one of 600, and a request for 500 emboldens neither. A slant is added when the face
// itself is upright.
FaceStyle StyleFor(const LoadedFace& face, const LOGFONT& lf) {
    constexpr int FW_SEMIBOLD = 600;
    int weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
    return {weight >= FW_SEMIBOLD && face.weight < FW_SEMIBOLD, lf.lfItalic != 0 && !face.italic};
}

std::shared_ptr<FontFace> MakeFreeTypeFont(std::shared_ptr<LoadedFace> face, const FaceSize& size,
                                           FaceStyle style, FallbackFinder fallback) {
    return std::make_shared<FreeTypeFont>(std::move(face), size, style, std::move(fallback));
}

std::shared_ptr<FontFace> MakeEmptyFont(const FaceSize& size, const LOGFONT& lf) {
    return std::make_shared<EmptyFont>(size, lf);
}

} // namespace mirelo::gdi
