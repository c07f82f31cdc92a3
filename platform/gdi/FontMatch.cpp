#include "FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace mirelo::gdi {
namespace {

// The raster faces of the old desktop have no file here; they stand for a generic family.
struct FaceAlias {
    std::string_view name;
    const char* family;
};
constexpr FaceAlias kFaceAliases[] = {
    {"MS Sans Serif", "sans-serif"}, {"Helv", "sans-serif"}, {"MS Shell Dlg", "sans-serif"},
    {"System", "sans-serif"},        {"MS Serif", "serif"},  {"Tms Rmn", "serif"},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

// A face name may fill all 32 bytes without a terminator, and may hold anything.
std::string FaceName(const LOGFONT& lf) {
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    for (const FaceAlias& alias : kFaceAliases)
        if (EqualNoCase(name, alias.name)) return alias.family;
    int chars = 0, width = 0;
    if (!FcUtf8Len(reinterpret_cast<const FcChar8*>(name.data()), int(name.size()), &chars, &width))
        return {}; // not UTF-8: no face can have that name
    return name;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool ReadFile(FcPattern* font, FontFile& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcChar8* family = nullptr;
    FcPatternGetString(font, FC_FAMILY, 0, &family);
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
    out.family = family ? reinterpret_cast<const char*>(family) : "";
    return true;
}

} // namespace

const char* GenericFamily(const LOGFONT& lf) {
    constexpr std::uint8_t FIXED_PITCH = 0x01;
    switch (lf.lfPitchAndFamily & 0xF0) {
    case 0x10:
        return "serif"; // FF_ROMAN
    case 0x20:
        return "sans-serif"; // FF_SWISS
    case 0x30:
        return "monospace"; // FF_MODERN
    case 0x40:
        return "cursive"; // FF_SCRIPT
    case 0x50:
        return "fantasy"; // FF_DECORATIVE
    default:
        return (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH ? "monospace" : "sans-serif";
    }
}

namespace {

struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};

// The pattern of the request, the character it must hold added when c is not 0.
Pattern RequestPattern(const LOGFONT& lf, char32_t c) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    // The name first, the generic family after it: an unknown name falls through to the family.
    std::string name = FaceName(lf);
    if (!name.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(GenericFamily(lf)));
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (c != 0) {
        std::unique_ptr<FcCharSet, CharSetDeleter> charset(FcCharSetCreate());
        if (!charset || !FcCharSetAddChar(charset.get(), FcChar32(c)) ||
            !FcPatternAddCharSet(pattern.get(), FC_CHARSET, charset.get()))
            return nullptr;
    }
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

bool Holds(FcPattern* font, char32_t c) {
    FcCharSet* charset = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
           FcCharSetHasChar(charset, FcChar32(c));
}

// The best few are enough: the caller takes the first that loads.
std::vector<FontFile> SortedFonts(const LOGFONT& lf, char32_t c) {
    Pattern pattern = RequestPattern(lf, c);
    if (!pattern) return {};
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> set(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    std::vector<FontFile> files;
    if (!set) return files;
    for (int i = 0; i < set->nfont && files.size() < 8; ++i) {
        FontFile file;
        if ((c == 0 || Holds(set->fonts[i], c)) && ReadFile(set->fonts[i], file))
            files.push_back(std::move(file));
    }
    return files;
}

} // namespace

std::vector<FontFile> MatchFonts(const LOGFONT& lf) {
    return SortedFonts(lf, 0);
}

std::vector<FontFile> MatchFontsFor(const LOGFONT& lf, char32_t c) {
    return c == 0 ? std::vector<FontFile>() : SortedFonts(lf, c);
}

bool LoadFontConfiguration() {
    // Two threads that race here both load it; fontconfig keeps one and frees the other.
    return FcInit() == FcTrue;
}

} // namespace mirelo::gdi
