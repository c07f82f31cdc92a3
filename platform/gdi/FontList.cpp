#include "FontList.h"

#include "platform/kernel/Ascii.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

namespace mirelo::gdi {

namespace {

struct Deleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); }
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Latin text: fontconfig counts the face as one for English. Its character set is not enough:
// symbol faces map the ASCII codes to their signs.
bool DrawsLatin(FcPattern* font) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || !langs) return false;
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("en")) != FcLangDifferentLang;
}

bool Scalable(FcPattern* font) {
    FcBool scalable = FcFalse, outline = FcFalse;
    FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch || !format)
        return false;
    const std::string f = reinterpret_cast<const char*>(format);
    return scalable && outline && (f == "TrueType" || f == "CFF");
}

// The style's name beside the family name at the same place, else the first.
std::string StyleName(FcPattern* font, int index, int weight, bool italic) {
    FcChar8* style = nullptr;
    if (FcPatternGetString(font, FC_STYLE, index, &style) == FcResultMatch && style)
        return reinterpret_cast<const char*>(style);
    if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch && style)
        return reinterpret_cast<const char*>(style);
    std::string name = weight >= 700 ? "Bold" : "Regular";
    return italic ? (weight >= 700 ? "Bold Italic" : "Italic") : name;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return kernel::AsciiLower(x) < kernel::AsciiLower(y);
    });
}

} // namespace

std::vector<FontFamily> FontList() {
    std::unique_ptr<FcPattern, Deleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, Deleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SCALABLE,
                         FC_OUTLINE, FC_FONTFORMAT, FC_LANG, FC_FAMILYLANG, FC_STYLELANG, nullptr));
    if (!pattern || !objects) return {};
    std::unique_ptr<FcFontSet, Deleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) return {};
    std::map<std::string, FontFamily> families;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        if (!Scalable(font) || !DrawsLatin(font)) continue;
        int fcWeight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &fcWeight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        FcPatternGetInteger(font, FC_WIDTH, 0, &width);
        const int weight = std::clamp(FcWeightToOpenType(fcWeight), 100, 1000);
        const bool italic = slant != FC_SLANT_ROMAN;
        // A font may carry several family names, the broad one first ("DejaVu Sans", "DejaVu
        // Sans Condensed"). A narrow or wide cut goes under its own name only, so the broad
        // family keeps its normal cut for each weight.
        // Names in other languages are the same family again: the English ones count.
        std::vector<std::pair<std::string, int>> names; // and the index of the name
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            FcChar8* lang = nullptr;
            const bool english =
                FcPatternGetString(font, FC_FAMILYLANG, n, &lang) != FcResultMatch || !lang ||
                std::string_view(reinterpret_cast<const char*>(lang)) == "en";
            if (family && (english || (n == 0)))
                names.emplace_back(reinterpret_cast<const char*>(family), n);
        }
        // The first name alone when it is not English and an English one follows.
        if (names.size() > 1) {
            FcChar8* lang = nullptr;
            if (FcPatternGetString(font, FC_FAMILYLANG, 0, &lang) == FcResultMatch && lang &&
                std::string_view(reinterpret_cast<const char*>(lang)) != "en")
                names.erase(names.begin());
        }
        if (names.empty()) continue;
        const std::size_t first = width == FC_WIDTH_NORMAL ? 0 : names.size() - 1;
        for (std::size_t k = first; k < names.size(); ++k) {
            const auto& [name, n] = names[k];
            FontFamily& f = families[name];
            f.name = name;
            const bool known =
                std::any_of(f.styles.begin(), f.styles.end(), [&](const FontStyle& s) {
                    return s.weight == weight && s.italic == italic;
                });
            if (!known) f.styles.push_back({StyleName(font, n, weight, italic), weight, italic});
        }
    }
    std::vector<FontFamily> list;
    for (auto& [name, family] : families) {
        std::sort(family.styles.begin(), family.styles.end(),
                  [](const FontStyle& a, const FontStyle& b) {
                      return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
                  });
        list.push_back(std::move(family));
    }
    std::stable_sort(list.begin(), list.end(), [](const FontFamily& a, const FontFamily& b) {
        return LessNoCase(a.name, b.name);
    });
    return list;
}

} // namespace mirelo::gdi
