/*
 * Draws short strings through the GDI text calls onto small in-memory surfaces, then checks the
 * pixels, the damage rectangles and the measured sizes. The fixture's open() makes a surface, a DC
 * and a selected font after closing the previous set, so a test can call it again for a blank
 * canvas. Background mode, alignment and colours belong to the DC, so each open() loses them and
 * the test sets them again. Where two pictures are compared, the first surface is kept in a local
 * before open() replaces it.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace mirelo::gdi {
namespace {

// Pixels as a colour row holds them, red in the high byte. A COLORREF has red in the low byte, so
// 0x0000FF is blue here but red there; open() converts with toColorRef().
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0x0000FF;

// A surface with a DC on it and one font selected; everything is freed at the end.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override { open(60, 40, Surface::Format::Colour32, kWhite); }
    void TearDown() override { close(); }

    void open(int width, int height, Surface::Format format, std::uint32_t fill,
              const char* face = "Arial", int lfHeight = 20) {
        // The old DC was created on this same surface member, so it has to go before the surface
        // is replaced.
        close();
        surface = Surface(width, height, format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                writePixel(surface, x, y, pixelFor(toColorRef(fill), surface.isMono()));
        dc = CreateSurfaceDC(surface);
        LOGFONT lf;
        std::strcpy(lf.lfFaceName, face);
        // A positive lfHeight asks for the height of the whole cell, not of the characters alone:
        // 20 gives a tmHeight of 20.
        lf.lfHeight = std::int16_t(lfHeight);
        font = CreateFontIndirect(&lf);
        previous = SelectObject(dc, font);
        SetTextColor(dc, RGB(0, 0, 0));
        // From here on the damage is what the test's own text causes, whatever the fill above
        // recorded.
        surface.clearDamage();
    }
    void close() {
        // Makes a second call harmless, and lets the first open() run when there is nothing to
        // free yet.
        if (!dc) return;
        // A font must not be deleted while a DC has it selected, so the earlier one goes back in
        // first.
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
        dc = nullptr;
    }
    // The length is in bytes, not characters, which matters for the UTF-8 words further down.
    SIZE extent(const char* text) {
        SIZE s;
        EXPECT_TRUE(GetTextExtentPoint(dc, text, int(std::strlen(text)), &s));
        return s;
    }
    TEXTMETRIC metrics() {
        TEXTMETRIC tm;
        EXPECT_TRUE(GetTextMetrics(dc, &tm));
        return tm;
    }
    bool out(int x, int y, const char* text) {
        return TextOut(dc, x, y, text, int(std::strlen(text)));
    }
    // Reads a colour pixel with no bounds check; monochrome surfaces are read with monoBit()
    // instead.
    std::uint32_t at(int x, int y) const { return surface.row(y)[x]; }

    Surface surface;
    HDC dc = nullptr;
    HFONT font = nullptr;
    HFONT previous = nullptr;
};

TEST_F(TextTest, AlignmentPlacesTheCellAndOpaqueFillsExactlyIt) {
    const SIZE size = extent("08");
    const TEXTMETRIC tm = metrics();
    ASSERT_EQ(size.cy, tm.tmHeight);
    struct Case {
        const char* what;
        UINT align;
        int x, y;
        RECT cell;
    };
    // Right and bottom edges are exclusive, so a right-bottom point is just outside the cell.
    // Centring halves in whole pixels: a text 21 wide centred on 30 covers 30 - 10 = 20 up to, but
    // not including, 41.
    const Case cases[] = {
        {"left top", TA_LEFT | TA_TOP, 3, 2, {3, 2, 3 + size.cx, 2 + tm.tmHeight}},
        {"centre top: hangs centred under the point",
         TA_CENTER | TA_TOP,
         30,
         5,
         {30 - size.cx / 2, 5, 30 - size.cx / 2 + size.cx, 5 + tm.tmHeight}},
        {"right bottom", TA_RIGHT | TA_BOTTOM, 57, 38, {57 - size.cx, 38 - tm.tmHeight, 57, 38}},
        {"left baseline",
         TA_LEFT | TA_BASELINE,
         10,
         25,
         {10, 25 - tm.tmAscent, 10 + size.cx, 25 + tm.tmDescent}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(60, 40, Surface::Format::Colour32, kWhite);
        SetTextAlign(dc, c.align);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(255, 0, 0));
        ASSERT_TRUE(out(c.x, c.y, "08"));
        int inked = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                bool inside =
                    x >= c.cell.left && x < c.cell.right && y >= c.cell.top && y < c.cell.bottom;
                std::uint32_t p = at(x, y);
                if (!inside) {
                    ASSERT_EQ(p, kWhite) << x << "," << y;
                    continue;
                }
                // Red background, blended towards the black text: no green or blue at all.
                ASSERT_EQ(p & 0x00FFFF, 0u) << x << "," << y;
                // Adds one for each pixel that is not pure background, so a cell filled without
                // any text cannot pass.
                inked += p != 0xFF0000;
            }
        EXPECT_GT(inked, 20);
        // The opaque background repaints the entire cell, so the damage is that one rectangle,
        // margins included.
        ASSERT_EQ(surface.damage().size(), 1u);
        EXPECT_EQ(surface.damage()[0], c.cell);
    }
}

TEST_F(TextTest, TransparentBlendsTheInkAndLeavesTheRest) {
    open(60, 40, Surface::Format::Colour32, kBlue);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    ASSERT_TRUE(out(4, 4, "08"));
    const SIZE size = extent("08");
    int full = 0, partial = 0, untouched = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            std::uint32_t p = at(x, y);
            bool inCell = x >= 4 && x < 4 + size.cx && y >= 4 && y < 4 + size.cy;
            if (!inCell) {
                ASSERT_EQ(p, kBlue);
                continue;
            }
            // Between blue and yellow: red and green rise together as blue falls.
            unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Half coverage gives about red 128, green 128, blue 127. The tolerance of 1 leaves
            // room for each channel being rounded by itself.
            ASSERT_NEAR(int(r), int(g), 1);
            ASSERT_NEAR(int(r + b), 255, 1);
            full += p == 0xFFFF00;
            untouched += p == kBlue;
            partial += p != 0xFFFF00 && p != kBlue;
        }
    EXPECT_GT(full, 10);
    EXPECT_GT(partial, 10); // antialiased edges
    EXPECT_GT(untouched, 10);
}

TEST_F(TextTest, ClippedTextMatchesTheVisiblePartOfUnclippedText) {
    // The reference: the whole text, well inside a larger surface.
    open(80, 40, Surface::Format::Colour32, kWhite);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(out(12, 8, "8888"));
    // Kept before the loop reopens the fixture; its text starts at (12, 8), the offset used in the
    // mapping below.
    Surface reference = surface;

    struct Case {
        const char* what;
        int width, height, x, y;
    };
    const Case cases[] = {
        {"off the left and the top", 30, 12, -10, -8},
        {"off the right and the bottom", 20, 10, 2, 4},
        {"entirely outside", 10, 10, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.width, c.height, Surface::Format::Colour32, kWhite);
        SetBkMode(dc, TRANSPARENT);
        ASSERT_TRUE(out(c.x, c.y, "8888"));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Maps a pixel to the same spot of the text in the reference. With the text at
                // (-10, -8), pixel (0, 0) becomes (22, 16); with it at (200, 200), pixel (0, 0)
                // becomes (-188, -192), which is off the reference and must be white.
                int rx = x - c.x + 12, ry = y - c.y + 8;
                bool onReference = rx >= 0 && ry >= 0 && rx < 80 && ry < 40;
                ASSERT_EQ(at(x, y), onReference ? reference.row(ry)[rx] : kWhite) << x << "," << y;
            }
        // Damage has to be clipped as the pixels are, even when the text's cell reaches past the
        // surface.
        for (const RECT& d : surface.damage()) {
            EXPECT_GE(d.left, 0);
            EXPECT_GE(d.top, 0);
            EXPECT_LE(d.right, c.width);
            EXPECT_LE(d.bottom, c.height);
        }
    }
}

// Transparent text changes only its ink: the digital clock shows that each second, not the
// cells' empty margins.
TEST_F(TextTest, TransparentTextDamagesItsInkOnly) {
    open(200, 100, Surface::Format::Colour32, kWhite, "Arial", 60);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(out(10, 10, "10:25"));
    const SIZE cell = extent("10:25");
    long changed = 0, covered = 0, damaged = 0;
    for (const RECT& d : surface.damage())
        damaged += long(d.right - d.left) * (d.bottom - d.top);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (at(x, y) == kWhite) continue;
            ++changed;
            for (const RECT& d : surface.damage())
                if (x >= d.left && x < d.right && y >= d.top && y < d.bottom) {
                    ++covered;
                    // Rectangles may overlap, and a changed pixel must count once for covered to
                    // equal changed.
                    break;
                }
        }
    EXPECT_GT(changed, 100);
    EXPECT_EQ(covered, changed);
    // The damage must stay under 80% of the cell's area. Overlapping rectangles add to the sum
    // twice, which only makes the limit stricter.
    EXPECT_LT(damaged, long(cell.cx) * cell.cy * 8 / 10);
}

TEST_F(TextTest, MonochromeTargetsTakeThePixelsAtLeastHalfCovered) {
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(out(3, 3, "08"));
    // The antialiased picture of the same text at the same place serves as the coverage map for
    // the monochrome one.
    Surface colour = surface;
    open(60, 40, Surface::Format::Mono1, kWhite);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(out(3, 3, "08"));
    int black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // Black text on white: grey 127 or darker is at least half covered.
            bool dark = (colour.row(y)[x] & 0xFF) <= 127;
            // A set bit is white, as the fill left it, so a clear bit is text.
            ASSERT_EQ(!monoBit(surface, x, y), dark) << x << "," << y;
            black += dark;
        }
    EXPECT_GT(black, 20);
}

TEST_F(TextTest, ExtentsAndMetricsComeFromTheSelectedFont) {
    const TEXTMETRIC tm = metrics();
    EXPECT_EQ(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    const SIZE ab = extent("ab");
    // Widths add up exactly because Latin text is laid out letter by letter, without kerning.
    EXPECT_EQ(ab.cx, extent("a").cx + extent("b").cx);
    // The width is in the low word and the height in the high word: 22 by 20 packs to 20 * 65536 +
    // 22 = 1310742.
    EXPECT_EQ(GetTextExtent(dc, "ab", 2), DWORD(ab.cx) | (DWORD(ab.cy) << 16));
    // Only the first count bytes count.
    SIZE first;
    ASSERT_TRUE(GetTextExtentPoint(dc, "abcdef", 2, &first));
    EXPECT_EQ(first, ab);
}

TEST_F(TextTest, BadArgumentsAreRefused) {
    SIZE size;
    TEXTMETRIC tm;
    EXPECT_FALSE(TextOut(dc, 0, 0, "a", -1));
    // A null text is refused only when the count says there is something to read; with a count of
    // 0 it is accepted below.
    EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "a", 1));
    EXPECT_FALSE(GetTextExtentPoint(dc, "a", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint(nullptr, "a", 1, &size));
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
    // This call has no separate success flag, so failure shows as a zero extent.
    EXPECT_EQ(GetTextExtent(dc, nullptr, 1), 0u);
    // Nothing to draw is not a failure, and draws nothing.
    EXPECT_TRUE(TextOut(dc, 0, 0, "", 0));
    EXPECT_TRUE(TextOut(dc, 0, 0, nullptr, 0));
    // Nothing has cleared the damage since SetUp(), so this also shows that the refused calls drew
    // nothing.
    EXPECT_FALSE(surface.hasDamage());
}

// Words the clock's face lacks come from a face that holds them (fonts-wqy-microhei for the
// ideographs and Hangul): ink where the word stands, text centred on its ink, and the face's own
// characters drawn as they are alone. (Right-to-left words stand before the time: the shaping
// tests place them.)
TEST_F(TextTest, CharactersTheFaceLacksComeFromAFaceThatHoldsThem) {
    struct Case {
        const char* word;
        const char* script;
    } cases[] = {{"午後", "ideographs"}, {"오후", "Hangul"}};
    constexpr int kWidth = 240, kHeight = 60, kCentre = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string text = std::string("1:07 ") + c.word;
        open(kWidth, kHeight, Surface::Format::Colour32, kWhite, "Times New Roman", 40);
        SetBkMode(dc, TRANSPARENT);
        // The width without the space bounds the columns compared with the time drawn alone; the
        // width with it is where the word begins.
        const int own = extent("1:07").cx, before = extent("1:07 ").cx;
        const int whole = extent(text.c_str()).cx;
        const TEXTMETRIC tm = metrics();

        SetTextAlign(dc, TA_LEFT | TA_TOP);
        ASSERT_TRUE(out(4, 4, "1:07"));
        Surface alone = surface;
        open(kWidth, kHeight, Surface::Format::Colour32, kWhite, "Times New Roman", 40);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        ASSERT_TRUE(out(4, 4, text.c_str()));
        int ink = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (x < 4 + own) {
                    ASSERT_EQ(at(x, y), alone.row(y)[x]) << x << "," << y;
                }
                ink += x >= 4 + before && x < 4 + whole && at(x, y) != kWhite;
            }
        // Asks for ink on more than a twentieth of the word's box: a word 80 wide in a cell 40
        // high needs over 160 pixels.
        EXPECT_GT(ink, (whole - before) * tm.tmHeight / 20) << "no ink where the word stands";

        // Centred: the ink's middle is the reference point's, give or take the side bearings.
        open(kWidth, kHeight, Surface::Format::Colour32, kWhite, "Times New Roman", 40);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        ASSERT_TRUE(out(kCentre, 4, text.c_str()));
        // Starts with the edges crossed, so the first inked pixel sets both.
        int left = kWidth, right = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (at(x, y) == kWhite) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        // The right edge is an inked column, hence the + 1: ink from 100 to 139 has its middle at
        // 240 / 2.0 = 120.
        EXPECT_NEAR((left + right + 1) / 2.0, kCentre, 4);
    }
}

TEST_F(TextTest, UpdateCurrentPositionMovesThePen) {
    SetTextAlign(dc, TA_UPDATECP | TA_LEFT | TA_TOP);
    MoveToEx(dc, 5, 5, nullptr);
    // With TA_UPDATECP the text starts at the pen, (5, 5), and the point (40, 40) passed here is
    // ignored.
    ASSERT_TRUE(out(40, 40, "ab"));
    POINT pos;
    // MoveToEx hands back the position it replaces, which is how the test reads the pen. The pen
    // has moved right by the text's width and kept its y.
    MoveToEx(dc, 0, 0, &pos);
    EXPECT_EQ(pos, (POINT{5 + extent("ab").cx, 5}));
}

} // namespace
} // namespace mirelo::gdi
