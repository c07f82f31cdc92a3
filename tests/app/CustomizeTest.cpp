// Visual... and About... from the main window: the dialogs they open and what the window redraws
// once the Customize Box has closed.
#include "ClockFixture.h"
#include "app/Commands.h"
#include "platform/owl/Controls.h"
#include "platform/owl/Dialog.h"

#include <functional>
#include <vector>

namespace {

// TearDown empties the script queue before the base class closes down, because the queue lives
// outside the fixture: a script left unused by one test would otherwise answer the first dialog of
// the next.
class Customize : public ClockFixture {
  protected:
    void TearDown() override {
        mirelo::owl::ClearDialogScripts();
        ClockFixture::TearDown();
    }
    void Command(UINT id) { window_->SendMessage(WM_COMMAND, id, 0); }
};

// The cases share one window and run in order, so each starts from what the last accepted. Check
// 413 is clicked three times: cancelled, then off, then on again, which leaves showFace at 1. Had
// the cancelled click stuck, it would end at 0.
TEST_F(Customize, TheWindowRedrawsAsTheChangeRequires) {
    Start();
    struct Case {
        const char* label;
        int toggled; // a check box clicked, or 0
        int closeWith;
        bool digital;
        bool redrawn;
    };
    const Case cases[] = {
        {"nothing changed, analog", 0, IDCANCEL, false, false},
        {"a date left out of the title waits for the next paint", 407, IDOK, false, false},
        {"a face check clicked but cancelled", 413, IDCANCEL, false, false},
        {"the face off", 413, IDOK, false, true},
        {"the face back on", 413, IDOK, false, true},
        {"the second hand off", 411, IDOK, false, true},
        {"nothing changed, digital", 0, IDCANCEL, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window_->digital = c.digital ? 1 : 0;
        // Whatever is still waiting to be painted is drained first, so a paint pending after the
        // command can come only from the dialog.
        Peer().runPendingPaint();
        ASSERT_FALSE(Peer().paintPending());
        // The script must be queued before the command is sent: the dialog runs and closes inside
        // SendMessage, and the check after it already sees the result.
        mirelo::owl::QueueDialogScript([&](TDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Customize Box");
            if (c.toggled) d.Control(c.toggled)->userClicked();
            d.SendMessage(WM_COMMAND, WPARAM(c.closeWith), 0);
        });
        Command(CM_VISUAL);
        EXPECT_EQ(Peer().paintPending(), c.redrawn);
    }
    EXPECT_EQ(window_->visual.showDate, 0);
    EXPECT_EQ(window_->visual.showFace, 1);
    EXPECT_EQ(window_->visual.showSec, 0);
}

// The arrows wrap round the group: from 403 forward to 404, forward to 402, then back to 404 and
// 403. Tab leaves the group for 405, and back-tab returns to the checked button, 403, where the
// walk began.
TEST_F(Customize, TheKeyboardReachesTheColourTargets) {
    Start();
    window_->visual.borderSelected = 0, window_->visual.minuteSelected = 1;
    std::vector<int> reached;
    mirelo::owl::QueueDialogScript([&](TDialog& d) {
        auto at = [&] { reached.push_back(static_cast<TControl*>(GetFocus())->GetId()); };
        at(); // the group, at its checked button
        d.arrowPressed(false), at();
        EXPECT_EQ(window_->visual.hourSelected, 1); // chosen as the arrow reaches it
        d.arrowPressed(false), at();
        d.arrowPressed(true), at();
        d.arrowPressed(true), at();
        d.tabPressed(false), at();
        d.tabPressed(true), at();
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    Command(CM_VISUAL);
    EXPECT_EQ(reached, (std::vector<int>{403, 404, 402, 404, 403, 405, 403}));
    EXPECT_EQ(window_->visual.minuteSelected, 1);
    EXPECT_EQ(window_->visual.borderSelected + window_->visual.hourSelected, 0);
}

TEST_F(Customize, AboutShowsTheProgramsPictureAndChangesNothing) {
    Start();
    Peer().runPendingPaint();
    // Checks inside the script are skipped without a word if no dialog opens, so this flag proves
    // that it ran.
    bool shown = false;
    mirelo::owl::QueueDialogScript([&](TDialog& d) {
        shown = true;
        EXPECT_EQ(d.GetWindowText(), "About Vantaro");
        EXPECT_EQ(d.GetParent(), window_);
        auto* picture = dynamic_cast<TPaintedControl*>(d.Control(701));
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->Render().width(), 0);
        d.enterPressed();
    });
    Command(CM_ABOUT);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Peer().paintPending());
}

} // namespace
