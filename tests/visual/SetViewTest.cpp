// The Customize Box on the null platform: what reaches the record at once, what only on OK, the
// colour dialog's start and custom colours through the run, the font's three members, and what
// the main window redraws afterwards.
#include "visual/SetView.h"
#include "platform/kernel/Utf8.h"
#include "platform/owl/ColorDialog.h"
#include "platform/owl/FontDialog.h"
#include "platform/owl/NullPlatform.h"
#include "resources/VisualDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using mirelo::owl::ColorDialogRequest;
using mirelo::owl::QueueColorDialogAnswer;
using mirelo::owl::ShownColorDialogs;

namespace {

// Drives the modal Customize Box without a screen: a test queues a script that plays the user,
// opens the dialog on one settings record, and compares that record once Execute returns. Answers
// for the nested colour and font dialogs go into queues of their own and must be there before the
// click that opens them. The remembered colour and the custom colours outlive a single dialog, so
// the fixture resets them before each test. The redraw rules are checked at the end as a plain
// function call, with no window.
constexpr COLORREF Red = RGB(255, 0, 0);

// The default constructor reads the stored profile, so the fields the tests compare are
// overwritten here with fixed values. Exactly one of the three target flags is set:
// borderSelected, which makes handColor the colour that Set Color changes.
TVisualSettings Defaults() {
    TVisualSettings v;
    mirelo::kernel::CopyText(v.caption, sizeof v.caption, "Clock");
    v.borderSelected = 1, v.minuteSelected = 0, v.hourSelected = 0;
    v.showTime = v.showDate = v.showCaption = v.showSec = v.showFace = 1;
    v.handColor = RGB(0, 0, 0);
    v.minuteColor = v.hourColor = RGB(192, 192, 192);
    // Zeroes the whole record first, including the face name's bytes behind its terminator,
    // because the font tests compare it with memcmp.
    v.font = LOGFONT{};
    v.font.lfHeight = 26, v.font.lfWidth = 10, v.font.lfWeight = 700;
    v.font.lfQuality = 2, v.font.lfPitchAndFamily = 0x12;
    mirelo::kernel::CopyText(v.font.lfFaceName, sizeof v.font.lfFaceName, "Times New Roman");
    return v;
}

// Sends the command message itself instead of going through the control. The id sits in the low
// word and the notification code in the high word, as WM_COMMAND packs them, and the zero lParam
// names no control window.
void Press(TDialog& d, int id) {
    d.SendMessage(WM_COMMAND, WPARAM(MAKELPARAM(id, int(BN_CLICKED))), 0);
}

void Click(TDialog& d, int id) {
    d.Control(id)->userClicked();
}

TEdit& CaptionEdit(TDialog& d) {
    return static_cast<TEdit&>(*d.Control(409));
}

// Serves the radio buttons 402 to 404 as well as the check boxes. The cast is unchecked, so id
// must belong to a button of that class.
UINT Check(TDialog& d, int id) {
    return static_cast<TCheckBox&>(*d.Control(id)).GetCheck();
}

// The user confirms this colour in the colour dialog.
void Confirm(COLORREF color) {
    QueueColorDialogAnswer([color](ColorDialogRequest&) { return std::optional<COLORREF>(color); });
}

class SetViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        mirelo::resources::RegisterVisualDialogs();
        // Without this the colour dialog would start at whatever an earlier test confirmed, and
        // results would depend on test order.
        TSetView::ForgetRunColors();
    }
    void TearDown() override {
        // Drops scripts and answers that a failed test left queued, so they cannot play in the
        // next one.
        mirelo::owl::ClearDialogScripts();
        mirelo::owl::ClearColorDialogs();
        mirelo::owl::InstallPlatform(nullptr);
    }
    // Opens the Customize Box on visual with the script as its user.
    void Run(std::function<void(TDialog&)> script) {
        // The queued lambda holds script by reference, which works because the dialog runs it
        // inside Execute, before Run returns.
        mirelo::owl::QueueDialogScript([&](TDialog& d) { script(d); });
        TSetView(&main, visual).Execute();
    }
    // Both members are built before SetUp installs the platform and destroyed after TearDown
    // removes it.
    TWindow main{nullptr, "Clock"};
    TVisualSettings visual = Defaults();
};

TEST_F(SetViewTest, TheRecordIsInTheControlsWhenTheDialogOpens) {
    mirelo::kernel::CopyText(visual.caption, sizeof visual.caption, "Kitchen");
    visual.borderSelected = 0, visual.hourSelected = 1;
    visual.showDate = 0, visual.showFace = 0;
    Run([](TDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Customize Box");
        EXPECT_EQ(CaptionEdit(d).GetWindowText(), "Kitchen");
        EXPECT_EQ(CaptionEdit(d).AccessibleName(), "Caption");
        // Pairs of control id and state. The radios 402, 403 and 404 stand for border, minute and
        // hour; 406, 407, 408, 411 and 413 stand for time, date, caption, seconds and face. Only
        // hour, time, caption and seconds are on in this record.
        const std::pair<int, UINT> expected[] = {{402, 0}, {403, 0}, {404, 1}, {406, 1},
                                                 {407, 0}, {408, 1}, {411, 1}, {413, 0}};
        for (const auto& [id, state] : expected)
            EXPECT_EQ(Check(d, id), state) << id;
    });
}

TEST_F(SetViewTest, CancelKeepsColourAndTargetButNotCaptionOrChecks) {
    Confirm(Red);
    Run([](TDialog& d) {
        Click(d, 403); // Minute Color
        Click(d, 405); // Set Color >>
        CaptionEdit(d).userEdited("Typed");
        Click(d, 407); // Title Date off
        Click(d, 413); // Show Face off
        Press(d, IDCANCEL);
    });
    EXPECT_EQ(visual.minuteColor, Red);
    EXPECT_EQ(visual.handColor, RGB(0, 0, 0));
    EXPECT_EQ(visual.minuteSelected, 1);
    EXPECT_EQ(visual.borderSelected, 0);
    EXPECT_EQ(visual.hourSelected, 0);
    EXPECT_STREQ(visual.caption, "Clock");
    EXPECT_EQ(visual.showDate, 1);
    EXPECT_EQ(visual.showFace, 1);
}

TEST_F(SetViewTest, OkTakesCaptionChecksAndRadios) {
    Run([](TDialog& d) {
        CaptionEdit(d).userEdited("Typed");
        Click(d, 407);
        Click(d, 411);
        // Choosing Hour Color must also release the border radio, which was set at the start; both
        // flags are checked below.
        Click(d, 404);
        d.enterPressed(); // the default button, OK
    });
    EXPECT_STREQ(visual.caption, "Typed");
    EXPECT_EQ(visual.showDate, 0);
    EXPECT_EQ(visual.showSec, 0);
    EXPECT_EQ(visual.showTime, 1);
    EXPECT_EQ(visual.hourSelected, 1);
    EXPECT_EQ(visual.borderSelected, 0);
}

// 19 characters of any script, one to four bytes each.
TEST_F(SetViewTest, TheCaptionTakesNineteenCharacters) {
    struct Case {
        std::string typed, kept;
    };
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // The characters take 1, 2, 3, 3 and 4 bytes in UTF-8. Nineteen of the last need 76 bytes and
    // a terminator, so a limit counted in bytes would fail here.
    for (const char* character : {"a", "\u00e9", "\u0939", "\u6642", "\U0001F600"}) {
        const Case c{times(character, 20), times(character, 19)};
        SCOPED_TRACE(c.typed);
        Run([&](TDialog& d) {
            CaptionEdit(d).userEdited(c.typed);
            EXPECT_EQ(CaptionEdit(d).GetWindowText(), c.kept);
            Press(d, IDOK);
        });
        EXPECT_EQ(std::string(visual.caption), c.kept);
    }
    // The first case cuts 25 letters after s, the 19th. In the second, é is the 19th character and
    // stays whole while x goes. A carriage return with its line feed becomes one space, not two.
    for (const Case& c : {Case{"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrs"},
                          Case{"abcdefghijklmnopqr\u00e9x", "abcdefghijklmnopqr\u00e9"},
                          // One line a key in the settings: a pasted break or tab is a space.
                          Case{"Kit\nchen", "Kit chen"}, Case{"Kit\r\nchen\t", "Kit chen "}}) {
        SCOPED_TRACE(c.typed);
        Run([&](TDialog& d) {
            CaptionEdit(d).userEdited(c.typed);
            EXPECT_EQ(CaptionEdit(d).GetWindowText(), c.kept);
            Press(d, IDOK);
        });
        EXPECT_EQ(std::string(visual.caption), c.kept);
    }
}

TEST_F(SetViewTest, TheColourDialogStartsAtTheLastConfirmedColourWhateverTheTarget) {
    Confirm(Red);
    mirelo::owl::QueueColorDialogAnswer(nullptr); // cancelled
    Confirm(RGB(0, 0, 255));
    Run([](TDialog& d) {
        Click(d, 405);
        Click(d, 404); // Hour Color: its own colour is grey, not where the dialog starts
        Click(d, 405);
        Click(d, 405);
        Press(d, IDOK);
    });
    // An assertion that stops the test, since the lines below index the list.
    ASSERT_EQ(ShownColorDialogs().size(), 3u);
    EXPECT_EQ(ShownColorDialogs()[0].initial, RGB(0, 0, 0));
    EXPECT_EQ(ShownColorDialogs()[1].initial, Red);
    EXPECT_EQ(ShownColorDialogs()[2].initial, Red) << "a cancel remembers nothing";
    EXPECT_EQ(ShownColorDialogs()[0].owner, ShownColorDialogs()[1].owner);
    EXPECT_EQ(visual.handColor, Red);
    EXPECT_EQ(visual.hourColor, RGB(0, 0, 255));
    EXPECT_EQ(TSetView::RememberedColor(), RGB(0, 0, 255));
    // The next opening of the dialog in the run starts there too.
    Run([](TDialog& d) { Click(d, 405); });
    EXPECT_EQ(ShownColorDialogs().back().initial, RGB(0, 0, 255));
}

TEST_F(SetViewTest, CustomColoursStartAsGreysAndKeepWhatTheUserDefinedThroughACancel) {
    QueueColorDialogAnswer([](ColorDialogRequest& r) -> std::optional<COLORREF> {
        // Changes the palette in the request and then cancels: the palette edit must survive
        // although no colour is chosen.
        r.custom[7] = RGB(10, 200, 30);
        return std::nullopt;
    });
    Run([](TDialog& d) { Click(d, 405); });
    Run([](TDialog& d) { Click(d, 405); });
    ASSERT_EQ(ShownColorDialogs().size(), 2u);
    mirelo::owl::CustomColors expected{};
    expected[0] = RGB(1, 1, 1);
    // Greys in steps of 16, from 16 at index 1 to 240 at index 15. Index 0 is 1 rather than the 0
    // the formula would give.
    for (int k = 1; k < 16; ++k)
        expected[std::size_t(k)] = RGB(16 * k, 16 * k, 16 * k);
    // Entry 7 is still grey 112 here, so the record shows the palette as the dialog opened, before
    // the answer changed it.
    EXPECT_EQ(ShownColorDialogs()[0].custom, expected);
    expected[7] = RGB(10, 200, 30);
    EXPECT_EQ(ShownColorDialogs()[1].custom, expected);
    EXPECT_EQ(visual.handColor, RGB(0, 0, 0));
}

TEST_F(SetViewTest, TheFontDialogBelongsToTheMainWindowAndOnlyThreeMembersComeBack) {
    const LOGFONT before = visual.font;
    Run([&](TDialog& d) {
        // Queued from inside the running outer script, so it goes to the next dialog opened, the
        // font dialog that the click on 412 brings up.
        mirelo::owl::QueueDialogScript([&](TDialog& f) {
            // A cast to a reference throws if some other dialog took the script, instead of
            // letting the test go on with the wrong type.
            auto& font = dynamic_cast<TChooseFontDialog&>(f);
            EXPECT_EQ(font.GetParent(), &main);
            EXPECT_EQ(font.GetWindowText(), "Select a Font");
            font.Faces().userSelected(font.Faces().SetSelString("Liberation Sans", -1));
            font.Styles().userSelected(font.Styles().SetSelString("Bold Italic", -1));
            // A font dialog may fill the whole record; only three members are taken from it.
            font.Result().lfHeight = 99, font.Result().lfWidth = 33;
            font.Result().lfUnderline = 1, font.Result().lfCharSet = 2;
            font.Result().lfQuality = 0, font.Result().lfPitchAndFamily = 0x22;
            Press(f, IDOK);
        });
        Click(d, 412);
        Press(d, IDCANCEL); // the font stays all the same
    });
    LOGFONT expected = before;
    // memcmp also sees the bytes behind the terminator, so the old name is cleared before the new
    // one is copied in.
    std::memset(expected.lfFaceName, 0, sizeof expected.lfFaceName);
    mirelo::kernel::CopyText(expected.lfFaceName, sizeof expected.lfFaceName, "Liberation Sans");
    // Bold is the weight the record already had, so the style shows up only in the italic flag,
    // which goes from 0 to 1.
    expected.lfWeight = 700;
    expected.lfItalic = 1;
    EXPECT_EQ(std::memcmp(&visual.font, &expected, sizeof expected), 0)
        << visual.font.lfFaceName << " " << visual.font.lfWeight << " " << visual.font.lfHeight;
}

TEST_F(SetViewTest, ACancelledFontDialogChangesNothing) {
    const LOGFONT before = visual.font;
    Run([&](TDialog& d) {
        mirelo::owl::QueueDialogScript([](TDialog& f) {
            auto& font = dynamic_cast<TChooseFontDialog&>(f);
            font.Faces().userSelected(font.Faces().SetSelString("Liberation Mono", -1));
            Press(f, IDCANCEL);
        });
        Click(d, 412);
    });
    EXPECT_EQ(std::memcmp(&visual.font, &before, sizeof before), 0);
}

// A changed face wins over everything else and recomposes the frame. Otherwise a change of seconds
// or a digital display invalidates the window, with erasing when minimised; an analog clock with
// nothing changed needs no redraw. Face 2 against 1 counts as a change because the values are
// compared, not their truth.
TEST(CustomizeRedraw, EachRuleOfTheRedrawAfterTheDialog) {
    using R = TVisualRedraw;
    struct Case {
        const char* name;
        std::int16_t secNow, faceNow;
        bool digital, iconic;
        R expected;
    };
    // Before: seconds and face both 1.
    const Case cases[] = {
        {"face off", 1, 0, false, false, R::ComposeFrame},
        {"face off, seconds off too", 0, 0, false, false, R::ComposeFrame},
        {"face off while digital and minimised", 1, 0, true, true, R::ComposeFrame},
        {"face stored as 2 counts as a change", 1, 2, false, false, R::ComposeFrame},
        {"seconds off", 0, 1, false, false, R::Invalidate},
        {"seconds off, minimised", 0, 1, false, true, R::InvalidateErase},
        {"nothing, digital", 1, 1, true, false, R::Invalidate},
        {"nothing, digital and minimised", 1, 1, true, true, R::InvalidateErase},
        {"nothing, analog", 1, 1, false, false, R::None},
        {"nothing, analog and minimised", 1, 1, false, true, R::None},
    };
    for (const Case& c : cases) {
        TVisualSettings now = Defaults();
        now.showSec = c.secNow, now.showFace = c.faceNow;
        EXPECT_EQ(RedrawAfterCustomize(1, 1, now, c.digital, c.iconic), c.expected) << c.name;
    }
}

} // namespace
