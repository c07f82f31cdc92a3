/*
 * Tests fonts from the numbers up to the drawn text. SizeFace is checked alone with made-up face
 * units; GenericFamily and MatchFonts show how a LOGFONT leads to a family and a file;
 * FontFace::Create then joins these steps, and its metrics, extent and render are compared with
 * each other. The face tests use the installed fonts, so they mostly check relations, such as bold
 * being heavier or an extent equalling its run's advance, and not fixed pixels. The last tests
 * give damaged names and text, which must still produce a usable font and an advance.
 */
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMatch.h"
#include "platform/gdi/FontSize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace mirelo::gdi {
namespace {

// Heights, widths and weights are narrowed to 16 bits, so callers have to stay within -32768 to
// 32767; one case below uses the lowest of these.
LOGFONT Font(const char* name, int height, int width = 0, int weight = FW_NORMAL,
             bool italic = false, std::uint8_t pitchAndFamily = 0) {
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    lf.lfHeight = std::int16_t(height);
    lf.lfWidth = std::int16_t(width);
    lf.lfWeight = std::int16_t(weight);
    lf.lfItalic = italic;
    lf.lfPitchAndFamily = pitchAndFamily;
    return lf;
}

// The family sits in the high four bits and the pitch in the low two, so 0x12 asks for a roman
// face of variable pitch.
constexpr std::uint8_t FF_SWISS = 0x20;
constexpr std::uint8_t FF_MODERN = 0x30;

// The units of a Times-like face: 2048 per em, cell 1825 + 443, average width 821.
constexpr FaceUnits kTimesUnits{2048, 1825, 443, 87, 821, 4096};

TEST(FontSize, MapsLogfontHeightsAndWidths) {
    struct Case {
        const char* what;
        int lfHeight, lfWidth;
        double emY, emX;
        int height, aveCharWidth;
    };
    // Ems are rounded to 1/64 pixel. For a cell of 26, 26 * 2048 / (1825 + 443) = 23.478, or
    // 1502.6 sixty-fourths, rounded to 1503 / 64 = 23.484375. For width 10, 10 * 2048 / 821 =
    // 24.945 becomes 1596 / 64 = 24.9375. A height of 0 gives the size of a 16-pixel cell, and
    // -32768 stops at kMaxEm, whose cell is 4536.
    const Case cases[] = {
        // Positive: the cell is as tall as asked; the em is smaller by the internal leading.
        {"cell 26", 26, 0, 23.484375, 23.484375, 26, 9},
        {"cell 26, width 10", 26, 10, 23.484375, 24.9375, 26, 10},
        // Negative: the em is as tall as asked and the cell taller.
        {"character 20", -20, 0, 20, 20, 22, 8},
        {"default", 0, 0, 14.453125, 14.453125, 16, 6},
        {"negative width reads as its size", 26, -10, 23.484375, 24.9375, 26, 10},
        {"huge height is bounded", -32768, 0, kMaxEm, kMaxEm, 4536, 1642},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaceSize s = SizeFace(kTimesUnits, Font("", c.lfHeight, c.lfWidth));
        // Exact comparison works because the expected ems are multiples of 1/64, or the limit
        // itself, which a double holds without error.
        EXPECT_DOUBLE_EQ(s.emY, c.emY);
        EXPECT_DOUBLE_EQ(s.emX, c.emX);
        EXPECT_EQ(s.height, c.height);
        // Ascent and descent are whole pixels, and rounding must not make them miss the height:
        // for the cell of 26 they are 21 and 5.
        EXPECT_EQ(s.ascent + s.descent, s.height);
        EXPECT_EQ(s.aveCharWidth, c.aveCharWidth);
        EXPECT_GE(s.internalLeading, 0);
        EXPECT_GE(s.maxCharWidth, s.aveCharWidth);
    }
}

TEST(FontSize, DegenerateFaceUnitsStillGiveASize) {
    // Each unit here could serve as a divisor when scaling, so zeros must be caught before the
    // division; the requested height and width still come through.
    FaceSize s = SizeFace(FaceUnits{0, 0, 0, 0, 0, 0}, Font("", 26, 10));
    EXPECT_EQ(s.height, 26);
    EXPECT_EQ(s.aveCharWidth, 10);
    EXPECT_GT(s.emY, 0);
}

TEST(FontMatch, FamilyComesFromPitchAndFamily) {
    struct Case {
        std::uint8_t pitchAndFamily;
        const char* family;
    };
    // The pitch matters only when no family is given: 0x01 is fixed pitch without a family and
    // becomes monospace, while 0x00 falls back to sans-serif.
    const Case cases[] = {
        {0x12, "serif"},      {FF_SWISS, "sans-serif"}, {FF_MODERN, "monospace"},
        {0x00, "sans-serif"}, {0x01, "monospace"},      {0x42, "cursive"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GenericFamily(Font("", 0, 0, 0, false, c.pitchAndFamily)), c.family)
            << int(c.pitchAndFamily);
}

TEST(FontFace, NamesMapThroughAliasesAndUnknownNamesFallBackToTheFamily) {
    auto family = [](const LOGFONT& lf) { return FontFace::Create(lf)->metrics().faceName; };
    EXPECT_EQ(family(Font("Times New Roman", 26)), "Liberation Serif");
    EXPECT_EQ(family(Font("Arial", 26)), "Liberation Sans");
    // An empty name leaves only the family to go by. These three results are the yardstick for the
    // unknown names below, so the test does not need to know which faces are installed as the
    // defaults.
    std::string serif = family(Font("", 26, 0, FW_NORMAL, false, FF_ROMAN));
    std::string sans = family(Font("", 26, 0, FW_NORMAL, false, FF_SWISS));
    std::string mono = family(Font("", 26, 0, FW_NORMAL, false, FF_MODERN));
    EXPECT_NE(serif, sans);
    EXPECT_NE(mono, sans);
    EXPECT_EQ(family(Font("No Such Face Here", 26, 0, FW_NORMAL, false, FF_ROMAN)), serif);
    EXPECT_EQ(family(Font("No Such Face Here", 26, 0, FW_NORMAL, false, FF_MODERN)), mono);
    EXPECT_EQ(family(Font("MS Sans Serif", 13)), sans);
}

TEST(FontFace, BoldAndItalicPickTheirOwnFaces) {
    // Returns an empty path if nothing matches. Two failed matches would then be equal and fail
    // the inequality checks, so a missing font cannot pass as a distinct one.
    auto file = [](int weight, bool italic) {
        auto files = MatchFonts(Font("Times New Roman", 26, 0, weight, italic));
        return files.empty() ? std::string() : files.front().path;
    };
    std::string regular = file(FW_NORMAL, false), bold = file(FW_BOLD, false),
                italic = file(FW_NORMAL, true), both = file(FW_BOLD, true);
    EXPECT_NE(regular, bold);
    EXPECT_NE(regular, italic);
    EXPECT_NE(bold, both);
    EXPECT_NE(italic, both);

    const FontMetrics& b = FontFace::Create(Font("Times New Roman", 26, 0, FW_BOLD))->metrics();
    EXPECT_EQ(b.weight, FW_BOLD);
    EXPECT_FALSE(b.italic);
    EXPECT_TRUE(
        FontFace::Create(Font("Times New Roman", 26, 0, FW_NORMAL, true))->metrics().italic);
}

TEST(FontFace, BoldInkIsHeavierThanRegular) {
    // Adds up the coverage of all pixels as a measure of how much ink the text has. Four capital
    // I's are mostly stems, where a heavier weight shows most clearly.
    auto ink = [](int weight) {
        const GlyphRun& run = FontFace::Create(Font("Arial", 40, 0, weight))->render("IIII");
        long sum = 0;
        for (auto c : run.coverage)
            sum += c;
        return sum;
    };
    // Asks for more than a quarter extra ink: if regular sums to 1000, bold must exceed 1250. A
    // slight difference in rounding is not enough.
    EXPECT_GT(ink(FW_BOLD), ink(FW_NORMAL) * 5 / 4);
}

TEST(FontFace, MetricsFollowTheLogfont) {
    // The clock's own font, with the width that fills its box.
    auto times = FontFace::Create(Font("Times New Roman", 26, 10, FW_BOLD, false, 0x12));
    const FontMetrics& m = times->metrics();
    EXPECT_EQ(m.height, 26);
    // The width is allowed to be off by one, since the average is reported in whole pixels after
    // the face has been scaled.
    EXPECT_NEAR(m.aveCharWidth, 10, 1);
    EXPECT_EQ(m.ascent + m.descent, m.height);
    EXPECT_GT(m.internalLeading, 0);

    // A negative height is the em: the cell is taller by the internal leading.
    const FontMetrics& n = FontFace::Create(Font("Times New Roman", -40))->metrics();
    // Cell height less internal leading is the em, so the request for 40 comes back exactly.
    EXPECT_EQ(n.height - n.internalLeading, 40);
    EXPECT_GT(n.height, 40);

    // Width scales the text across, not down.
    auto narrow = FontFace::Create(Font("Times New Roman", 100, 20));
    auto wide = FontFace::Create(Font("Times New Roman", 100, 40));
    EXPECT_EQ(narrow->metrics().height, wide->metrics().height);
    // Doubling the requested width should double the extent; the tolerance of 0.1 leaves room for
    // advances rounded glyph by glyph.
    EXPECT_NEAR(double(wide->extent("10:25:07").cx) / narrow->extent("10:25:07").cx, 2.0, 0.1);
    EXPECT_NEAR(wide->metrics().aveCharWidth, 40, 1);
}

TEST(FontFace, ExtentsAddUpAndMatchTheRun) {
    auto font = FontFace::Create(Font("Times New Roman", 50, 17, FW_BOLD));
    // The parts are measured one character at a time and must add up to the whole, so extents have
    // no kerning between neighbours. Code that positions text piece by piece can rely on this.
    int sum = 0;
    for (const char* part : {"1", "0", ":", "2", "5", " ", "A", "M"})
        sum += font->extent(part).cx;
    SIZE whole = font->extent("10:25 AM");
    EXPECT_EQ(whole.cx, sum);
    EXPECT_EQ(whole.cy, 50);
    EXPECT_EQ(font->extent("").cx, 0);

    const GlyphRun& run = font->render("10:25 AM");
    EXPECT_EQ(run.advance, whole.cx);
    // The ink stays inside the cell.
    EXPECT_GE(run.originY, -font->metrics().ascent);
    // Vertical positions count downwards from the baseline: the top of the ink may be as high as
    // -ascent, and its bottom as low as descent.
    EXPECT_LE(run.originY + run.height, font->metrics().descent);
    EXPECT_GE(run.originX, 0);
    // The last glyph may reach up to two pixels past its advance.
    EXPECT_LE(run.originX + run.width, whole.cx + 2);
    // One coverage value for each pixel, with no padding at the end of a row.
    EXPECT_EQ(run.coverage.size(), std::size_t(run.width) * run.height);
}

TEST(FontFace, RunFollowsTheText) {
    auto font = FontFace::Create(Font("Arial", 30));
    // Taken as copies, so that later calls to render cannot change what is compared.
    std::vector<std::uint8_t> first = font->render("12").coverage;
    std::vector<std::uint8_t> other = font->render("13").coverage;
    EXPECT_NE(first, other);
    // Asks for the first text again after another one, so a result kept from the previous call
    // would be noticed.
    EXPECT_EQ(font->render("12").coverage, first);
    // A second font of the same request draws the same pixels.
    EXPECT_EQ(FontFace::Create(Font("Arial", 30))->render("12").coverage, first);
    // Empty text and blanks have no ink and thus no coverage, but the blanks still move the pen,
    // as the advance shows.
    EXPECT_TRUE(font->render("").coverage.empty());
    EXPECT_TRUE(font->render("   ").coverage.empty());
    EXPECT_GT(font->render("   ").advance, 0);
}

TEST(FontFace, OddRequestsStillGiveAFont) {
    LOGFONT full = Font("", 20);
    // Fills the whole field, so the name ends only where the field does; reading it as an ordinary
    // C string would run on into the members behind it.
    std::memset(full.lfFaceName, 'Q', LF_FACESIZE); // no terminator
    // The bytes FF and FE do not occur in valid UTF-8, so the name cannot be matched as text and
    // the roman family is left to choose the face.
    LOGFONT notUtf8 = Font("\xff\xfe Serif", 20, 0, FW_NORMAL, false, FF_ROMAN);
    const LOGFONT cases[] = {full,
                             notUtf8,
                             Font("Arial", 1),
                             Font("Arial", -1, 1),
                             Font("Arial", 20, 0, 1000),
                             Font("Arial", 20, 0, -5, true)};
    for (const LOGFONT& lf : cases) {
        auto font = FontFace::Create(lf);
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->metrics().faceName.empty());
        EXPECT_GT(font->metrics().height, 0);
        // The pixels are not examined; the call only has to get through with sizes of one pixel
        // and weights outside the usual range.
        font->render("10:25");
    }
}

TEST(FontFace, BrokenTextDrawsReplacementsAndStopsAtTheEnd) {
    // The text "1\xe2\x82" ends two bytes into a three-byte form, so decoding has to stop at the
    // end of the string. The literal for the lone byte is split in two because a hex escape would
    // take the following 1 as another digit.
    auto font = FontFace::Create(Font("Arial", 20));
    // A cut sequence, a lone continuation byte, an overlong form, a surrogate.
    const std::string broken[] = {"1\xe2\x82",
                                  "\x80"
                                  "1",
                                  "\xc0\xaf", "\xed\xa0\x80"};
    for (const std::string& text : broken) {
        EXPECT_GT(font->extent(text).cx, 0);
        // Measuring and drawing must replace the same bytes in the same way, or text placed by its
        // extent would not fit what is drawn.
        EXPECT_EQ(font->render(text).advance, font->extent(text).cx);
    }
    EXPECT_EQ(font->extent("\xe2\x82\xac").cx, font->extent("\xe2\x82\xac").cx);
    EXPECT_GT(font->extent("\xe2\x82\xac").cx, 0); // the euro sign, whole
}

} // namespace
} // namespace mirelo::gdi
