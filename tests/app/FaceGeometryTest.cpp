// The face's geometry on its own: the layout rules for a client size, the minimised geometry and
// its return, and the proportional move on a resize, with no window.
#include "app/FaceGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The five numbers that a layout sets, widened to int so that a case can be written as a plain
// list. The face rectangle and the flags are not part of it and are checked on their own.
struct Shape {
    int centerX, centerY, radius, extentX, extentY;
    friend bool operator==(const Shape&, const Shape&) = default;
};

// The test library prints both shapes through this when a comparison fails. It stands in the
// namespace of Shape because it is looked up there.
std::ostream& operator<<(std::ostream& o, const Shape& s) {
    return o << "centre " << s.centerX << "," << s.centerY << " radius " << s.radius << " extents "
             << s.extentX << "," << s.extentY;
}

Shape Of(const TFaceGeometry& g) {
    return {g.centerX, g.centerY, g.radius, g.extentX, g.extentY};
}

// Mind the order: the radius comes third here, before the extents, but last in SetNormal. A swap
// would compile, as all five are integers.
TFaceGeometry Placed(int cx, int cy, int radius, int ex, int ey) {
    TFaceGeometry g;
    g.SetNormal(cx, cy, ex, ey, radius);
    return g;
}

} // namespace

TEST(FaceGeometry, LayoutRulesForAClientArea) {
    struct Case {
        const char* what;
        TFaceGeometry before;
        // After the width and height come the flags, in this order: minimised, digital, Shift
        // held, dragging. Those left out are false.
        TFaceLayout layout;
        std::int16_t floating;
        Shape after;
        std::int16_t floatingAfter;
        bool confine;
    };
    // Each case: what, the geometry before, the client area and state, `floating` before; the
    // geometry after, `floating` after, whether the cursor is to be held.
    // clang-format off
    const Case cases[] = {
        {"automatic analog",
         {}, {300, 200}, 0, {150, 100, 100, 134, 38}, 0, false},
        {"automatic digital floats",
         {}, {200, 100, false, true}, 0, {100, 50, 50, 89, 19}, 1, false},
        {"placed: the size follows the nearest edge",
         Placed(60, 100, 10, 5, 5), {300, 200}, 0, {60, 100, 60, 60, 100}, 0, false},
        {"placed right of the middle: measured from the far edge",
         Placed(250, 150, 10, 5, 5), {300, 200}, 0, {250, 150, 50, 50, 50}, 0, false},
        {"floating and fitting: kept",
         Placed(60, 100, 40, 5, 5), {300, 200}, 1, {60, 100, 40, 5, 5}, 1, false},
        {"floating, no longer fitting: shrunk, floating ends",
         Placed(30, 100, 40, 5, 5), {300, 200}, 1, {30, 100, 30, 30, 100}, 0, false},
        {"a digital box overflows by either extent",
         Placed(100, 20, 10, 50, 30), {300, 200, false, true}, 1, {100, 20, 20, 100, 20}, 0, false},
        {"Shift drag past the edge: kept, the cursor held",
         Placed(20, 100, 50, 5, 5), {300, 200, false, false, true, true}, 1, {20, 100, 50, 5, 5}, 1,
         true},
        {"Shift without a drag shrinks as floating does",
         Placed(20, 100, 50, 5, 5), {300, 200, false, false, true, false}, 1,
         {20, 100, 20, 20, 100}, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFaceGeometry g = c.before;
        // Update takes this by reference and may set or clear it, so each case works on its own
        // copy, as it does with the geometry.
        std::int16_t floating = c.floating;
        // A placed face is measured to the nearest edge: centre (250, 150) in 300 by 200 leaves 50
        // on the right and 50 below, hence radius 50. While floating, a size that fits stays: 60 -
        // 40 is not negative. At centre 30 with radius 40 it is, so the radius drops to 30 and
        // floating ends.
        EXPECT_EQ(g.Update(c.layout, floating), c.confine);
        EXPECT_EQ(Of(g), c.after);
        EXPECT_EQ(floating, c.floatingAfter);
    }
}

// The flag chooses between radius and extents. The circle spans 100 - 40 to 100 + 40 across and 50
// - 40 to 50 + 40 down; the digital box spans 100 - 89 to 100 + 89 and 50 - 19 to 50 + 19.
TEST(FaceGeometry, FaceRectIsTheBoxOrTheCircleAroundTheCentre) {
    TFaceGeometry g = Placed(100, 50, 40, 89, 19);
    g.SetFaceRect(false);
    EXPECT_EQ(g.faceRect, (RECT{60, 10, 140, 90}));
    g.SetFaceRect(true);
    EXPECT_EQ(g.faceRect, (RECT{11, 31, 189, 69}));
}

TEST(FaceGeometry, MinimisingKeepsTheNormalGeometryOnceAndRestoringBringsItBack) {
    TFaceGeometry g = Placed(120, 90, 60, 50, 20);
    std::int16_t floating = 0;
    const TFaceLayout minimised{32, 32, true};
    g.Update(minimised, floating);
    EXPECT_EQ(Of(g), (Shape{16, 16, 12, 15, 10}));
    EXPECT_EQ(g.iconGeometry, 1);
    // A second size message while minimised must not save the small geometry over the normal.
    g.Update(minimised, floating);
    EXPECT_EQ(g.savedRadius, 60);

    // The saved numbers come back as they were, without a new layout: measured from the nearest
    // edge, centre (120, 90) would give radius 90 here, not 60. The rectangle is rebuilt from
    // them, 120 - 60 to 120 + 60 across.
    g.Update({400, 300}, floating);
    EXPECT_EQ(g.iconGeometry, 0);
    EXPECT_EQ(Of(g), (Shape{120, 90, 60, 50, 20}));
    EXPECT_EQ(g.faceRect, (RECT{60, 30, 180, 150}));
}

// With no placed centre there is nothing to bring back, so the layout runs as for a new window.
// That path leaves iconGeometry at 1, so the flag alone does not tell that the window is minimised
// now.
TEST(FaceGeometry, AnAutomaticFaceIsLaidOutAfreshAfterARestoreAndKeepsTheIconFlag) {
    TFaceGeometry g;
    std::int16_t floating = 0;
    g.Update({300, 200}, floating);
    g.Update({32, 32, true}, floating);
    g.Update({300, 200}, floating);
    EXPECT_EQ(Of(g), (Shape{150, 100, 100, 134, 38}));
    EXPECT_EQ(g.iconGeometry, 1);
}

// Both coordinates must be above zero to count as placed: (1, 1) does, (0, 90) and (120, 0) do
// not. The saved centre keeps the value given even when it is refused as a placement, such as -1.
TEST(FaceGeometry, TheSettingsCentreSaysWhetherTheUserPlacedIt) {
    const struct {
        int cx, cy;
        std::int16_t faceSet;
    } cases[] = {{120, 90, 1}, {-1, -1, 0}, {0, 90, 0}, {120, 0, 0}, {1, 1, 1}};
    for (const auto& c : cases) {
        const TFaceGeometry g = Placed(c.cx, c.cy, 30, 20, 10);
        EXPECT_EQ(g.faceSet, c.faceSet) << c.cx << "," << c.cy;
        EXPECT_EQ(g.savedCenterX, c.cx);
        EXPECT_EQ(g.savedCenterY, c.cy);
    }
}

// Each dimension is multiplied by its new size over its old one and the fraction is dropped: a y
// extent of 10 from 300 to 504 is 16.8 and becomes 16. The radius is left alone. An old size of 0
// gives no factor, so that dimension is skipped. In the last case 30000 * 784 / 492 is about
// 47800, beyond 16 bits, and is held at 32767.
TEST(FaceGeometry, AResizeKeepsThePlaceInProportion) {
    struct Case {
        const char* what;
        TFaceGeometry before;
        SIZE from, to;
        bool digital;
        Shape after;
    };
    // Each case: what, the geometry before, the client area before and after, digital; the
    // geometry after.
    // clang-format off
    const Case cases[] = {
        // 89 / 200 in single precision is a little below 0.445: 177, not 178.
        {"digital box",
         Placed(100, 65, 65, 89, 25), {200, 130}, {400, 260}, true, {200, 130, 65, 177, 50}},
        {"placed analog face; the radius stays",
         Placed(100, 50, 40, 10, 10), {200, 100}, {300, 300}, false, {150, 150, 40, 15, 30}},
        {"automatic analog face: left to the layout",
         {}, {200, 100}, {300, 300}, false, {0, 0, 0, 0, 0}},
        {"no width before: that dimension stays",
         Placed(100, 50, 40, 10, 10), {0, 100}, {300, 300}, false, {100, 150, 40, 10, 30}},
        {"far off, held at the edge of 16 bits",
         Placed(30000, 100, 40, 10, 10), {492, 300}, {784, 504}, false, {32767, 168, 40, 15, 16}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFaceGeometry g = c.before;
        g.ScaleWithClient(c.from, c.to, c.digital);
        EXPECT_EQ(Of(g), c.after);
    }
}
