/*
 * Draws lines, polylines and arcs through a DC and checks which pixels of a small surface they
 * light. The fixture opens a white surface, a helper refills it and draws one line, and another
 * gathers whatever is no longer white into a set, so shapes can be compared without regard to
 * drawing order. Pen, ROP2 mode and current position live in the DC and carry over from one call
 * to the next, so tests set the mode before drawing and put the old pen back before deleting their
 * own. Tests that need other sizes, formats or backgrounds reopen the surface.
 */
#include "engine_fixture.h"

#include <set>
#include <utility>
#include <vector>

namespace mirelo::gdi::testing {
namespace {

using Pixels = std::set<std::pair<int, int>>;

class LinesTest : public SurfaceTest {
  protected:
    void SetUp() override {
        open(40, 40);
        fill(0xFFFFFF);
    }
    // Counts a pixel as drawn when it differs from white, so the background must be white and the
    // ink must not be. A pixel inverted twice is white again and drops out of the set.
    Pixels drawn() const {
        Pixels p;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                if (at(x, y) != 0xFFFFFF) p.insert({x, y});
        return p;
    }
    // Refills first, so the result holds this line alone. It draws with whatever pen and mode the
    // DC has at the moment and leaves the current position at b.
    Pixels line(POINT a, POINT b) {
        fill(0xFFFFFF);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
        return drawn();
    }
};

TEST_F(LinesTest, LineToLeavesOutItsLastPixelAndMovesThePosition) {
    EXPECT_EQ(line({2, 3}, {6, 3}), (Pixels{{2, 3}, {3, 3}, {4, 3}, {5, 3}}));
    POINT pos;
    // MoveToEx hands back the position it replaces, which is the end of the line above even though
    // that pixel stayed unlit.
    MoveToEx(dc, 0, 0, &pos);
    EXPECT_EQ(pos, (POINT{6, 3}));
    // The start is also the end that is left out, so a line of length zero lights nothing.
    EXPECT_EQ(line({5, 5}, {5, 5}), Pixels{});
    EXPECT_EQ(line({1, 1}, {4, 4}), (Pixels{{1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(LinesTest, ShallowLineLightsThePixelsNearestTheTrueLine) {
    // y = 2x/5: 0, 0.4, 0.8, 1.2, 1.6 round to 0, 0, 1, 1, 2.
    EXPECT_EQ(line({0, 0}, {5, 2}), (Pixels{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
}

TEST_F(LinesTest, LinesInEveryOctantAreMirrorImages) {
    // Slopes without ties, so that the mirror image is exact.
    const POINT centre{20, 20};
    // The longer sides are 7, 7, 11 and 13. With an odd longer side n, the offset i * m / n cannot
    // fall on a half, so no rounding tie arises. Shallow and steep ends times four sign pairs
    // cover the eight octants.
    const std::vector<POINT> ends = {{7, 3}, {3, 7}, {11, 4}, {5, 13}};
    for (POINT e : ends) {
        const Pixels base = line(centre, {centre.x + e.x, centre.y + e.y});
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                // Reflects the base line about the centre: with sx = -1 a pixel at x = 22 goes to
                // 20 - 2 = 18.
                Pixels expected;
                for (auto [x, y] : base)
                    expected.insert(
                        {centre.x + sx * (x - centre.x), centre.y + sy * (y - centre.y)});
                EXPECT_EQ(line(centre, {centre.x + sx * e.x, centre.y + sy * e.y}), expected)
                    << "end " << sx * e.x << "," << sy * e.y;
            }
    }
}

TEST_F(LinesTest, ALineAndItsReverseLightTheSamePixels) {
    // Includes slopes with ties (2:1, 4:2) where a direction-dependent walk would differ.
    const std::vector<std::pair<POINT, POINT>> cases = {{{0, 0}, {2, 1}},
                                                        {{3, 5}, {11, 9}},
                                                        {{10, 2}, {4, 30}},
                                                        {{1, 20}, {30, 3}},
                                                        {{5, 5}, {9, 3}}};
    for (auto [a, b] : cases) {
        // Each direction leaves out its own end, so the missing end is added to both sets before
        // they are compared. From (0, 0) to (2, 1) the line passes x = 1 at y = 0.5, where both
        // walks must choose the same pixel.
        Pixels forward = line(a, b);
        forward.insert({b.x, b.y});
        Pixels backward = line(b, a);
        backward.insert({a.x, a.y});
        EXPECT_EQ(forward, backward) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    }
}

// Every ROP2 mode against its meaning, for each pen and destination colour.
TEST_F(LinesTest, EveryRop2ModeCombinesPenAndDestination) {
    using F = std::uint32_t (*)(std::uint32_t p, std::uint32_t d);
    // The functions work on 32 bits and the complements set the top byte too: ~0x00FF00 is
    // 0xFFFF00FF. The comparison below masks that byte away.
    const struct {
        int mode;
        F f;
    } modes[] = {
        {R2_BLACK, [](std::uint32_t, std::uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); }},
        {R2_MASKNOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p & d; }},
        {R2_NOTCOPYPEN, [](std::uint32_t p, std::uint32_t) { return ~p; }},
        {R2_MASKPENNOT, [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
        {R2_NOT, [](std::uint32_t, std::uint32_t d) { return ~d; }},
        {R2_XORPEN, [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
        {R2_MASKPEN, [](std::uint32_t p, std::uint32_t d) { return p & d; }},
        {R2_NOTXORPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
        {R2_NOP, [](std::uint32_t, std::uint32_t d) { return d; }},
        {R2_MERGENOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
        {R2_COPYPEN, [](std::uint32_t p, std::uint32_t) { return p; }},
        {R2_MERGEPENNOT, [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
        {R2_MERGEPEN, [](std::uint32_t p, std::uint32_t d) { return p | d; }},
        {R2_WHITE, [](std::uint32_t, std::uint32_t) { return 0xFFFFFFu; }},
    };
    const std::uint32_t pens[] = {0x000000, 0xFFFFFF, 0x12A4F0, 0xFF00FF};
    const std::uint32_t dests[] = {0x000000, 0xFFFFFF, 0x5A3C96, 0x00FF00};
    for (const auto& m : modes)
        for (std::uint32_t p : pens) {
            HPEN pen = CreatePen(PS_SOLID, 1, toColorRef(p));
            HPEN old = SelectObject(dc, pen);
            SetROP2(dc, m.mode);
            // Pixels 0 to 3 get one destination colour each, and a line from 0 to 4 covers exactly
            // those, as its end is left out. For example, pen 0x12A4F0 XOR destination 0x5A3C96
            // must give 0x489866.
            for (int i = 0; i < 4; ++i)
                writePixel(surface, i, 0, dests[i]);
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, 4, 0);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(at(i, 0), m.f(p, dests[i]) & rgbMask)
                    << "mode " << m.mode << " pen " << std::hex << p << " dest " << dests[i];
            // The pen has to leave the DC first, because DeleteObject refuses an object that is
            // still selected.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
}

TEST_F(LinesTest, Rop2ModesOnAMonochromeSurface) {
    open(8, 1, Surface::Format::Mono1);
    fill(monoWhite);
    writePixel(surface, 1, 0, monoBlack);
    // Pixels 0 to 2 start white, black, white and must come out black, white, black; pixel 3 is
    // the end and keeps its white.
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 0);
    EXPECT_EQ(at(0, 0), monoBlack);
    EXPECT_EQ(at(1, 0), monoWhite);
    EXPECT_EQ(at(2, 0), monoBlack);
    EXPECT_EQ(at(3, 0), monoWhite);
    SetROP2(dc, R2_COPYPEN); // the black stock pen
    fill(monoWhite);
    // There is no MoveToEx here: the line goes on from (3, 0), where the previous one ended, and
    // so lights 3, 4 and 5.
    LineTo(dc, 6, 0);
    EXPECT_EQ(picture(monoWhite), "...###..\n");
}

TEST_F(LinesTest, InvertingTwiceRestoresEveryPixel) {
    open(60, 60);
    // A varied background shows that the old value really comes back, whatever it was.
    randomise(surface, 7);
    const Surface before = surface;
    HPEN thin = CreatePen(PS_SOLID, 1, 0);
    HPEN wide = CreatePen(PS_SOLID, 2, 0);
    const POINT star[] = {{5, 5}, {50, 40}, {10, 50}, {30, 2}, {55, 55}};
    const POINT box[] = {{10, 40}, {10, 10}, {40, 10}, {40, 40}, {10, 40}};
    SetROP2(dc, R2_NOT);
    for (HPEN pen : {thin, wide}) {
        HPEN old = SelectObject(dc, pen);
        for (int pass = 0; pass < 2; ++pass) {
            // The LineTo below moves the current position, so each pass has to start again from
            // the same point to touch the same pixels.
            MoveToEx(dc, 3, 57, nullptr);
            LineTo(dc, 44, 1);
            Polyline(dc, star, 5);
            Polyline(dc, box, 5);
            // Equal start and end points ask for the whole ellipse.
            Arc(dc, 4, 4, 56, 50, 4, 4, 4, 4);
            Arc(dc, -10, -10, 30, 30, 0, 0, 0, 0); // clipped at the edges
        }
        EXPECT_EQ(surface.data()[0], before.data()[0]);
        // Two equal passes invert a pixel an even number of times, so it returns even if one pass
        // paints it more than once. Painting once per pass is what the next test checks.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                ASSERT_EQ(at(x, y), readPixel(before, x, y)) << x << "," << y;
        SelectObject(dc, old);
    }
    DeleteObject(thin);
    DeleteObject(wide);
}

TEST_F(LinesTest, AnInvertingPolylinePaintsEachPixelOnce) {
    // The closed rectangle's corners are shared by two segments; each must be inverted once.
    fill(0xFFFFFF);
    SetROP2(dc, R2_NOT);
    const POINT box[] = {{2, 6}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
    for (int width : {1, 2}) {
        fill(0xFFFFFF);
        HPEN pen = CreatePen(PS_SOLID, width, 0);
        HPEN old = SelectObject(dc, pen);
        Polyline(dc, box, 5);
        // A corner inverted twice would be white and missing from this set, so the count below is
        // what reveals it.
        for (auto [x, y] : drawn())
            EXPECT_EQ(at(x, y), 0x000000u) << x << "," << y;
        // Polyline leaves out its last point, but that is also the first point and already
        // painted, so the ring still closes: 25 - 9 = 16 pixels, or 36 - 4 = 32 for the wide pen.
        const std::size_t expected = width == 1 ? 16 : 32; // 5x5 ring; 6x6 less a 2x2 hole
        EXPECT_EQ(drawn().size(), expected) << "width " << width;
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

TEST_F(LinesTest, TheSecondHandLineOfTheClock) {
    // Radius 100 about (100, 100) at 0 seconds: from the tail (100, 120) to the tip (100, 20).
    open(200, 200);
    fill(0xFFFFFF);
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 100, 120, nullptr);
    LineTo(dc, 100, 20);
    EXPECT_EQ(at(100, 120), 0x000000u);
    EXPECT_EQ(at(100, 21), 0x000000u);
    EXPECT_EQ(at(100, 20), 0xFFFFFFu);
    // Rows 120 down to 21 make 120 - 21 + 1 = 100 pixels.
    EXPECT_EQ(drawn().size(), 100u);
}

TEST_F(LinesTest, NullPenDrawsNothingButMoves) {
    fill(0xFFFFFF);
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 9, 9);
    EXPECT_TRUE(drawn().empty());
    POINT pos;
    MoveToEx(dc, 0, 0, &pos);
    EXPECT_EQ(pos, (POINT{9, 9}));
}

TEST_F(LinesTest, LinesFarOutsideTheSurfaceAreClippedCheaply) {
    fill(0xFFFFFF);
    // The line spans 4,000,000,000 pixels, more than a signed 32-bit difference can hold and far
    // too many to walk one by one.
    MoveToEx(dc, -2000000000, 5, nullptr);
    LineTo(dc, 2000000000, 5);
    EXPECT_EQ(drawn().size(), 40u);
    // Damage covers just the visible part; right and bottom are exclusive, so this is row 5,
    // columns 0 to 39.
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{0, 5, 40, 6}}));
}

TEST_F(LinesTest, WholeEllipseArcIsSymmetricAndInscribed) {
    // An odd-sized box (27 x 17), an even one filling the surface, and a tiny one.
    for (RECT box : {RECT{3, 5, 30, 22}, RECT{0, 0, 40, 40}, RECT{10, 10, 13, 13}}) {
        fill(0xFFFFFF);
        Arc(dc, box.left, box.top, box.right, box.bottom, box.left, box.top, box.left, box.top);
        const Pixels p = drawn();
        ASSERT_FALSE(p.empty());
        for (auto [x, y] : p) {
            EXPECT_GE(x, box.left);
            EXPECT_LT(x, box.right);
            EXPECT_GE(y, box.top);
            EXPECT_LT(y, box.bottom);
            // Right and bottom lie outside the box, hence the -1: between 3 and 30, column 3
            // mirrors to 29.
            EXPECT_TRUE(p.count({box.left + box.right - 1 - x, y})) << x << "," << y;
            EXPECT_TRUE(p.count({x, box.top + box.bottom - 1 - y})) << x << "," << y;
        }
        // It touches all four sides of the box.
        EXPECT_TRUE(p.count({(box.left + box.right) / 2, box.top}));
        // Only top and left are looked up; the mirror checks above then give bottom and right.
        EXPECT_TRUE(p.count({box.left, (box.top + box.bottom) / 2}));
    }
    fill(0xFFFFFF);
    Arc(dc, 10, 10, 13, 13, 10, 10, 10, 10);
    EXPECT_EQ(drawn().size(), 8u); // a 3x3 ring around its centre
    EXPECT_FALSE(drawn().count({11, 11}));
}

TEST_F(LinesTest, PartialArcRunsCounterClockwiseFromStartToEnd) {
    fill(0xFFFFFF);
    // From the right (3 o'clock) to the top (12 o'clock): the upper-right quarter.
    Arc(dc, 0, 0, 40, 40, 40, 20, 20, 0);
    // The box's centre falls between pixels 19 and 20, so these bounds leave one pixel of slack.
    // An arc running the other way would pass through the left and bottom of the box and break
    // them.
    for (auto [x, y] : drawn()) {
        EXPECT_GE(x, 19);
        EXPECT_LE(y, 20);
    }
    // The loop above would also pass on an empty set.
    EXPECT_FALSE(drawn().empty());
}

} // namespace
} // namespace mirelo::gdi::testing
