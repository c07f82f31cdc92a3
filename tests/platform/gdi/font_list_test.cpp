/*
 * Checks the list of font families offered to the user against the matcher that picks the file to
 * draw with. The first tests look at the list alone: its order, its lack of repeats and one
 * family's exact styles. The later ones turn listed names into LOGFONT requests, pass them to
 * MatchFonts and look at the first file returned. The results depend on the installed fonts:
 * Liberation Serif is required, while the condensed DejaVu test skips itself if its families are
 * absent.
 */
#include "platform/gdi/FontList.h"

#include "platform/gdi/FontMatch.h"
#include "platform/kernel/Ascii.h"
#include "platform/kernel/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

using mirelo::gdi::FontFamily;
using mirelo::gdi::FontList;
using mirelo::gdi::FontStyle;

namespace mirelo::gdi {
// Lets GoogleTest print a style in words when a comparison fails. It looks this function up by
// argument type, so it has to stand in the namespace of FontStyle.
void PrintTo(const FontStyle& s, std::ostream* os) {
    *os << s.name << " " << s.weight << (s.italic ? " italic" : "");
}
} // namespace mirelo::gdi

namespace {

// The match is exact, including case. The result points into the caller's list and is valid only
// as long as that list, so the tests keep the list in a variable; it is null when the family is
// absent.
const FontFamily* Find(const std::vector<FontFamily>& list, const std::string& name) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const FontFamily& f) { return f.name == name; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

TEST(FontList, EachFamilyOnceInNameOrderWithItsStylesByWeight) {
    const auto list = FontList();
    ASSERT_FALSE(list.empty());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        if (i > 0) {
            std::string a = list[i - 1].name, b = list[i].name;
            for (char& c : a)
                c = mirelo::kernel::AsciiLower(c);
            for (char& c : b)
                c = mirelo::kernel::AsciiLower(c);
            // Order ignores case, so two names that differ only in case compare equal here and are
            // allowed. The next check still refuses neighbours spelled exactly alike.
            EXPECT_LE(a, b);
            EXPECT_NE(list[i - 1].name, list[i].name);
        }
        const auto& styles = list[i].styles;
        ASSERT_FALSE(styles.empty());
        for (std::size_t k = 1; k < styles.size(); ++k) {
            // The order is strict: 400 upright, 400 italic, 700 upright. Two styles of the same
            // weight and slant therefore fail, which also rules out repeats.
            const bool ordered = styles[k - 1].weight < styles[k].weight ||
                                 (styles[k - 1].weight == styles[k].weight &&
                                  !styles[k - 1].italic && styles[k].italic);
            EXPECT_TRUE(ordered) << styles[k - 1].name << " before " << styles[k].name;
        }
    }
}

TEST(FontList, LiberationSerifHasItsFourStyles) {
    const auto list = FontList();
    const FontFamily* serif = Find(list, "Liberation Serif");
    ASSERT_NE(serif, nullptr);
    // Vectors compare element by element, so an extra style, a missing one or another order fails
    // as well.
    const std::vector<FontStyle> expected{{"Regular", 400, false},
                                          {"Italic", 400, true},
                                          {"Bold", 700, false},
                                          {"Bold Italic", 700, true}};
    EXPECT_EQ(serif->styles, expected);
}

TEST(FontList, EveryFaceListedIsTheOneTheEngineDraws) {
    // A name the list offers must lead the text back to that face, in each of its styles.
    for (const FontFamily& family : FontList())
        for (const FontStyle& style : family.styles) {
            LOGFONT lf{};
            mirelo::kernel::CopyText(lf.lfFaceName, sizeof lf.lfFaceName, family.name.c_str());
            lf.lfWeight = std::int16_t(style.weight);
            lf.lfItalic = style.italic ? 1 : 0;
            const auto files = mirelo::gdi::MatchFonts(lf);
            ASSERT_FALSE(files.empty()) << family.name;
            // A cut of its own ("DejaVu Sans Condensed") is known by its broad family's name.
            const std::string& drawn = files.front().family;
            // Cuts the listed name to the length of the drawn one before comparing: "DejaVu Sans
            // Condensed" is cut to 11 characters and equals "DejaVu Sans". A drawn name longer
            // than the listed one still fails, since the lengths then differ.
            EXPECT_TRUE(mirelo::kernel::EqualsIgnoringCase(
                family.name.substr(0, std::min(family.name.size(), drawn.size())), drawn))
                << family.name << " " << style.name << " drew " << files.front().family;
        }
}

TEST(FontList, ANarrowCutGoesUnderItsOwnNameOnly) {
    const auto list = FontList();
    const FontFamily* sans = Find(list, "DejaVu Sans");
    const FontFamily* condensed = Find(list, "DejaVu Sans Condensed");
    if (!sans || !condensed) GTEST_SKIP() << "no condensed DejaVu here";
    for (const FontStyle& s : sans->styles)
        EXPECT_EQ(s.name.find("Condensed"), std::string::npos) << s.name;
    EXPECT_TRUE(std::any_of(condensed->styles.begin(), condensed->styles.end(),
                            [](const FontStyle& s) { return s.weight == 700 && !s.italic; }));
    // and its name draws the narrow cut, not the broad one.
    LOGFONT lf{};
    // Both requests share this structure and differ only in the name, so a different file can only
    // come from the name.
    lf.lfWeight = 700;
    mirelo::kernel::CopyText(lf.lfFaceName, sizeof lf.lfFaceName, "DejaVu Sans");
    const auto broad = mirelo::gdi::MatchFonts(lf);
    mirelo::kernel::CopyText(lf.lfFaceName, sizeof lf.lfFaceName, "DejaVu Sans Condensed");
    const auto narrow = mirelo::gdi::MatchFonts(lf);
    ASSERT_FALSE(broad.empty());
    ASSERT_FALSE(narrow.empty());
    // Compares paths because the narrow cut may report the broad family's name, which would make
    // the two look the same.
    EXPECT_NE(broad.front().path, narrow.front().path);
}
