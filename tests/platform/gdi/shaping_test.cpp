// Lines in every script laid out by the engine and by pango-view, the desktop's own text view,
// compared glyph by glyph: the same glyphs of the same face, each within a pixel of where pango
// puts it, and each glyph's ink where that glyph's outline (read by HarfBuzz) puts it.
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMatch.h"
#include "platform/gdi/TextRuns.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mirelo::gdi {
namespace {

constexpr int kEm = 50;         // pixels
constexpr int kUnits = 1024;    // pango's units in a pixel
constexpr int kWithin = kUnits; // a pixel

struct PangoGlyph {
    unsigned index = 0;
    long x = 0; // the glyph's origin from the line's start, in pango units, y down
    long y = 0;
};

// Runs pango-view on the text and reads the glyphs of its one line from left to right.
std::vector<PangoGlyph> PangoLine(const std::string& family, const std::string& text, bool plain) {
    char dir[] = "/tmp/mirelo-shaping-XXXXXX";
    if (!mkdtemp(dir)) ADD_FAILURE() << "no temporary folder";
    const std::string json = std::string(dir) + "/line.json", png = std::string(dir) + "/line.png";
    const std::string font = "--font=" + family + " " + std::to_string(kEm);
    const std::string serialize = "--serialize-to=" + json, output = "--output=" + png;
    // Letter-by-letter scripts are drawn unkerned and without ligatures; pango is asked alike.
    const std::string shown =
        plain ? "<span font_features=\"kern 0, liga 0, clig 0\">" + text + "</span>" : text;
    std::vector<const char*> argv = {"pango-view",      "-q",          "--pixels", font.c_str(),
                                     serialize.c_str(), output.c_str()};
    if (plain) argv.push_back("--markup");
    argv.push_back("--text");
    argv.push_back(shown.c_str());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execvp("pango-view", const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "pango-view (Debian's pango1.0-tools) did not run";
    std::ifstream in(json);
    std::stringstream all;
    all << in.rdbuf();
    std::remove(json.c_str());
    std::remove(png.c_str());
    rmdir(dir);

    // Each glyph is an object of its own: "glyph", "width" and, when not 0, the offsets.
    const std::string s = all.str();
    auto field = [&](std::size_t from, std::size_t end, const char* name, long& value) {
        const std::string key = std::string("\"") + name + "\" : ";
        const std::size_t at = s.find(key, from);
        if (at == std::string::npos || at > end) return false;
        value = std::strtol(s.c_str() + at + key.size(), nullptr, 10);
        return true;
    };
    std::vector<PangoGlyph> line;
    long pen = 0;
    for (std::size_t at = s.find("\"glyph\" : "); at != std::string::npos;
         at = s.find("\"glyph\" : ", at + 1)) {
        const std::size_t end = s.find('}', at);
        long index = 0, width = 0, x = 0, y = 0;
        field(at, end, "glyph", index);
        field(at, end, "width", width);
        field(at, end, "x-offset", x);
        field(at, end, "y-offset", y);
        line.push_back({unsigned(index), pen + x, y});
        pen += width;
    }
    return line;
}

char32_t DecodeFirst(const char* utf8) {
    return DecodeUtf8(utf8).front();
}

LOGFONT FontOf(const std::string& family) {
    LOGFONT lf;
    std::strncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    lf.lfHeight = -kEm;
    return lf;
}

// The ink boxes of pango's glyphs in pango units, from the outlines as HarfBuzz reads them.
struct Box {
    long left, top, width, height;
};
std::vector<Box> InkOf(const LOGFONT& lf, const std::vector<PangoGlyph>& line) {
    const std::vector<FontFile> files = MatchFonts(lf);
    if (files.empty()) return {};
    hb_blob_t* blob = hb_blob_create_from_file(files.front().path.c_str());
    hb_face_t* face = hb_face_create(blob, unsigned(files.front().index));
    hb_font_t* font = hb_font_create(face);
    hb_font_set_scale(font, kEm * kUnits, kEm * kUnits);
    std::vector<Box> boxes;
    for (const PangoGlyph& g : line) {
        hb_glyph_extents_t e{};
        if (hb_font_get_glyph_extents(font, g.index, &e) && e.width > 0 && e.height < 0)
            boxes.push_back({g.x + e.x_bearing, g.y - e.y_bearing, e.width, -e.height});
    }
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return boxes;
}

struct Line {
    const char* what;
    const char* family; // holds the script, for pango and the engine alike
    const char* text;
    bool letterByLetter;
};

const Line kLines[] = {
    {"Latin", "Liberation Serif", "10:25:07 AM", true},
    {"Devanagari: reph, conjunct, vowel signs", "Noto Sans Devanagari", "पूर्वाह्न", false},
    {"Devanagari words", "Noto Sans Devanagari", "चाय तैयार है", false},
    {"Arabic: joined, right to left, a mark", "Noto Sans Arabic", "صباحًا", false},
    {"Arabic after digits", "Noto Sans Arabic", "10:25 صباحًا", false},
    {"Hebrew, right to left", "Noto Sans Hebrew", "לפני הצהריים", false},
    {"ideographs", "WenQuanYi Micro Hei", "10時25分 午前", true},
};

TEST(Shaping, LinesStandAsPangoLaysThemOut) {
    for (const Line& c : kLines) {
        SCOPED_TRACE(c.what);
        const LOGFONT lf = FontOf(c.family);
        auto font = FontFace::Create(lf);
        ASSERT_EQ(font->metrics().faceName, c.family);
        const std::vector<PangoGlyph> expected = PangoLine(c.family, c.text, c.letterByLetter);
        ASSERT_FALSE(expected.empty());

        // What is drawn: each glyph's ink where its outline lies, within a pixel or so of
        // antialiasing and hinting.
        std::vector<PlacedGlyph> drawn;
        font->layout(c.text, drawn);
        const std::vector<Box> ink = InkOf(lf, expected);
        ASSERT_EQ(drawn.size(), ink.size());
        for (std::size_t i = 0; i < ink.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(drawn[i].x * kUnits, ink[i].left, 2 * kUnits);
            EXPECT_NEAR(drawn[i].y * kUnits, ink[i].top, 2 * kUnits);
            EXPECT_NEAR(drawn[i].width * kUnits, ink[i].width, 2 * kUnits);
            EXPECT_NEAR(drawn[i].height * kUnits, ink[i].height, 2 * kUnits);
        }

        // What is shaped: the same glyphs, each origin within a pixel of pango's.
        std::vector<LaidGlyph> laid;
        font->shape(c.text, laid);
        ASSERT_EQ(laid.size(), expected.size());
        for (std::size_t i = 0; i < laid.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(FaceOf(laid[i].glyph), 0u);
            EXPECT_EQ(IndexOf(laid[i].glyph), expected[i].index);
            EXPECT_NEAR(laid[i].x * kUnits, expected[i].x, kWithin);
            EXPECT_NEAR(laid[i].y * kUnits, expected[i].y, kWithin);
        }
    }
}

// A designator the clock's face lacks: its word comes whole from the face fontconfig names for
// it, shaped as that face shapes it, and stands where the line's direction puts it.
TEST(Shaping, AWordFromAnotherFaceIsShapedThereInTheLinesOrder) {
    struct Case {
        const char* what;
        const char* word;
        bool wordOnTheLeft; // a line that starts right to left reads from the right
    } cases[] = {{"Devanagari", "पूर्वाह्न", false}, {"Arabic", "صباحًا", true}};
    const LOGFONT times = FontOf("Times New Roman");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<FontFile> holders = MatchFontsFor(times, DecodeFirst(c.word));
        ASSERT_FALSE(holders.empty());
        std::vector<LaidGlyph> alone;
        const int wordAdvance =
            FontFace::Create(FontOf(holders.front().family))->shape(c.word, alone);

        std::vector<LaidGlyph> line, digits;
        auto font = FontFace::Create(times);
        const int advance = font->shape(std::string("10:25 ") + c.word, line);
        const int digitsAdvance = font->shape("10:25 ", digits);
        EXPECT_EQ(advance, wordAdvance + digitsAdvance);

        std::vector<LaidGlyph> word;
        for (const LaidGlyph& g : line)
            if (FaceOf(g.glyph) != 0) word.push_back(g);
        ASSERT_EQ(word.size(), alone.size());
        const int start = c.wordOnTheLeft ? 0 : digitsAdvance;
        for (std::size_t i = 0; i < word.size(); ++i) {
            EXPECT_EQ(IndexOf(word[i].glyph), IndexOf(alone[i].glyph)) << i;
            EXPECT_EQ(word[i].x, start + alone[i].x) << i;
            EXPECT_EQ(word[i].y, alone[i].y) << i;
        }
        // The digits read left to right either way, after the word or before it.
        std::vector<int> at;
        for (const LaidGlyph& g : line)
            if (FaceOf(g.glyph) == 0) at.push_back(g.x);
        ASSERT_EQ(at.size(), 6u);
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
        EXPECT_EQ(at.front() < word.front().x, !c.wordOnTheLeft);
    }
}

} // namespace
} // namespace mirelo::gdi
