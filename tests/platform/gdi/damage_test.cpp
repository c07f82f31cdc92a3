#include "engine_fixture.h"

#include <cstdint>
#include <vector>

namespace mirelo::gdi::testing {
namespace {

class DamageTest : public SurfaceTest {
  protected:
    // Pixels that differ from white and lie in no damaged rectangle.
    int uncovered() const {
        int n = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                if (at(x, y) == 0xFFFFFF) continue;
                bool in = false;
                for (const RECT& r : surface.damage())
                    in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                n += in ? 0 : 1;
            }
        return n;
    }
    std::int64_t area() const {
        std::int64_t a = 0;
        for (const RECT& r : surface.damage())
            a += std::int64_t(r.right - r.left) * (r.bottom - r.top);
        return a;
    }
    void line(POINT a, POINT b) {
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
    }
};

// A second hand moves by two thin lines from the centre: what goes to the screen is a few
// times their pixels, not the boxes around them, at any size.
TEST_F(DamageTest, ThinLinesDamageLittleMoreThanTheirPixels) {
    struct Case {
        int size;
        POINT from, to;
    } cases[] = {
        {1000, {500, 500}, {999, 0}}, // diagonal
        {1000, {500, 500}, {0, 999}}, // diagonal the other way
        {1000, {500, 500}, {600, 0}}, // steep
        {1000, {500, 500}, {0, 420}}, // shallow
        {4000, {2000, 1100}, {2900, 200}},
    };
    for (const Case& c : cases) {
        open(c.size, c.size / 2 * 2);
        fill(0xFFFFFF);
        surface.clearDamage();
        line(c.from, c.to);
        const POINT other{c.from.x - (c.to.x - c.from.x) / 2, c.from.y + (c.to.y - c.from.y) / 3};
        line(c.from, other);
        int drawn = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                drawn += at(x, y) != 0xFFFFFF;
        EXPECT_EQ(uncovered(), 0) << c.to.x << "," << c.to.y;
        EXPECT_LE(area(), 40 * drawn) << c.to.x << "," << c.to.y;
        EXPECT_LE(surface.damage().size(), 128u) << c.to.x << "," << c.to.y;
    }
}

TEST_F(DamageTest, RunsAlongARowMergeIntoOne) {
    open(40, 40);
    fill(0xFFFFFF);
    surface.clearDamage();
    line({0, 5}, {10, 5});
    line({10, 5}, {25, 5});
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{0, 5, 25, 6}}));
}

// Past the length of the list, damage is merged, never lost.
TEST_F(DamageTest, ScatteredDamageStaysCovered) {
    open(300, 300);
    fill(0xFFFFFF);
    surface.clearDamage();
    for (int i = 0; i < 500; ++i)
        SetPixel(dc, (i * 37) % 300, (i * 91) % 300, RGB(0, 0, 0));
    EXPECT_EQ(uncovered(), 0);
    EXPECT_LE(surface.damage().size(), 128u);
}

} // namespace
} // namespace mirelo::gdi::testing
