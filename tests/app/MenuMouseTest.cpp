// The menus, their check marks and commands, and the mouse, through the messages a user's
// actions produce on the null platform.
#include "ClockFixture.h"

#include "app/Commands.h"
#include "platform/owl/Menu.h"

namespace {

// Packs a point as mouse messages carry it, x in the low 16 bits and y in the high. A negative
// coordinate survives as a signed 16-bit value, which the tests use for points outside the client
// area.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

} // namespace

TEST_F(ClockFixture, TheMenuBarHoldsTheFourMenusAndTheMarksShowTheFlags) {
    WriteFile("mirelo.ini", "[Options]\nDigital=1\nAlwaysOnTop=1\nPalette=1\n");
    TClockWindow& w = Start();
    const mirelo::owl::MenuItem* bar = Peer().menuBarItems;
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    for (const auto& popup : bar->items)
        titles.push_back(popup.text);
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Option", "&Help"}));
    EXPECT_EQ(bar->items[0].items[0].text, "No Fi&le");
    EXPECT_EQ(bar->items[2].items.size(), 13u);

    struct Mark {
        UINT id;
        bool checkable, checked;
    };
    auto& core = *w.Core();
    // Digital and Analog are two marks for one flag, so exactly one of them is checked. Exit is an
    // action with no state and cannot carry a mark.
    for (const Mark& m : {Mark{CM_DIGITAL, true, true}, Mark{CM_ANALOG, true, false},
                          Mark{CM_ALWAYSONTOP, true, true}, Mark{CM_FORCEPALETTE, true, true},
                          Mark{CM_MAX, true, false}, Mark{CM_NOTITLE, true, false},
                          Mark{CM_ICONCLOCK, true, false}, Mark{CM_EXIT, false, false}}) {
        const auto state = core.commandState(m.id);
        EXPECT_EQ(state.checkable, m.checkable) << m.id;
        EXPECT_EQ(state.checked, m.checked) << m.id;
        EXPECT_TRUE(state.enabled) << m.id;
    }
    // The state is asked for again after the command, so both marks must follow the flag at once.
    w.SendMessage(WM_COMMAND, CM_ANALOG);
    EXPECT_TRUE(core.commandState(CM_ANALOG).checked);
    EXPECT_FALSE(core.commandState(CM_DIGITAL).checked);
}

TEST_F(ClockFixture, FramelessHasNoMenuBarAndItsClientAreaActsAsTheCaption) {
    WriteFile("mirelo.ini", "[Options]\nNoFrame=1\n");
    TClockWindow& w = Start();
    EXPECT_EQ(Peer().menuBarItems, nullptr);
    const POINT origin = w.ClientToScreen({0, 0});
    // Answering HTCAPTION for a client point lets the system drag a window that has no title bar.
    // Hit tests carry screen coordinates, hence the conversion of the client origin. A point 2
    // pixels left of the client area gets HTCLIENT.
    EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, At(origin.x + 5, origin.y + 5)), LRESULT(HTCAPTION));
    EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, At(origin.x - 2, origin.y + 5)), LRESULT(HTCLIENT));
}

TEST_F(ClockFixture, AnalogAgainDiscardsAPlacement) {
    WriteFile("mirelo.ini", "[Options]\nCenterX=60\nCenterY=70\nRadius=40\n");
    TClockWindow& w = Start();
    ASSERT_EQ(w.face.faceSet, 1);
    // The clock is analog already, yet the command is not ignored: it drops the placement and
    // centres the face.
    w.SendMessage(WM_COMMAND, CM_ANALOG);
    const RECT c = w.GetClientRect();
    EXPECT_EQ(w.face.faceSet, 0);
    EXPECT_EQ(w.face.centerX, c.right / 2);
    EXPECT_EQ(w.face.centerY, c.bottom / 2);
}

TEST_F(ClockFixture, ThePopUpMenuOpensAtTheCursorAndItsChoiceArrivesAfterwards) {
    TClockWindow& w = Start();
    const RECT r = w.GetWindowRect();
    // The choice is set before the click because the null window answers the menu as soon as it
    // opens.
    Peer().popupChoice = CM_DIGITAL;
    w.SendMessage(WM_RBUTTONDOWN, 0, At(10, 20));
    ASSERT_EQ(Peer().popups.size(), 1u);
    // The point from the message is added to the corner of the window, not to that of the client
    // area, so frame and caption do not count.
    EXPECT_EQ(Peer().popups[0].at, (POINT{r.left + 10, r.top + 20}));
    ASSERT_EQ(Peer().popups[0].items.size(), 13u);
    EXPECT_EQ(Peer().popups[0].items[0], "&Analog");
    EXPECT_EQ(w.digital, 0) << "the command comes once the menu has closed";
    Peer().runPosted();
    EXPECT_EQ(w.digital, 1);

    // Minimised, the point as it came.
    w.Show(SW_MINIMIZE);
    // A non-client message already carries screen coordinates, so nothing is added.
    w.SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, At(300, 400));
    EXPECT_EQ(Peer().popups.back().at, (POINT{300, 400}));
}

TEST_F(ClockFixture, TheKeyboardOpensThePopUpMenuAtTheWindowsCentreInBothModes) {
    for (const char* settings : {"", "[Options]\nNoFrame=1\n"}) {
        WriteFile("mirelo.ini", settings);
        TClockWindow& w = Start();
        const RECT r = w.GetWindowRect();
        // The point (-1, -1) is how the system says that the menu was asked for from the keyboard
        // and has no cursor position. The centre of the window stands in for it.
        w.SendMessage(WM_CONTEXTMENU, 0, At(-1, -1));
        ASSERT_EQ(Peer().popups.size(), 1u) << settings;
        EXPECT_EQ(Peer().popups[0].at, (POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}))
            << settings;
        EXPECT_EQ(Peer().popups[0].items[0], "&Analog");
        // Closing ends the round, so that the next Start reads the other settings and its count of
        // menus begins at zero.
        Close();
    }
}

TEST_F(ClockFixture, DraggingTheFace) {
    TClockWindow& w = Start();
    // A copy, because the rectangle moves with the face during the drag.
    const RECT face = w.face.faceRect;
    const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;

    // A press outside the face does nothing; on it, a click alone places the face.
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(face.right, cy));
    EXPECT_EQ(w.tracking, 0);
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(cx, cy));
    EXPECT_EQ(w.tracking, 1);
    EXPECT_TRUE(Peer().captured);
    w.SendMessage(WM_LBUTTONUP, 0, At(cx, cy));
    EXPECT_EQ(w.tracking, 0);
    EXPECT_FALSE(Peer().captured);
    EXPECT_EQ(w.face.faceSet, 1);

    // A move takes the centre; one outside the client area leaves the face where it was.
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(cx, cy));
    w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(cx - 30, cy - 10));
    EXPECT_EQ(w.face.centerX, cx - 30);
    EXPECT_EQ(w.face.centerY, cy - 10);
    w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(-5, cy));
    EXPECT_EQ(w.face.centerX, cx - 30);

    // Shift keeps the size; held at the release, the cursor stays confined until it goes up.
    w.SendMessage(WM_KEYDOWN, VK_SHIFT, 1);
    EXPECT_EQ(w.floating, 1);
    // Read after the plain moves, which may have refitted the face to its nearest edge. From here
    // on, with Shift down, the radius must not change.
    const int radius = w.face.radius;
    w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(cx - 20, cy - 20));
    EXPECT_EQ(w.face.radius, radius);
    w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(2, 2)); // would leave the client area
    EXPECT_TRUE(Peer().cursorClipped);
    // The button is up but Shift is not, so the confinement outlasts the drag. The release of the
    // key lifts it.
    w.SendMessage(WM_LBUTTONUP, MK_SHIFT, At(2, 2));
    EXPECT_TRUE(Peer().cursorClipped);
    w.SendMessage(WM_KEYUP, VK_SHIFT, 1);
    EXPECT_FALSE(Peer().cursorClipped);

    // A double-click returns to the automatic layout.
    w.SendMessage(WM_LBUTTONDBLCLK, 0, At(cx, cy));
    EXPECT_EQ(w.face.faceSet, 0);
    EXPECT_EQ(w.floating, 0);
    EXPECT_EQ(w.face.centerX, w.GetClientRect().right / 2);
}

TEST_F(ClockFixture, ShiftKeepsTheSizeWhetherItGoesDownBeforeOrAfterTheButton) {
    for (const bool shiftFirst : {true, false}) {
        SCOPED_TRACE(shiftFirst ? "Shift, then the button" : "the button, then Shift");
        // Empties the settings, so that the placement from the first round does not carry over
        // into the second.
        WriteFile("mirelo.ini", "");
        TClockWindow& w = Start();
        const RECT c = w.GetClientRect();
        const int cx = c.right / 2, cy = c.bottom / 2, radius = w.face.radius;
        // The drag below ends 18 pixels from the left edge. A radius no larger than that would
        // still fit there, and the cursor would not be confined.
        ASSERT_GT(radius, 18);

        if (shiftFirst) w.SendMessage(WM_KEYDOWN, VK_SHIFT, 1);
        w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | (shiftFirst ? MK_SHIFT : 0), At(cx, cy));
        EXPECT_EQ(w.tracking, 1);
        EXPECT_TRUE(Peer().captured);
        if (!shiftFirst) w.SendMessage(WM_KEYDOWN, VK_SHIFT, 1);

        // Towards the left edge: 18 pixels from it the face would leave the client area.
        w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(cx - 10, cy));
        EXPECT_EQ(w.face.radius, radius);
        w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(18, cy));
        EXPECT_EQ(w.face.radius, radius);
        EXPECT_TRUE(Peer().cursorClipped);
        w.SendMessage(WM_LBUTTONUP, MK_SHIFT, At(18, cy));
        w.SendMessage(WM_KEYUP, VK_SHIFT, 1);
        EXPECT_FALSE(Peer().cursorClipped);
        EXPECT_EQ(w.face.radius, radius);
        // Floating outlasts the key, so later layouts go on keeping the size while it fits.
        EXPECT_EQ(w.floating, 1);
        Close();
    }
}

TEST_F(ClockFixture, ShiftHeldOnlyAtTheReleaseKeepsTheSizeFromThenOn) {
    TClockWindow& w = Start();
    const RECT c = w.GetClientRect();
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(c.right / 2, c.bottom / 2));
    w.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(c.right / 2 - 30, c.bottom / 2));
    const int radius = w.face.radius;
    // No key message is sent in this test: the Shift bit in the button's release is enough to set
    // floating.
    w.SendMessage(WM_LBUTTONUP, MK_SHIFT, At(c.right / 2 - 30, c.bottom / 2));
    EXPECT_EQ(w.floating, 1);
    // Moved 10 pixels back towards the middle, the old radius still fits and is kept. Without
    // floating it would be measured afresh from the nearest edge.
    w.face.centerX = std::int16_t(w.face.centerX + 10);
    w.UpdateFaceGeometry();
    EXPECT_EQ(w.face.radius, radius);
}
