/*
 * Checks which pixels Polygon and Rectangle fill and outline, mostly by comparing the surface with
 * a text picture in which '#' marks what differs from the background. A helper selects the null
 * pen and black brush so that the interior can be judged alone; other tests select coloured pens
 * and brushes to tell outline from fill. Those selections stay in the DC, so a test puts stock
 * objects back before deleting its own.
 */
#include "engine_fixture.h"

#include <vector>

namespace mirelo::gdi::testing {
namespace {

class PolygonTest : public SurfaceTest {
  protected:
    void SetUp() override {
        open(12, 12);
        fill(0xFFFFFF);
    }
    // Fills with a black brush and no pen, through R2_XORPEN-like counting: each fill adds one.
    void fillOnly(const std::vector<POINT>& pts, int mode = ALTERNATE) {
        // Without a pen no outline hides which pixels the fill itself covers. The pen, brush and
        // fill mode remain set after the call.
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(dc, mode);
        Polygon(dc, pts.data(), int(pts.size()));
    }
};

TEST_F(PolygonTest, SquareFillsThePixelsWhoseCentresLieInside) {
    open(8, 6);
    fill(0xFFFFFF);
    // Centres lie at x + 0.5, so the edges 1 and 5 take in columns 1 to 4, and 1 and 4 take in
    // rows 1 to 3.
    fillOnly({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
    EXPECT_EQ(picture(0xFFFFFF), "........\n"
                                 ".####...\n"
                                 ".####...\n"
                                 ".####...\n"
                                 "........\n"
                                 "........\n");
}

TEST_F(PolygonTest, TriangleFillFollowsItsSlantedEdges) {
    open(9, 5);
    fill(0xFFFFFF);
    fillOnly({{0, 0}, {8, 0}, {4, 4}});
    // Row y samples y + 0.5, where the edges lie at x = y + 0.5 and x = 7.5 - y.
    EXPECT_EQ(picture(0xFFFFFF), "#######..\n"
                                 ".#####...\n"
                                 "..###....\n"
                                 "...#.....\n"
                                 ".........\n");
}

TEST_F(PolygonTest, AdjacentPolygonsNeitherOverlapNorLeaveGaps) {
    // Two triangles sharing a diagonal, and fans around a shared vertex, filled with XOR:
    // a pixel covered twice would come back white, one never covered would stay white.
    open(20, 20);
    // From black, one XOR with white gives white. A pixel covered twice, or not at all, ends
    // black, so the check for white below finds overlaps and gaps alike.
    fill(0x000000);
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(dc, white);
    SetROP2(dc, R2_XORPEN);
    const std::vector<std::vector<POINT>> pieces = {
        {{0, 0}, {20, 0}, {13, 7}},
        {{20, 0}, {20, 20}, {13, 7}},
        {{20, 20}, {0, 20}, {13, 7}},
        {{0, 20}, {0, 0}, {13, 7}},
    };
    for (const auto& p : pieces)
        Polygon(dc, p.data(), int(p.size()));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(white);
}

TEST_F(PolygonTest, AlternateLeavesTheCentreOfAStarOpenAndWindingFillsIt) {
    open(21, 21);
    const std::vector<POINT> star = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    fill(0xFFFFFF);
    fillOnly(star, ALTERNATE);
    // To the right of this centre two edges cross, both heading down. Two is even, so ALTERNATE
    // leaves it open; the winding number is 2, not zero, so WINDING fills it. The tip at (10, 3)
    // is wound once and filled in both modes.
    EXPECT_EQ(at(10, 11), 0xFFFFFFu);
    EXPECT_EQ(at(10, 3), 0x000000u);
    fill(0xFFFFFF);
    fillOnly(star, WINDING);
    EXPECT_EQ(at(10, 11), 0x000000u);
    EXPECT_EQ(at(10, 3), 0x000000u);
}

TEST_F(PolygonTest, MinuteHandIsFilledWithTheBrushAndOutlinedWithThePen) {
    // The minute hand at 12:00, radius 100 about (100, 100).
    open(200, 200);
    fill(0xFFFFFF);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    const POINT hand[] = {{100, 100}, {96, 94}, {100, 40}, {104, 94}};
    Polygon(dc, hand, 4);
    const std::uint32_t red = 0xFF0000, blue = 0x0000FF;
    // The vertices belong to the outline, which must lie on top of the fill.
    for (POINT v : hand)
        EXPECT_EQ(at(v.x, v.y), red) << v.x << "," << v.y;
    EXPECT_EQ(at(100, 90), blue);
    EXPECT_EQ(at(100, 39), 0xFFFFFFu);
    EXPECT_EQ(at(105, 94), 0xFFFFFFu);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(PolygonTest, DegenerateHandsShrinkToTheCentre) {
    // A scale of 0 puts every vertex on the centre: the pen's outline leaves out its last pixel.
    fill(0xFFFFFF);
    const POINT dot[] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    EXPECT_TRUE(Polygon(dc, dot, 4));
    // The pen is black, so a single lit pixel would show up as '#'. The four edges have no length
    // and the shape has no area.
    EXPECT_EQ(picture(0xFFFFFF).find('#'), std::string::npos);
}

TEST_F(PolygonTest, RectangleWithAndWithoutPen) {
    open(6, 5);
    fill(0xFFFFFF);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(dc, grey);
    Rectangle(dc, 0, 0, 5, 4);
    // Right and bottom are exclusive, so the outline runs along columns 0 and 4 and rows 0 and 3.
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(4, 3), 0u);
    EXPECT_EQ(at(2, 2), 0x808080u);
    EXPECT_EQ(at(5, 4), 0xFFFFFFu);
    fill(0xFFFFFF);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 5, 4);
    // With no pen the fill stops one pixel short at the right and bottom: 4 x 3 instead of 5 x 4.
    EXPECT_EQ(picture(0xFFFFFF), "####..\n"
                                 "####..\n"
                                 "####..\n"
                                 "......\n"
                                 "......\n");
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

} // namespace
} // namespace mirelo::gdi::testing
