/*
 * Checks the hands by their pixels: filled kites in an open window, plain lines in a minimised
 * one, and a second hand that inverts what lies under it. The window tests set colours and face by
 * hand and call the window's methods; the last test passes geometry and colours to the free
 * functions. Since a second drawing has to erase the second hand, it must hit exactly the same
 * pixels both times, whatever lies below.
 */
#include "render/Hands.h"
#include "Printers.h"
#include "RenderFixture.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBorder = RGB(255, 0, 0);
constexpr COLORREF kMinute = RGB(0, 255, 0);
constexpr COLORREF kHour = RGB(0, 0, 255);

class HandsTest : public RenderFixture {
  protected:
    // handColor is the outline of both kites; minuteColor and hourColor fill them. Three pure
    // colours tell which part a pixel belongs to.
    TClockWindow& StartWithColours() {
        TClockWindow& w = Start();
        w.visual.handColor = kBorder;
        w.visual.minuteColor = kMinute;
        w.visual.hourColor = kHour;
        return w;
    }
    static void Place(TClockWindow& w, int x, int y, int radius) {
        w.face.centerX = std::int16_t(x), w.face.centerY = std::int16_t(y),
        w.face.radius = std::int16_t(radius);
    }
};

} // namespace

TEST_F(HandsTest, KitesAreFilledAndOutlined) {
    TClockWindow& w = StartWithColours();
    Canvas c(*w.clientDC, 100, 100, kWhite);
    Place(w, 50, 50, 70); // scale 2
    // The window's DC is left inverting by the second hand; the hands must not be.
    c.dc->SetROP2(R2_NOT);
    // A quarter past puts the hour hand 7.5 degrees right of upright, so its probe is at x 51, not
    // 50.
    w.DrawHands(*c.dc, {15, 12, 0, 0}); // 12:15: minute hand right, hour hand just past 12

    EXPECT_EQ(c.At(58, 50), kMinute) << "inside the minute kite";
    EXPECT_EQ(c.At(51, 40), kHour) << "inside the hour kite";
    EXPECT_EQ(c.At(50, 50), kBorder) << "the pivot, on both outlines";
    EXPECT_EQ(c.At(10, 90), kWhite);

    // Colours changed since the last draw are used at once.
    w.visual.handColor = RGB(1, 2, 3);
    w.visual.minuteColor = RGB(4, 5, 6);
    w.visual.hourColor = RGB(7, 8, 9);
    w.DrawHands(*c.dc, {15, 12, 0, 0});
    EXPECT_EQ(c.At(58, 50), RGB(4, 5, 6));
    EXPECT_EQ(c.At(51, 40), RGB(7, 8, 9));
    EXPECT_EQ(c.At(50, 50), RGB(1, 2, 3));
}

TEST_F(HandsTest, HourHandLiesOverTheMinuteHand) {
    TClockWindow& w = StartWithColours();
    Canvas c(*w.clientDC, 100, 100, kWhite);
    Place(w, 50, 90, 70);
    // Drawn the other way round, the pixel at y 84, six above the pivot, would have the minute
    // hand's colour.
    w.DrawHands(*c.dc, {0, 12, 0, 0}); // both up: the hour kite covers the minute kite's base
    EXPECT_EQ(c.At(50, 84), kHour);
    EXPECT_EQ(c.At(50, 36), kBorder) << "above the hour tip only the minute kite's outline";
}

TEST_F(HandsTest, MinimizedHandsAreLines) {
    TClockWindow& w = StartWithColours();
    w.Show(SW_MINIMIZE);
    ASSERT_TRUE(w.IsIconic());
    Canvas c(*w.clientDC, 32, 32, kWhite);
    // Placed after Show, so these values hold whatever minimising did to the face.
    Place(w, 16, 16, 12);
    w.DrawHands(*c.dc, {0, 3, 0, 0}); // hour line to (25, 15), minute line to (16, 4)
    // The hour line climbs one pixel on its way from (16, 16) to (25, 15); at x 18 it is still in
    // the lower row.
    EXPECT_EQ(c.At(18, 16), kHour);
    EXPECT_EQ(c.At(16, 10), kMinute);
    EXPECT_EQ(c.At(16, 5), kMinute);
    EXPECT_EQ(c.At(16, 4), kWhite) << "a line leaves out its last pixel";
    EXPECT_EQ(c.At(25, 15), kWhite);
    EXPECT_EQ(c.At(15, 10), kWhite) << "one pixel wide";
}

TEST_F(HandsTest, SecondHandInvertsItsLine) {
    TClockWindow& w = StartWithColours();
    Canvas c(*w.clientDC, 200, 200, RGB(10, 20, 30));
    Place(w, 100, 100, 100);
    // This mode would paint over the ground, so the inversion checked below has to come from
    // DrawSecondHand itself.
    c.dc->SetROP2(R2_COPYPEN);
    w.DrawSecondHand(*c.dc, {0, 0, 0, 0}); // (100, 120) to (100, 20)
    // The tail reaches 20 pixels beyond the centre and the tip 80. The end point (100, 20) is left
    // out, as a GDI line leaves out its last pixel.
    for (int y = 21; y <= 120; ++y)
        ASSERT_EQ(c.At(100, y), Inverted(RGB(10, 20, 30))) << "y " << y;
    EXPECT_EQ(c.At(100, 20), RGB(10, 20, 30));
    EXPECT_EQ(c.At(100, 121), RGB(10, 20, 30));
    EXPECT_EQ(c.At(101, 60), RGB(10, 20, 30));
}

TEST_F(HandsTest, SecondHandTwiceRestoresEveryPixel) {
    TClockWindow& w = StartWithColours();
    const struct {
        bool minimized;
        int size, radius;
    } layouts[] = {{false, 200, 100}, {true, 32, 12}};
    for (const auto& layout : layouts) {
        // The minimised layout must stay last: nothing in the loop restores the window.
        if (layout.minimized) w.Show(SW_MINIMIZE);
        ASSERT_EQ(w.IsIconic(), layout.minimized);
        // Each value is the minute for DrawHands and the second for DrawSecondHand, so the line
        // runs along the minute hand as well as over the pivot. The list mixes upright, level and
        // slanted lines.
        for (int second : {0, 7, 15, 23, 30, 45, 59}) {
            SCOPED_TRACE(::testing::Message()
                         << "minimised " << layout.minimized << ", second " << second);
            Canvas c(*w.clientDC, layout.size, layout.size, RGB(200, 180, 40));
            const int mid = layout.size / 2;
            Place(w, mid, mid, layout.radius);
            // Over the other hands, so that the line crosses fills and outlines.
            w.DrawHands(*c.dc, {TClockTime{std::uint8_t(second), 4, 0, 0}});
            const auto before = c.Pixels();
            const TClockTime time{0, 0, 0, std::uint8_t(second)};
            w.DrawSecondHand(*c.dc, time);
            // Without this, a hand that draws nothing would pass the check for restored pixels.
            EXPECT_NE(c.Pixels(), before) << "the hand was drawn";
            w.DrawSecondHand(*c.dc, time);
            EXPECT_EQ(c.Pixels(), before);
        }
    }
}

TEST_F(HandsTest, DrawingPutsBackWhatTheDCHad) {
    TClockWindow& w = StartWithColours();
    Place(w, 50, 50, 70);
    w.digital = 0;
    // Used by the rubber band, which is a circle while digital is 0.
    w.face.faceRect = {0, 0, 100, 100};
    // Declared outside the loop because they must outlive each canvas they are selected into. The
    // stock objects go back in at the end of each pass, so that no DC still holds these two when
    // they are deleted.
    const TBrush brush(RGB(9, 9, 9));
    const TPen pen(RGB(8, 8, 8));
    const struct {
        const char* name;
        void (*draw)(TClockWindow&, TDC&);
    } drawings[] = {
        {"hands",
         [](TClockWindow& w, TDC& dc) {
             w.DrawHands(dc, {10, 2, 0, 0});
         }},
        {"second hand",
         [](TClockWindow& w, TDC& dc) {
             w.DrawSecondHand(dc, {0, 0, 0, 9});
         }},
        {"rubber band", [](TClockWindow& w, TDC& dc) { w.DrawRubberBand(dc); }},
    };
    for (const auto& d : drawings) {
        SCOPED_TRACE(d.name);
        Canvas c(*w.clientDC, 100, 100, kWhite);
        // Not the DC's own objects: what the paint selected, such as the background brush.
        ::SelectObject(*c.dc, HBRUSH(brush));
        ::SelectObject(*c.dc, HPEN(pen));
        d.draw(w, *c.dc);
        // Compares handles, not colours: an equal brush made anew would not do.
        EXPECT_EQ(GetCurrentObject(*c.dc, OBJ_BRUSH), brush.GetHandle());
        EXPECT_EQ(GetCurrentObject(*c.dc, OBJ_PEN), pen.GetHandle());
        ::SelectObject(*c.dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
        ::SelectObject(*c.dc, HPEN(GetStockObject(BLACK_PEN)));
    }
}

// The hands take what they draw, not the window: a memory DC of the screen's will do.
TEST(HandsWithoutAWindow, DrawAtTheGeometryAndInTheColoursGiven) {
    const TScreenDC screen;
    TFaceGeometry face;
    face.centerX = 50, face.centerY = 50, face.radius = 70;
    // In the order outline, minute, hour.
    const mirelo::render::THandColours colours{kBorder, kMinute, kHour};

    Canvas kites(screen, 100, 100, kWhite);
    // Same place and time as in KitesAreFilledAndOutlined, so the same pixels must come out. The
    // last argument chooses kites or, when true, lines.
    mirelo::render::DrawHands(*kites.dc, face, colours, {15, 12, 0, 0}, false);
    EXPECT_EQ(kites.At(58, 50), kMinute);
    EXPECT_EQ(kites.At(51, 40), kHour);
    EXPECT_EQ(kites.At(50, 50), kBorder);

    face.centerX = 16, face.centerY = 16, face.radius = 12;
    Canvas lines(screen, 32, 32, kWhite);
    mirelo::render::DrawHands(*lines.dc, face, colours, {0, 3, 0, 0}, true);
    EXPECT_EQ(lines.At(18, 16), kHour);
    EXPECT_EQ(lines.At(16, 10), kMinute);
    const auto before = lines.Pixels();
    mirelo::render::DrawSecondHand(*lines.dc, face, {0, 3, 0, 20}, true);
    EXPECT_NE(lines.Pixels(), before);
    mirelo::render::DrawSecondHand(*lines.dc, face, {0, 3, 0, 20}, true);
    EXPECT_EQ(lines.Pixels(), before);
}
