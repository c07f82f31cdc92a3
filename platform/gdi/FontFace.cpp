#include "FontFace.h"

#include "FontMatch.h"
#include "FontRaster.h"
#include "RecentlyUsed.h"
#include "Rects.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>

namespace mirelo::gdi {
namespace {

// The clock creates and frees its font at every paint: keep the last few matches and sized
// faces, so that a repaint finds the glyphs it drew a second ago.
constexpr std::size_t kKeptMatches = 16;
constexpr std::size_t kKeptFonts = 8;
constexpr std::size_t kKeptFallbacks = 64; // characters of a few requests

// The LOGFONT fields that the font matching reads. Height and width are left out, so a resize
// finds the same face again.
struct MatchKey {
    std::string name;
    int weight;
    bool italic;
    std::uint8_t pitchAndFamily;
    friend bool operator==(const MatchKey&, const MatchKey&) = default;
};

struct FallbackKey {
    MatchKey request;
    char32_t c;
    friend bool operator==(const FallbackKey&, const FallbackKey&) = default;
};

// The face pointer serves as identity. The cached font holds a share of its face, so the address
// cannot be reused while the entry exists.
struct FontKey {
    const LoadedFace* face;
    std::int16_t height;
    std::int16_t width;
    FaceStyle style;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

MatchKey KeyOf(const LOGFONT& lf) {
    return {std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)), lf.lfWeight,
            lf.lfItalic != 0, lf.lfPitchAndFamily};
}

std::shared_ptr<LoadedFace> FindFace(const LOGFONT& lf) {
    static RecentlyUsed<MatchKey, std::shared_ptr<LoadedFace>> matches(kKeptMatches);
    MatchKey key = KeyOf(lf);
    if (auto* found = matches.find(key)) return *found;
    std::shared_ptr<LoadedFace> face;
    for (const FontFile& file : MatchFonts(lf))
        if ((face = LoadFace(file))) break;
    if (!face) {
        // Whatever the desktop has at all.
        LOGFONT any{};
        for (const FontFile& file : MatchFonts(any))
            if ((face = LoadFace(file))) break;
    }
    // Kept under the original request even when the catch-all search found it. A failure is not
    // kept, so the next request searches again.
    if (face) matches.add(std::move(key), face);
    return face;
}

// The face fontconfig names for a character of a request, remembered across sizes: a resize
// makes new fonts, and they ask again for the same few characters.
Fallback FindFallback(const LOGFONT& lf, char32_t c) {
    static RecentlyUsed<FallbackKey, std::shared_ptr<LoadedFace>> fallbacks(kKeptFallbacks);
    FallbackKey key{KeyOf(lf), c};
    std::shared_ptr<LoadedFace> face;
    if (auto* found = fallbacks.find(key)) {
        face = *found;
    } else {
        for (const FontFile& file : MatchFontsFor(lf, c))
            if ((face = LoadFace(file))) break;
        fallbacks.add(std::move(key), face); // null too: no face holds it
    }
    return {face, face ? StyleFor(*face, lf) : FaceStyle{}};
}

} // namespace

FontFace::FontFace() {
    static std::atomic<std::uint64_t> made{0};
    // Ids start at 1, so 0 never names a face.
    id_ = ++made;
}

const GlyphRun& FontFace::render(std::string_view utf8) const {
    // The flag is needed because runText_ starts empty and would match an empty text before
    // anything was rendered.
    if (runValid_ && utf8 == runText_) return run_;
    std::vector<PlacedGlyph> glyphs;
    run_.advance = layout(utf8, glyphs);
    RECT ink{};
    for (const PlacedGlyph& g : glyphs)
        ink = Union(ink, {g.x, g.y, g.x + g.width, g.y + g.height});
    run_.width = ink.right - ink.left;
    run_.height = ink.bottom - ink.top;
    run_.originX = ink.left;
    run_.originY = ink.top;
    run_.coverage.assign(std::size_t(run_.width) * run_.height, 0);
    for (const PlacedGlyph& g : glyphs)
        for (int y = 0; y < g.height; ++y) {
            const std::uint8_t* src = g.coverage + std::size_t(y) * g.width;
            // Shifts the glyph into the ink box: with ink at (-1, -10) and 20 wide, row 0 of a
            // glyph at (6, -8) starts at 2 * 20 + 7 = 47.
            std::uint8_t* dst = run_.coverage.data() + std::size_t(g.y + y - ink.top) * run_.width +
                                (g.x - ink.left);
            // Neighbours may overlap (italics): keep the stronger coverage.
            for (int x = 0; x < g.width; ++x)
                dst[x] = std::max(dst[x], src[x]);
        }
    runText_.assign(utf8);
    runValid_ = true;
    return run_;
}

std::shared_ptr<FontFace> FontFace::Create(const LOGFONT& lf) {
    static RecentlyUsed<FontKey, std::shared_ptr<FontFace>> fonts(kKeptFonts);
    std::shared_ptr<LoadedFace> face = FindFace(lf);
    if (!face) return MakeEmptyFont(SizeFace(FaceUnits{}, lf), lf);
    FontKey key{face.get(), lf.lfHeight, lf.lfWidth, StyleFor(*face, lf)};
    if (auto* found = fonts.find(key)) return *found;
    // The callback copies the request because the font outlives the caller's reference.
    return fonts.add(key, MakeFreeTypeFont(face, SizeFace(UnitsOf(*face), lf), key.style,
                                           [lf](char32_t c) { return FindFallback(lf, c); }));
}

} // namespace mirelo::gdi
