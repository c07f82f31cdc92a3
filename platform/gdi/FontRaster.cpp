/*
 * Opens font files with FreeType and turns characters into placed 8-bit coverage. LoadFace shares
 * one open face per file and index, and reads its design-unit metrics once. A font wraps that face
 * at its own size, adds sized fallback faces when a character is missing, and caches every glyph
 * it rasterises; layout and extent walk the text over that cache. Sizes of one file share a single
 * FreeType face, so each rasterisation must activate its size and set its transform first. When no
 * face can be opened, a font without ink still reports metrics and widths.
 */
#include "FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace mirelo::gdi {

// Owns the FreeType library. The handle is null when initialisation failed, which LoadFace checks
// before opening anything.
class FreeTypeLibrary {
  public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library_) FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

  private:
    FT_Library library_ = nullptr;
};

// Owns an open FreeType face. The destructor body closes it before the library_ member is
// released, so the library is still there at that moment.
class LoadedFace {
  public:
    LoadedFace(std::shared_ptr<FreeTypeLibrary> library, FT_Face face)
        : library_(std::move(library)), face_(face) {}
    ~LoadedFace() { FT_Done_Face(face_); }
    LoadedFace(const LoadedFace&) = delete;
    LoadedFace& operator=(const LoadedFace&) = delete;

    FT_Face face() const { return face_; }
    FaceUnits units;
    int weight = FW_NORMAL;
    bool italic = false;
    std::string family;

  private:
    std::shared_ptr<FreeTypeLibrary> library_; // outlives the face
    FT_Face face_;
};

namespace {

// The whole-pixel metrics of a size, as GetTextMetrics reports them.
FontMetrics SizeMetrics(const FaceSize& size) {
    // Weight, slant and family name keep their defaults here; the fonts fill them in.
    FontMetrics m;
    m.height = size.height;
    m.ascent = size.ascent;
    m.descent = size.descent;
    m.internalLeading = size.internalLeading;
    m.externalLeading = size.externalLeading;
    m.aveCharWidth = size.aveCharWidth;
    m.maxCharWidth = size.maxCharWidth;
    return m;
}

// Average advance of a-z and A-Z, for faces without the OS/2 figure.
int MeasureAverageWidth(FT_Face face) {
    long sum = 0;
    int count = 0;
    for (std::string_view letters : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
        for (char c : letters) {
            FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
            // Loaded unscaled, so the sum is in font units and no size has to be set. Letters the
            // face lacks are left out of the average.
            if (glyph && FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0) {
                sum += face->glyph->metrics.horiAdvance;
                ++count;
            }
        }
    return count ? int(sum / count) : 0;
}

// Fills the units from the best source present: the general face values first, then the hhea
// table, then the OS/2 cell. Descenders are negative in the first two and are negated to count
// downwards as positive.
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
    // FreeType marks a missing OS/2 table with version 0xFFFF. As an example, hhea 1900 + 500 with
    // a gap of 200 and an OS/2 cell of 1950 + 550 leaves 200 - (2500 - 2400) = 100 as the gap.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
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

// Code points of UTF-8 text; a byte that starts no valid sequence stands for itself as U+FFFD.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the length; 0 marks a continuation byte or a byte that can start
        // nothing.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool valid = length > 0 && i + length <= s.size();
        for (int k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest code point for each length, which rejects overlong forms. The bytes C0 80
        // decode to 0, below 0x80, so they give U+FFFD; decoding goes on one byte later, and the
        // lone 80 gives a second one.
        constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && c >= kMin[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(valid ? c : 0xFFFD);
        i += valid ? length : 1;
    }
    return out;
}

// A cached glyph. With no ink the box and coverage stay empty, yet the advance may still be set,
// as for a space.
struct Glyph {
    int left = 0; // ink box relative to the pen at the baseline, y down
    // Taken from FreeType's bitmap_top, so it counts upwards from the baseline; placed negates it.
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;
};

// A bigger cache than this holds more than the few strings the clock draws.
constexpr std::size_t kGlyphCacheBytes = 64u << 20;

// One face at the font's em: its own size object and the transform that keeps the em exact.
class SizedFace {
  public:
    // If the size object cannot be made, size_ stays null and rasterise leaves its glyphs empty.
    // If only setting the em fails, the matrix stays the identity.
    SizedFace(std::shared_ptr<LoadedFace> face, double emX, double emY, FaceStyle style)
        : face_(std::move(face)), style_(style) {
        FT_Face f = face_->face();
        if (FT_New_Size(f, &size_) != 0) size_ = nullptr;
        if (size_ && FT_Activate_Size(size_) == 0 &&
            FT_Set_Char_Size(f, FT_F26Dot6(std::lround(emX * 64)),
                             FT_F26Dot6(std::lround(emY * 64)), 72, 72) == 0) {
            // TrueType may round the em to whole pixels; the transform restores the size asked.
            double roundedX = double(f->size->metrics.x_scale) * f->units_per_EM / 65536 / 64;
            // The scale is a 16.16 factor from font units to 1/64 pixel, hence the two divisions.
            // An em of 12.5 that was rounded to 13 gives 12.5 / 13 = 0.9615, stored as 63015.
            double roundedY = double(f->size->metrics.y_scale) * f->units_per_EM / 65536 / 64;
            double sx = roundedX > 0 ? emX / roundedX : 1;
            double sy = roundedY > 0 ? emY / roundedY : 1;
            constexpr double kShear = 0.2126; // the slant FreeType uses for oblique faces
            matrix_.xx = FT_Fixed(std::lround(sx * 65536));
            // The shear acts on the height of the rounded outline, so it takes the vertical
            // correction too. Without rounding it is 13933.
            matrix_.xy = style.oblique ? FT_Fixed(std::lround(kShear * sy * 65536)) : 0;
            matrix_.yx = 0;
            matrix_.yy = FT_Fixed(std::lround(sy * 65536));
        }
    }
    // Runs before face_ is released, so the face that owns the size is still open.
    ~SizedFace() {
        if (size_) FT_Done_Size(size_);
    }
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    const LoadedFace& loaded() const { return *face_; }
    FT_UInt index(char32_t c) const { return FT_Get_Char_Index(face_->face(), c); }

    // Expects a fresh glyph and fills in what it can: a failed load leaves it untouched, while a
    // glyph without ink keeps its advance.
    void rasterise(FT_UInt index, Glyph& g) const {
        FT_Face f = face_->face();
        // Another font on the same file may have left its own size active.
        if (!size_ || FT_Activate_Size(size_) != 0) return;
        FT_Matrix matrix = matrix_;
        FT_Set_Transform(f, &matrix, nullptr);
        // Embedded bitmaps are refused because the transform and the emboldening need an outline.
        bool loaded = FT_Load_Glyph(f, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0;
        // The transform belongs to the shared face, so it goes back to the identity, even after a
        // failed load.
        FT_Set_Transform(f, nullptr, nullptr);
        if (!loaded) return;
        FT_GlyphSlot slot = f->glyph;
        // Before the advance is read, since emboldening widens it too.
        if (style_.embolden) FT_GlyphSlot_Embolden(slot);
        // Rounds 1/64 pixels to whole ones: 500 gives 532 >> 6 = 8.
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
            // A negative pitch means the bottom row comes first in memory: with 10 rows and a
            // pitch of -16, the top row starts at byte 144. Only width bytes are copied, as a row
            // may be padded.
            const unsigned char* src = bm.pitch >= 0
                                           ? bm.buffer + std::ptrdiff_t(y) * bm.pitch
                                           : bm.buffer + std::ptrdiff_t(g.rows - 1 - y) * -bm.pitch;
            std::copy(src, src + g.width, g.coverage.begin() + std::ptrdiff_t(y) * g.width);
        }
    }

  private:
    std::shared_ptr<LoadedFace> face_;
    FaceStyle style_;
    FT_Size size_ = nullptr;
    FT_Matrix matrix_{0x10000, 0, 0, 0x10000};
};

// Controls and format characters have no ink to look for elsewhere.
bool MayFallBack(char32_t c) {
    // Leaves out the control codes, zero-width and direction marks, line separators, invisible
    // operators and the byte order mark. U+00A0 is the first character past the upper controls
    // that qualifies.
    return c >= 0x20 && (c < 0x7F || c > 0x9F) && (c < 0x200B || c > 0x200F) &&
           (c < 0x2028 || c > 0x202E) && (c < 0x2060 || c > 0x206F) && c != 0xFEFF;
}

// A font over one face of its own and the fallback faces it has needed so far. The caches are
// mutable because measuring and drawing are const, yet both may rasterise and add faces.
class FreeTypeFont final : public FontFace {
  public:
    FreeTypeFont(std::shared_ptr<LoadedFace> face, const FaceSize& size, FaceStyle style,
                 FallbackFinder fallback)
        : emX_(size.emX), emY_(size.emY), fallback_(std::move(fallback)) {
        metrics_ = SizeMetrics(size);
        // A synthesised style is reported as if the face had it. These lines read face, so they
        // must come before it is moved into the list.
        metrics_.weight = style.embolden ? FW_BOLD : face->weight;
        metrics_.italic = style.oblique || face->italic;
        metrics_.faceName = face->family;
        faces_.push_back(std::make_unique<SizedFace>(std::move(face), emX_, emY_, style));
    }

    const FontMetrics& metrics() const override { return metrics_; }

    SIZE extent(std::string_view utf8) const override {
        // May free the coverage that an earlier layout handed out, so placed glyphs must be used
        // before the text is measured again.
        trimCache();
        int width = 0;
        for (char32_t c : Decode(utf8))
            width += glyph(c).advance;
        return {width, metrics_.height};
    }

    int layout(std::string_view utf8, std::vector<PlacedGlyph>& glyphs) const override {
        glyphs.clear();
        trimCache();
        int pen = 0;
        for (char32_t c : Decode(utf8)) {
            const Glyph& g = glyph(c);
            // A space adds no entry but still moves the pen.
            if (g.width > 0 && g.rows > 0) glyphs.push_back(placed(c, g, pen));
            pen += g.advance;
        }
        return pen;
    }

    // Does not trim the cache, so the coverage of an earlier layout survives this call.
    bool glyphOf(char32_t c, PlacedGlyph& out) const override {
        const Glyph& g = glyph(c);
        if (g.width <= 0 || g.rows <= 0) return false;
        out = placed(c, g, 0);
        return true;
    }

  private:
    static PlacedGlyph placed(char32_t c, const Glyph& g, int pen) {
        // Points into the cached glyph instead of copying. With the pen at 20, left 1 and top 9,
        // the glyph lands at (21, -9).
        return {c, pen + g.left, -g.top, g.width, g.rows, g.coverage.data()};
    }

    // Only between lines, so that the glyphs of one line stay where they are while it is laid.
    void trimCache() const {
        if (cacheBytes_ <= kGlyphCacheBytes) return;
        glyphs_.clear();
        cacheBytes_ = 0;
    }

    // Looks the character up, or rasterises and keeps it. If no fallback has it, index 0 of the
    // font's own face is drawn, its glyph for missing characters. Empty glyphs are kept as well,
    // so they are not tried again.
    const Glyph& glyph(char32_t c) const {
        auto found = glyphs_.find(c);
        if (found != glyphs_.end()) return found->second;
        const SizedFace* face = faces_.front().get();
        FT_UInt index = face->index(c);
        if (index == 0 && MayFallBack(c))
            if (const SizedFace* other = fallbackFor(c)) {
                face = other;
                index = other->index(c);
            }
        Glyph g;
        face->rasterise(index, g);
        cacheBytes_ += g.coverage.size() + sizeof(Glyph);
        // The map's nodes stay in place when it grows, so references and coverage pointers from
        // earlier characters of the line remain valid.
        return glyphs_.emplace(c, std::move(g)).first->second;
    }

    // The face that holds c, sized like the font's own; null when there is none.
    const SizedFace* fallbackFor(char32_t c) const {
        if (!fallback_) return nullptr;
        Fallback found = fallback_(c);
        // The own face has already said that it lacks the character, so being offered it again
        // counts as none.
        if (!found.face || found.face.get() == &faces_.front()->loaded()) return nullptr;
        // Many characters may share a fallback face; it is sized once per font.
        for (const auto& face : faces_)
            if (&face->loaded() == found.face.get()) return face.get();
        // The list holds pointers, so growing it does not move the sized faces already in use.
        faces_.push_back(
            std::make_unique<SizedFace>(std::move(found.face), emX_, emY_, found.style));
        return faces_.back().get();
    }

    double emX_, emY_;
    FallbackFinder fallback_;
    FontMetrics metrics_;
    mutable std::vector<std::unique_ptr<SizedFace>> faces_; // the font's own face first
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::size_t cacheBytes_ = 0;
};

// Stands in when no face opens: it never gives ink, but a text still has a width of its code
// points times the average width, so 5 characters at 7 give 35.
class EmptyFont final : public FontFace {
  public:
    EmptyFont(const FaceSize& size, const LOGFONT& lf) {
        metrics_ = SizeMetrics(size);
        metrics_.weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
        metrics_.italic = lf.lfItalic != 0;
    }
    const FontMetrics& metrics() const override { return metrics_; }
    SIZE extent(std::string_view utf8) const override {
        return {int(Decode(utf8).size()) * metrics_.aveCharWidth, metrics_.height};
    }
    int layout(std::string_view utf8, std::vector<PlacedGlyph>& glyphs) const override {
        glyphs.clear();
        return extent(utf8).cx;
    }
    bool glyphOf(char32_t, PlacedGlyph&) const override { return false; }

  private:
    FontMetrics metrics_;
};

} // namespace

// Returns the face already open for the file and index, or opens it. Null when the library is
// missing, the file cannot be read, or the face is not scalable; callers then try their next
// match.
std::shared_ptr<LoadedFace> LoadFace(const FontFile& file) {
    // One FreeType library and one open face per file, shared by every font of the process.
    static std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    // Weak references, so a file closes with the last font or cache that holds its face.
    static std::map<std::pair<std::string, int>, std::weak_ptr<LoadedFace>> open;

    auto key = std::make_pair(file.path, file.index);
    if (auto it = open.find(key); it != open.end())
        if (auto face = it->second.lock()) return face;
    if (!library->get()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library->get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
    // The em is a divisor when font units are scaled, so a face with 0 is refused along with
    // bitmap-only ones.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto loaded = std::make_shared<LoadedFace>(library, face);
    ReadUnits(*loaded);
    loaded->family = !file.family.empty() ? file.family
                     : face->family_name  ? face->family_name
                                          : "";
    // Drops the entries of closed faces before adding one, so the map does not grow with files no
    // longer used.
    std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
    open[key] = loaded;
    return loaded;
}

const FaceUnits& UnitsOf(const LoadedFace& face) {
    return face.units;
}

// Says what must be synthesised because the face lacks it. A request for 700 emboldens a face of
// 400 but not one of 600; a slant is added only to an upright face.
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
