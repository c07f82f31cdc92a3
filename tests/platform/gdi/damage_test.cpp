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

// A frame copied each second onto a window that shows text over it: a copy onto pixels that
// still hold that same copy redoes only what was drawn over since.
class RepeatedCopyTest : public DamageTest {
  protected:
    void SetUp() override {
        open(64, 48);
        fill(0x000000);
        frameDC = CreateCompatibleDC(nullptr);
        frame = CreateBitmap(64, 48, 1, 32, nullptr);
        SelectObject(frameDC, frame);
        for (int i = 0; i < 48; ++i) { // something other than one colour
            SelectObject(frameDC, CreateSolidBrush(RGB(i * 5, 255 - i * 5, i)));
            PatBlt(frameDC, 0, i, 64, 1, PATCOPY);
            DeleteObject(SelectObject(frameDC, GetStockObject(WHITE_BRUSH)));
        }
    }
    void TearDown() override {
        DeleteDC(frameDC);
        DeleteObject(frame);
        DamageTest::TearDown();
    }
    void copy(DWORD rop = SRCCOPY, int sx = 0) {
        surface.clearDamage();
        BitBlt(dc, 0, 0, 64, 48, frameDC, sx, 0, rop);
    }
    void scribble() { // a line across the window, as the text or a hand would
        MoveToEx(dc, 10, 20, nullptr);
        LineTo(dc, 30, 20);
    }
    bool holdsFrame() const {
        const Surface& f = *SurfaceOf(frame);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (at(x, y) != readPixel(f, x, y)) return false;
        return true;
    }

  public:
    HDC frameDC = nullptr;
    HBITMAP frame = nullptr;
};

TEST_F(RepeatedCopyTest, TheSameCopyAgainRedoesOnlyWhatWasDrawnOver) {
    copy();
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{0, 0, 64, 48}}));
    scribble();
    copy();
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{10, 20, 30, 21}}));
    EXPECT_TRUE(holdsFrame());
    copy(); // nothing drawn since
    EXPECT_FALSE(surface.hasDamage());
    EXPECT_TRUE(holdsFrame());
}

TEST_F(RepeatedCopyTest, AnyOtherCopyIsDoneWhole) {
    struct Case {
        const char* name;
        void (*change)(RepeatedCopyTest&);
        DWORD rop;
        int sx;
    } cases[] = {
        {"the frame drawn on", [](RepeatedCopyTest& t) { SetPixel(t.frameDC, 60, 40, 0); }, SRCCOPY,
         0},
        {"another frame",
         [](RepeatedCopyTest& t) {
             DeleteObject(SelectObject(t.frameDC, t.frame = CreateBitmap(64, 48, 1, 32, nullptr)));
         },
         SRCCOPY, 0},
        {"from another place", [](RepeatedCopyTest&) {}, SRCCOPY, 1},
        {"an operation that reads the window", [](RepeatedCopyTest&) {}, SRCINVERT, 0},
    };
    for (const Case& c : cases) {
        copy();
        scribble();
        c.change(*this);
        copy(c.rop, c.sx);
        EXPECT_EQ(surface.damage().size(), 1u) << c.name;
        EXPECT_EQ(surface.damage()[0].bottom - surface.damage()[0].top, 48) << c.name;
        if (c.rop == SRCCOPY && c.sx == 0) {
            EXPECT_TRUE(holdsFrame()) << c.name;
        }
    }
}

TEST_F(RepeatedCopyTest, TheSameFillAgainRedoesOnlyWhatWasDrawnOver) {
    const RECT all{0, 0, 64, 48};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    scribble();
    surface.clearDamage();
    FillRect(dc, &all, grey);
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{10, 20, 30, 21}}));
    EXPECT_EQ(at(20, 20), 0x808080u);
    HBRUSH other = CreateSolidBrush(RGB(1, 2, 3));
    surface.clearDamage();
    FillRect(dc, &all, other);
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{all}));
    EXPECT_EQ(at(5, 5), 0x010203u);
    DeleteObject(grey);
    DeleteObject(other);
}

// The face's marks are small copies onto the filled window each minute: the fill stays the copy
// to repeat, and the next fill redoes the marks alone.
TEST_F(RepeatedCopyTest, ASmallCopyInsideTheFillIsDrawingOverIt) {
    const RECT all{0, 0, 64, 48};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    BitBlt(dc, 5, 6, 10, 8, frameDC, 0, 0, SRCCOPY);
    surface.clearDamage();
    FillRect(dc, &all, grey);
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{5, 6, 15, 14}}));
    EXPECT_EQ(at(7, 7), 0x808080u);
    DeleteObject(grey);
}

// A window sized several times before it is first shown fills only the size that is used; the
// fill is there, and shown, for whoever first reads or draws.
TEST_F(DamageTest, AFillOwedIsWrittenAtFirstUseAndForgottenByAResize) {
    open(50, 40);
    surface.clearDamage();
    surface.fillWhenUsed(0x123456);
    surface.resize(60, 30);
    EXPECT_FALSE(surface.hasDamage());
    EXPECT_EQ(at(59, 29), 0u) << "a resize forgets the fill owed";

    surface.fillWhenUsed(0xABCDEF);
    EXPECT_EQ(surface.damage(), (std::vector<RECT>{{0, 0, 60, 30}}));
    EXPECT_EQ(at(0, 0), 0xABCDEFu);
    EXPECT_EQ(at(59, 29), 0xABCDEFu);

    surface.fillWhenUsed(0x00FF00);
    SetPixel(dc, 3, 4, RGB(255, 0, 0));
    EXPECT_EQ(at(3, 4), 0xFF0000u) << "drawing lands on the fill";
    EXPECT_EQ(at(5, 4), 0x00FF00u);
}

} // namespace
} // namespace mirelo::gdi::testing
