// What the window shows of its damage: few boxes, every damaged pixel in one, and not many more
// pixels than were damaged.
#include "platform/owl/DamageBoxes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using mirelo::owl::CoveredArea;
using mirelo::owl::DamageBoxes;

namespace {

std::int64_t SentArea(const std::vector<RECT>& boxes) {
    std::int64_t a = 0;
    for (const RECT& r : boxes)
        a += std::int64_t(r.right - r.left) * (r.bottom - r.top);
    return a;
}

// Every damaged pixel lies in a box: the boxes cover as much with the damage as without it.
bool Holds(const std::vector<RECT>& boxes, const std::vector<RECT>& damage) {
    std::vector<RECT> both = boxes;
    both.insert(both.end(), damage.begin(), damage.end());
    return CoveredArea(both) == CoveredArea(boxes);
}

TEST(DamageBoxesTest, CoveredAreaCountsAPixelOnce) {
    struct Case {
        std::vector<RECT> rects;
        std::int64_t area;
    } cases[] = {
        {{}, 0},
        {{{0, 0, 10, 10}}, 100},
        {{{0, 0, 10, 10}, {5, 5, 15, 15}}, 175},                // overlapping
        {{{0, 0, 10, 10}, {2, 2, 4, 4}}, 100},                  // one inside the other
        {{{0, 0, 10, 10}, {20, 0, 30, 10}}, 200},               // apart
        {{{0, 0, 10, 10}, {10, 0, 20, 10}}, 200},               // touching
        {{{0, 0, 30, 2}, {0, 0, 2, 30}, {0, 28, 30, 30}}, 172}, // a frame's three sides
        {{{5, 5, 5, 9}, {3, 3, 1, 1}}, 0},                      // empty ones
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoveredArea(c.rects), c.area) << c.rects.size() << " rectangles";
}

// The tick moves the second hand by two thin inverted lines, the old one and the new one: at
// any second they go out within twice their damage, as at most four boxes up to 1280 x 720; a
// longer hand needs a few more to stay within twice.
TEST(DamageBoxesTest, ASecondHandsMoveGoesOutAsFewBoxes) {
    struct Case {
        SIZE size;
        std::size_t most;
    } cases[] = {
        {{398, 293}, 4}, {{200, 120}, 4}, {{1280, 720}, 4}, {{1920, 1080}, 6}, {{3840, 2160}, 17}};
    for (const auto& [size, most] : cases) {
        mirelo::gdi::Surface surface(size.cx, size.cy);
        HDC dc = mirelo::gdi::CreateSurfaceDC(surface);
        SetROP2(dc, R2_NOT);
        const int radius = std::min(size.cx, size.cy) / 2;
        const POINT centre{size.cx / 2, size.cy / 2};
        const auto at = [&](int second, double length) {
            const double a = second * 6.283184 / 60;
            return POINT{int(std::sin(a) * length + centre.x),
                         int(-std::cos(a) * length + centre.y)};
        };
        for (int second = 0; second < 60; ++second) {
            surface.clearDamage();
            for (const int s : {second, (second + 1) % 60}) {
                const POINT from = at(s, radius * -0.2), to = at(s, radius * 0.8);
                MoveToEx(dc, from.x, from.y, nullptr);
                LineTo(dc, to.x, to.y);
            }
            const std::vector<RECT>& damage = surface.damage();
            const std::vector<RECT> boxes = DamageBoxes(damage);
            const std::string where = std::to_string(size.cx) + "x" + std::to_string(size.cy) +
                                      " at " + std::to_string(second);
            EXPECT_LE(boxes.size(), most) << where;
            EXPECT_LE(SentArea(boxes), 2 * CoveredArea(damage)) << where;
            EXPECT_TRUE(Holds(boxes, damage)) << where;
        }
        DeleteDC(dc);
    }
}

TEST(DamageBoxesTest, ScatteredDamageStaysApartRatherThanSendTheSpaceBetween) {
    // Sixty marks around a ring, as the minute's repaint of a face damages them.
    std::vector<RECT> marks;
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.283184 / 60;
        const int x = int(200 + 140 * std::sin(a)), y = int(150 - 140 * std::cos(a));
        marks.push_back({x - 2, y - 2, x + 3, y + 3});
    }
    const std::vector<RECT> boxes = DamageBoxes(marks);
    EXPECT_LE(SentArea(boxes), 2 * CoveredArea(marks));
    EXPECT_TRUE(Holds(boxes, marks));
    EXPECT_LT(boxes.size(), marks.size()) << "neighbours close enough still go out together";
}

TEST(DamageBoxesTest, FewBoxesStayAsTheyAreUnlessTogetherTheyCostLess) {
    struct Case {
        std::vector<RECT> damage;
        std::vector<RECT> boxes;
    } cases[] = {
        {{}, {}},
        {{{0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        {{{0, 0, 10, 10}, {3, 3, 5, 5}}, {{0, 0, 10, 10}}},    // held by another
        {{{0, 0, 40, 40}, {41, 0, 80, 40}}, {{0, 0, 80, 40}}}, // a column apart
        {{{0, 0, 100, 100}, {300, 300, 400, 400}}, {{0, 0, 100, 100}, {300, 300, 400, 400}}},
        {{{0, 0, 2, 2}, {0, 5, 2, 7}, {5, 5, 6, 6}}, {{0, 0, 2, 7}, {5, 5, 6, 6}}},
    };
    for (const Case& c : cases) {
        std::vector<RECT> boxes = DamageBoxes(c.damage);
        EXPECT_EQ(boxes.size(), c.boxes.size()) << c.damage.size() << " rectangles";
        EXPECT_TRUE(Holds(boxes, c.damage));
        EXPECT_EQ(CoveredArea(boxes), CoveredArea(c.boxes));
        EXPECT_EQ(SentArea(boxes), SentArea(c.boxes));
    }
}

} // namespace
