/*
 * Runs the whole clock window on the null platform and checks how its face follows the window
 * through sizing, minimising, restoring, a Shift drag and a fit to a picture, and how the window
 * handles staying on top and a restart without its frame. A test that needs settings writes them
 * before Start, which reads them. SizeClient then sets an exact client area, and the sizing itself
 * lays the face out. Where a test assigns fields directly, it must call UpdateFaceGeometry
 * afterwards, since an assignment alone moves nothing.
 */
#include "ClockFixture.h"

#include "platform/kernel/Exec.h"
#include "platform/owl/GdiObjects.h"

namespace {

// Null frame metrics: 4-pixel frame, 20-pixel caption, 20-pixel menu bar.
void SizeClient(TClockWindow& w, int width, int height) {
    const RECT r = w.GetWindowRect();
    const int menu = w.GetSystemMetrics(SM_CYMENU);
    const int caption = w.GetSystemMetrics(SM_CYCAPTION);
    // The window is larger than its client area by a 4-pixel frame on each side, plus caption and
    // menu bar in the height: a client area of 300 by 200 needs a window of 308 by 248. The top
    // left corner stays where it was.
    w.MoveWindow(r.left, r.top, width + 8, height + 8 + caption + menu);
    // A failure here ends this helper but not the test that called it.
    ASSERT_EQ(w.GetClientRect(), (RECT{0, 0, width, height}));
}

// All that a layout sets, rectangle included, so that one comparison covers it.
struct Geometry {
    int centerX, centerY, radius, extentX, extentY;
    RECT faceRect;
};

Geometry Of(const TClockWindow& w) {
    return {w.face.centerX, w.face.centerY, w.face.radius,
            w.face.extentX, w.face.extentY, w.face.faceRect};
}

bool operator==(const Geometry& a, const Geometry& b) {
    return a.centerX == b.centerX && a.centerY == b.centerY && a.radius == b.radius &&
           a.extentX == b.extentX && a.extentY == b.extentY && a.faceRect == b.faceRect;
}

std::ostream& operator<<(std::ostream& o, const Geometry& g) {
    return o << "centre " << g.centerX << "," << g.centerY << " radius " << g.radius << " extents "
             << g.extentX << "," << g.extentY << " face " << g.faceRect.left << ","
             << g.faceRect.top << "," << g.faceRect.right << "," << g.faceRect.bottom;
}

} // namespace

TEST_F(ClockFixture, AutomaticLayouts) {
    TClockWindow& w = Start();
    SizeClient(w, 300, 200);
    EXPECT_EQ(w.face.centerX, 150);
    EXPECT_EQ(w.face.centerY, 100);
    EXPECT_EQ(w.face.radius, 100);
    EXPECT_EQ(w.face.faceRect, (RECT{50, 0, 250, 200}));

    w.digital = 1;
    SizeClient(w, 200, 100);
    // The sizing has already laid the digital clock out, so floating is cleared and the layout run
    // once more to show that it sets the flag itself.
    w.floating = 0;
    w.UpdateFaceGeometry();
    EXPECT_EQ(Of(w), (Geometry{100, 50, 50, 89, 19, {11, 31, 189, 69}}));
    EXPECT_EQ(w.floating, 1);
}

TEST_F(ClockFixture, DigitalBoxKeepsItsProportionsOnResize) {
    WriteFile("mirelo.ini", "[Options]\nDigital=1\n");
    TClockWindow& w = Start();
    SizeClient(w, 200, 130);
    // Clearing both flags forces an automatic layout at this size, which gives the resize below
    // known numbers to scale from.
    w.floating = 0, w.face.faceSet = 0;
    w.UpdateFaceGeometry(); // centre (100, 65), extents (89, 25), floating
    ASSERT_EQ(Of(w), (Geometry{100, 65, 65, 89, 25, {11, 40, 189, 90}}));
    SizeClient(w, 400, 260);
    // 89 / 200 held in single precision is a little below 0.445: 177, not 178.
    EXPECT_EQ(w.face.centerX, 200);
    EXPECT_EQ(w.face.centerY, 130);
    EXPECT_EQ(w.face.extentX, 177);
    EXPECT_EQ(w.face.extentY, 50);
}

TEST_F(ClockFixture, MinimisingSwapsInTheIconGeometryAndRestoringBringsItBack) {
    WriteFile("mirelo.ini", "[Options]\nCenterX=120\nCenterY=90\nRadius=60\n");
    TClockWindow& w = Start();
    // Taken after Start rather than from the settings, because the layout at the start may already
    // have fitted the radius to the window.
    const Geometry placed = Of(w);
    ASSERT_EQ(w.face.faceSet, 1);
    w.Show(SW_MINIMIZE);
    EXPECT_EQ(w.face.centerX, 16);
    EXPECT_EQ(w.face.centerY, 16);
    EXPECT_EQ(w.face.radius, 12);
    EXPECT_EQ(w.face.extentX, 15);
    EXPECT_EQ(w.face.extentY, 10);
    EXPECT_EQ(w.face.iconGeometry, 1);
    w.Show(SW_RESTORE);
    EXPECT_EQ(w.face.iconGeometry, 0);
    EXPECT_EQ(w.face.centerX, placed.centerX);
    EXPECT_EQ(w.face.centerY, placed.centerY);
    EXPECT_EQ(w.face.radius, placed.radius);
}

// Unlike a placed face, an automatic one is laid out anew after a restore, and the icon flag stays
// at 1.
TEST_F(ClockFixture, AutomaticLayoutAfterARestoreLeavesTheIconFlagSet) {
    TClockWindow& w = Start();
    w.Show(SW_MINIMIZE);
    w.Show(SW_RESTORE);
    EXPECT_EQ(w.face.iconGeometry, 1);
    const RECT c = w.GetClientRect();
    EXPECT_EQ(w.face.centerX, c.right / 2);
}

TEST_F(ClockFixture, PlacedFaceFollowsTheNearestEdgeUnlessFloating) {
    TClockWindow& w = Start();
    SizeClient(w, 300, 200);
    w.face.faceSet = 1, w.face.centerX = 60, w.face.centerY = 100;
    w.UpdateFaceGeometry();
    EXPECT_EQ(w.face.radius, 60);
    // Centre 60 with radius 40 keeps 20 pixels from the left edge, so floating holds the size. At
    // centre 30 the face would pass the edge by 10.
    w.floating = 1, w.face.radius = 40;
    w.UpdateFaceGeometry();
    EXPECT_EQ(w.face.radius, 40); // fits: kept
    w.face.centerX = 30;
    w.UpdateFaceGeometry();
    EXPECT_EQ(w.face.radius, 30); // no longer fits: shrunk, and floating ends
    EXPECT_EQ(w.floating, 0);
}

TEST_F(ClockFixture, ShiftDragThatWouldOverflowConfinesTheCursor) {
    TClockWindow& w = Start();
    SizeClient(w, 300, 200);
    w.face.faceSet = 1, w.shiftDown = 1, w.tracking = 1, w.floating = 1;
    // Radius 50 around x = 20 passes the left edge by 30. With Shift held during a drag the size
    // must not give way, so the cursor is confined instead.
    w.face.centerX = 20, w.face.centerY = 100, w.face.radius = 50;
    w.UpdateFaceGeometry();
    EXPECT_EQ(w.face.radius, 50);
    ASSERT_TRUE(Peer().cursorClipped);
    const RECT r = w.GetWindowRect();
    // In screen coordinates, the client area drawn in by the radius: 50 plus the 4-pixel frame on
    // each side, and 40 more at the top for caption and menu bar. Inside it the centre cannot come
    // nearer to an edge than the radius.
    EXPECT_EQ(Peer().cursorClip,
              (RECT{r.left + 54, r.top + 50 + 40 + 4, r.right - 54, r.bottom - 54}));
}

TEST_F(ClockFixture, FitWindowToPicture) {
    TClockWindow& w = Start();
    w.pictureDib = std::make_unique<TDib>(mirelo::gdi::DibImage(320, 240, 24));
    w.pictureWidth = 320, w.pictureHeight = 240;
    w.FitWindowToPicture();
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 320, 240}));
    EXPECT_EQ(w.maxBmp, 1);
    const RECT fitted = w.GetWindowRect();

    // Already fitted: nothing happens.
    w.pictureWidth = 100;
    // maxBmp is still 1, so the call returns without looking at the new width. That width of 100
    // takes effect in the maximised case further down.
    w.FitWindowToPicture();
    EXPECT_EQ(w.GetWindowRect(), fitted);

    // A size change clears the flag.
    SizeClient(w, 200, 200);
    EXPECT_EQ(w.maxBmp, 0);

    // Maximised: restored first, then sized without the frame terms.
    w.Show(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(w.IsZoomed());
    const RECT maxRect = w.GetWindowRect();
    w.FitWindowToPicture();
    EXPECT_FALSE(w.IsZoomed());
    // The corner is that of the maximised window, read before the restore. The height adds 40 for
    // caption and menu bar to the picture's 240, but the 8 pixels of frame are missing from both
    // dimensions.
    EXPECT_EQ(w.fitRect,
              (RECT{maxRect.left, maxRect.top, maxRect.left + 100, maxRect.top + 240 + 40}));
}

TEST_F(ClockFixture, MaxWithoutAPictureKeepsTheClientAreaTheUserSees) {
    WriteFile("mirelo.ini", "[Window]\nnLeft=50\nnTop=60\nnWidth=508\nnHeight=348\n");
    TClockWindow& w = Start();
    ASSERT_EQ(w.GetClientRect(), (RECT{0, 0, 500, 300}));
    SizeClient(w, 350, 250);
    w.FitWindowToPicture();
    // With no picture the current client area is kept, not the 500 by 300 from the settings: 350 +
    // 8 from the left edge at 50 gives 408, and 250 + 48 from the top at 60 gives 358.
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 350, 250}));
    EXPECT_EQ(w.GetWindowRect(), (RECT{50, 60, 408, 358}));
}

TEST_F(ClockFixture, AlwaysOnTopToggles) {
    TClockWindow& w = Start();
    ASSERT_FALSE(Peer().topmost);
    w.ToggleAlwaysOnTop();
    EXPECT_TRUE(Peer().topmost);
    EXPECT_EQ(w.alwaysOnTop, 1);
    w.ToggleAlwaysOnTop();
    EXPECT_FALSE(Peer().topmost);
}

TEST_F(ClockFixture, NoTitleSavesStartsTheProgramAgainAndEnds) {
    std::vector<std::string> started;
    mirelo::kernel::SetProgramStarter([&](const char* cmd, UINT show) {
        // The new copy reads the settings at once: they are on disk by now.
        started.push_back(std::string(cmd) + " " + std::to_string(show) +
                          " NoFrame=" + Saved("Options", "NoFrame"));
        // As with WinExec, a result above 31 means that the program was started.
        return UINT(33);
    });
    TClockWindow& w = Start();
    w.RestartWithToggledFrame();
    // The starter refers to the local list above, so it must be removed before the test returns.
    mirelo::kernel::SetProgramStarter(nullptr);
    EXPECT_EQ(started, (std::vector<std::string>{"mirelo 5 NoFrame=1"}));
    EXPECT_TRUE(Peer().destroyed);
    EXPECT_TRUE(Platform().quitCalled);
}

TEST_F(ClockFixture, DigitalClockWithASavedPlacementIsLaidOutAtStart) {
    // As a digital clock laid out automatically saves itself: centre -1, Floating 1.
    WriteFile("mirelo.ini", "[Window]\nnLeft=100\nnTop=100\nnWidth=508\nnHeight=248\n"
                            "[Options]\nDigital=1\nFloating=1\nCenterX=-1\nCenterY=-1\n"
                            "ExtentX=175\nExtentY=48\n");
    TClockWindow& w = Start();
    ASSERT_EQ(w.GetClientRect(), (RECT{0, 0, 500, 200}));
    // The saved centre of -1 means not placed, so the saved extents 175 and 48 give way to an
    // automatic layout for 500 by 200. The box is 250 - 224 to 250 + 224 across and 100 - 38 to
    // 100 + 38 down.
    EXPECT_EQ(Of(w), (Geometry{250, 100, 100, 224, 38, {26, 62, 474, 138}}));
    EXPECT_EQ(w.floating, 1);
}

TEST_F(ClockFixture, ResizingAFarOffCentreHoldsItAtTheEdgeOfItsRange) {
    // A hand-edited centre far outside the window, scaled up with it, would leave 16 bits.
    WriteFile("mirelo.ini", "[Options]\nCenterX=30000\nCenterY=100\n");
    TClockWindow& w = Start();
    ASSERT_GT(w.face.centerX, 29000); // the single-precision factor may cost it a pixel
    SizeClient(w, 784, 504);
    // The scaled centre passes the largest 16-bit value and stops there; stored without the limit
    // it would wrap round.
    EXPECT_EQ(w.face.centerX, 32767);
}
