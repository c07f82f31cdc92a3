/*
 * Checks the hour and minute marks of the analogue face, the inverting outline of DrawRubberBand
 * and the double inversion used on a monochrome screen. The geometry tests call the rectangle and
 * scale functions directly. The others start a window through StartAt, which registers the mark
 * bitmaps first, then draw on a grey Canvas and probe or count its pixels.
 */
#include "render/Face.h"
#include "Printers.h"
#include "RenderFixture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Resources.h"

#include <algorithm>

namespace {

// Inverted it is (165, 165, 165), so an inverted pixel can't pass for an untouched one.
constexpr COLORREF kGrey = RGB(90, 90, 90);

class FaceTest : public RenderFixture {
  protected:
    TClockWindow& StartAt(int x, int y, int radius) {
        RegisterTestMarks();
        TClockWindow& w = Start();
        w.face.centerX = std::int16_t(x), w.face.centerY = std::int16_t(y),
        w.face.radius = std::int16_t(radius);
        return w;
    }
    // Counts exact matches, so a blended pixel at the edge of a mark would make a total fall
    // short.
    static long Count(const Canvas& c, COLORREF colour) {
        const auto pixels = c.Pixels();
        return long(std::count(pixels.begin(), pixels.end(), colour));
    }
};

} // namespace

// At radius 100 the marks are centred 90 from the middle: mark 0 at (100, 10), so 8 pixels wide it
// runs from 96 to 104. The index goes clockwise from 12 in sixtieths of a turn.
TEST(FaceGeometry, MarkRectanglesAtRadius100) {
    const struct {
        int i, w, h;
        RECT rect;
    } cases[] = {
        {0, 8, 8, {96, 6, 104, 14}},
        // One pixel higher and further left than symmetry would have it: the short turn.
        {15, 8, 8, {185, 95, 193, 103}},
        {30, 8, 8, {96, 185, 104, 193}},
        {45, 8, 8, {6, 96, 14, 104}},
        {1, 4, 4, {107, 8, 111, 12}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaceMarkRect(c.i, c.w, c.h, {100, 100}, 100), c.rect) << "mark " << c.i;
}

// The scale is radius / 400 and fractions are dropped. Radius 24 gives 32 x 0.06 = 1.92, so 1, and
// 16 x 0.06 = 0.96, so 0: minute marks vanish before hour marks do.
TEST(FaceGeometry, MarkSizesScaleWithTheRadius) {
    const struct {
        int radius, hour, minute;
    } cases[] = {
        {100, 8, 4}, {400, 32, 16}, {25, 2, 1}, {24, 1, 0}, {13, 1, 0}, {12, 0, 0}, {800, 64, 32},
    };
    for (const auto& c : cases) {
        const float s = FaceMarkScale(c.radius);
        EXPECT_EQ(ScaledMarkSide(32, s), c.hour) << "radius " << c.radius;
        EXPECT_EQ(ScaledMarkSide(16, s), c.minute) << "radius " << c.radius;
    }
}

TEST_F(FaceTest, MarksAtRadius100) {
    TClockWindow& w = StartAt(100, 100, 100);
    Canvas c(*w.clientDC, 200, 200, kGrey);
    w.DrawFace(*c.dc);

    // 12 o'clock: the diamond's square fills the middle of (96, 6, 104, 14), the rest shows
    // what was there.
    for (int y = 8; y < 12; ++y)
        for (int x = 98; x < 102; ++x)
            EXPECT_EQ(c.At(x, y), kDiamondColour) << x << "," << y;
    EXPECT_EQ(c.At(96, 6), kGrey);
    EXPECT_EQ(c.At(103, 13), kGrey);
    EXPECT_EQ(c.At(97, 9), kGrey);
    // The first minute mark covers (107, 8, 111, 12) exactly.
    for (int y = 8; y < 12; ++y)
        for (int x = 107; x < 111; ++x)
            EXPECT_EQ(c.At(x, y), kMinuteColour) << x << "," << y;
    // One pixel beyond each of the four sides.
    for (POINT p : {POINT{106, 9}, POINT{111, 9}, POINT{108, 7}, POINT{108, 12}})
        EXPECT_EQ(c.At(p.x, p.y), kGrey) << p;

    // Sixty marks less the twelve of the hours. The exact total also shows that no mark is covered
    // by another or cut off at the canvas edge.
    EXPECT_EQ(Count(c, kMinuteColour), 48 * 4 * 4);
    EXPECT_EQ(Count(c, kDiamondColour), 12 * 2 * 2 * 4);
}

TEST_F(FaceTest, MarksKeepTheirSizeAtRadius400) {
    // The scale is 1 here, so the marks have the bitmaps' own sizes, 32 and 16 pixels.
    TClockWindow& w = StartAt(400, 400, 400);
    Canvas c(*w.clientDC, 800, 800, kGrey);
    w.DrawFace(*c.dc);
    EXPECT_EQ(Count(c, kMinuteColour), 48 * 16 * 16);
    EXPECT_EQ(Count(c, kDiamondColour), 12 * 16 * 16);
    // 12 o'clock: (384, 24, 416, 56), its square from (392, 32) to (407, 47).
    EXPECT_EQ(c.At(392, 32), kDiamondColour);
    EXPECT_EQ(c.At(407, 47), kDiamondColour);
    EXPECT_EQ(c.At(391, 32), kGrey);
    EXPECT_EQ(c.At(408, 47), kGrey);
}

TEST_F(FaceTest, MarksAboveRadius400AreDrawnWhole) {
    // The mark's centre is 0.9 x 800 = 720 above y 760, at y 40. At scale 2 the diamond's square
    // starts 16 pixels into the mark: 68 + 16 = 84 across and 8 + 16 = 24 down.
    TClockWindow& w = StartAt(100, 760, 800); // 12 o'clock mark: (68, 8, 132, 72)
    Canvas c(*w.clientDC, 200, 800, kGrey);
    w.DrawFace(*c.dc);
    EXPECT_EQ(c.At(84, 24), kDiamondColour);
    EXPECT_EQ(c.At(115, 55), kDiamondColour) << "not cut at the bitmap's own 32 pixels";
    EXPECT_EQ(c.At(116, 56), kGrey);
    EXPECT_EQ(c.At(83, 24), kGrey);
}

TEST_F(FaceTest, SmallFacesLoseTheirMarks) {
    const struct {
        int radius;
        long minutePixels;
        bool anyMark;
    } cases[] = {{12, 0, false}, {24, 0, true}, {25, 48, true}};
    TClockWindow& w = StartAt(40, 40, 0);
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << k.radius);
        w.face.radius = std::int16_t(k.radius);
        Canvas c(*w.clientDC, 80, 80, kGrey);
        w.DrawFace(*c.dc);
        EXPECT_EQ(Count(c, kMinuteColour), k.minutePixels);
        // Asks just whether anything changed, not for kDiamondColour, as an hour mark is one or
        // two pixels wide here.
        EXPECT_EQ(Count(c, kGrey) < 80 * 80, k.anyMark);
    }
}

TEST_F(FaceTest, MissingMarkBitmapsDrawNothing) {
    TClockWindow& w = StartAt(100, 100, 100);
    // Cleared after the window has started, so DrawFace can't be living on marks taken earlier.
    mirelo::gdi::ClearResources();
    Canvas c(*w.clientDC, 200, 200, kGrey);
    w.DrawFace(*c.dc);
    EXPECT_EQ(Count(c, kGrey), 200 * 200);
}

TEST_F(FaceTest, InvertingCopyInvertsTheMarks) {
    TClockWindow& w = StartAt(100, 100, 100);
    w.rop = NOTSRCCOPY;
    Canvas c(*w.clientDC, 200, 200, kGrey);
    w.DrawFace(*c.dc);
    // (108, 9) lies inside the first minute mark, (107, 8, 111, 12).
    EXPECT_EQ(c.At(108, 9), Inverted(kMinuteColour));
    EXPECT_EQ(Count(c, kMinuteColour), 0);
}

TEST_F(FaceTest, RubberBandTwiceRestoresTheWindow) {
    const struct {
        const char* name;
        std::int16_t digital;
        POINT onOutline, across; // a point of the outline, and the line that crosses it there
        bool acrossIsRow;
    } cases[] = {
        {"circle", 0, {50, 20}, {50, 14}, false},
        {"rectangle", 1, {20, 50}, {14, 50}, true},
    };
    TClockWindow& w = StartAt(50, 50, 30);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        w.digital = k.digital;
        // Set by hand to match centre 50 and radius 30, since StartAt leaves faceRect alone.
        w.face.faceRect = {20, 20, 80, 80};
        Canvas c(*w.clientDC, 100, 100, kGrey);
        const auto before = c.Pixels();
        w.DrawRubberBand(*c.dc);
        EXPECT_EQ(c.At(k.onOutline.x, k.onOutline.y), Inverted(kGrey));
        EXPECT_EQ(c.At(50, 50), kGrey) << "nothing is filled";
        int inverted = 0;
        // Twelve pixels, 14 to 25, reach across the edge at 20 but stop well short of the far
        // side, so one outline is counted.
        for (int i = 0; i < 12; ++i) {
            const POINT p = k.acrossIsRow ? POINT{k.across.x + i, k.across.y}
                                          : POINT{k.across.x, k.across.y + i};
            inverted += c.At(p.x, p.y) == Inverted(kGrey);
        }
        EXPECT_EQ(inverted, 2) << "a 2-pixel outline";
        w.DrawRubberBand(*c.dc);
        EXPECT_EQ(c.Pixels(), before);
    }
}

TEST_F(FaceTest, MonochromeScreenCopiesThePictureInvertedTwice) {
    // Comes before the start, as the window already has its inverting rop when StartAt returns.
    mirelo::gdi::SetSimulatedMonochromeScreen(true);
    TClockWindow& w = StartAt(0, 0, 0);
    ASSERT_EQ(w.rop, NOTSRCCOPY);
    // Black left half, white right half.
    std::vector<std::uint32_t> rgb(40 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            rgb[std::size_t(y * 40 + x)] = 0xFFFFFF;
    ASSERT_TRUE(
        w.LoadPictureFile(WriteBmp("mono.bmp", BmpFileBytes(MakeDib(40, 20, 1, rgb))).c_str()));
    ASSERT_EQ(w.GetClientRect(), (RECT{0, 0, 40, 20}));
    // The frame holds the picture inverted; the copy to the window inverts it back.
    EXPECT_EQ(w.memDC->GetPixel(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(w.memDC->GetPixel(37, 2), RGB(0, 0, 0));
    // The load has filled memDC; the window's own DC is checked after the pending paint has copied
    // it there.
    Peer().runPendingPaint();
    EXPECT_EQ(w.clientDC->GetPixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(w.clientDC->GetPixel(37, 2), RGB(255, 255, 255));
}
