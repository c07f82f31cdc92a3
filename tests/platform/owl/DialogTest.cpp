// Dialogs on the null platform: templates made into controls, notifications only for what the
// user does, Enter and Escape, text limits in bytes, list searches and directory listings.
#include "TestDialog.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/DC.h"
#include "platform/owl/ListBoxDirectory.h"
#include "platform/owl/NullPlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using mirelo::owl::ControlKind;
using mirelo::owl::DialogItem;
using mirelo::owl::DialogResource;
using mirelo::owl::testing::RegisterTestDialog;
using mirelo::owl::testing::TTestBox;

namespace {

class DialogTest : public ::testing::Test {
  protected:
    // The platform has to be in place before any dialog is made. TearDown drops scripts that did
    // not run, so they cannot drive a dialog of a later test, and then takes the platform away.
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        RegisterTestDialog();
    }
    void TearDown() override {
        mirelo::owl::ClearDialogScripts();
        mirelo::owl::InstallPlatform(nullptr);
    }
    // Runs the dialog with the script as its user and returns its result.
    int Run(TTestBox& box, std::function<void(TTestBox&)> script) {
        // The queued function holds references to box and script. They stay valid because Execute,
        // on the next line, runs it before this method returns.
        mirelo::owl::QueueDialogScript([&](TDialog&) { script(box); });
        return box.Execute();
    }
};

TEST_F(DialogTest, TemplateControlsAreBoundInTabOrderAndStartAsTheTemplateSays) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        // An ASSERT inside a script only leaves the script. The dialog then ends normally and the
        // checks after Run still take place.
        ASSERT_EQ(b.Controls().size(), 12u);
        EXPECT_EQ(b.Controls()[0], b.list.get());
        EXPECT_EQ(b.GetDlgItem(12), b.check.get());
        EXPECT_EQ(b.Control(20)->GetWindowText(), "OK");
        EXPECT_FALSE(b.Control(30)->IsVisible());
        EXPECT_EQ(b.list->AccessibleName(), "Things");
        // The first control that takes the keyboard has it.
        EXPECT_EQ(GetFocus(), b.list.get());
        // Places are dialog units turned into pixels by the font's base units.
        const SIZE u = b.BaseUnits();
        EXPECT_GT(u.cx, 2);
        EXPECT_GT(u.cy, 8);
        // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of
        // the base height. With a base width of 8 pixels, 140 units would be 140 * 8 / 4 = 280
        // pixels.
        EXPECT_EQ(b.Control(20)->Place().left, 140 * u.cx / 4);
        EXPECT_EQ(b.GetClientRect().bottom, 150 * u.cy / 8);
    });
    EXPECT_EQ(box.log.front(), "setup");
}

TEST_F(DialogTest, OnlyTheUsersActsNotify) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        // This call and the next change the controls by program, so neither may appear in the log.
        // Check also turns the box on, which is why the user's click further down logs "check 0".
        b.list->SetSelIndex(2);
        b.check->Check();
        b.list->userSelected(1);
        b.list->userDoubleClicked(2);
        b.check->userClicked(); // automatic: it turns itself off, then notifies
        // The numbers logged for the spin control are the scroll codes themselves: SB_LINEDOWN is
        // 1 and SB_ENDSCROLL is 8.
        b.spin->userScrolled(SB_LINEDOWN);
        b.spin->userScrolled(SB_ENDSCROLL);
    });
    EXPECT_EQ(box.log,
              (std::vector<std::string>{"setup", "sel 1", "dbl", "check 0", "spin 1", "spin 8"}));
}

TEST_F(DialogTest, AutomaticRadioButtonsTurnOffTheOthersOfTheirGroupOnly) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        auto* one = dynamic_cast<TRadioButton*>(b.Control(13));
        auto* two = dynamic_cast<TRadioButton*>(b.Control(14));
        auto* three = dynamic_cast<TRadioButton*>(b.Control(15));
        ASSERT_TRUE(one && two && three);
        // Set first, so that the two clicks that follow would show it if they reached beyond their
        // own group.
        three->Check();
        // The first click turns this button on, so the next click has something to turn off.
        one->userClicked();
        two->userClicked();
        EXPECT_EQ(one->GetCheck(), BF_UNCHECKED);
        EXPECT_EQ(two->GetCheck(), BF_CHECKED);
        EXPECT_EQ(three->GetCheck(), BF_CHECKED); // another group
    });
}

TEST_F(DialogTest, EnterPressesTheFocusedButtonElseTheDefaultAndEscapeCancels) {
    TTestBox box(nullptr);
    const int result = Run(box, [](TTestBox& b) {
        // With this button focused, Enter presses it and logs "other", and the dialog stays open.
        // With the list focused, the second Enter goes to the default button, which logs "ok" and
        // ends the dialog with IDOK.
        b.Control(21)->SetFocus();
        b.enterPressed();
        b.list->SetFocus();
        b.enterPressed();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(box.log, (std::vector<std::string>{"setup", "other", "ok"}));

    TTestBox second(nullptr);
    EXPECT_EQ(Run(second, [](TTestBox& b) { b.cancelRequested(); }), IDCANCEL);
    // No user at all: the dialog is cancelled.
    TTestBox third(nullptr);
    EXPECT_EQ(third.Execute(), IDCANCEL);
    // The qualified name calls the base class's Execute directly, so the cancel does not depend on
    // anything a derived class adds.
    EXPECT_EQ(TTestBox(nullptr).TDialog::Execute(), IDCANCEL);
}

// Where the keyboard's focus is, by the control's text or name.
std::string Focused() {
    auto* c = static_cast<TControl*>(GetFocus());
    return !c ? "" : c->AccessibleName().empty() ? c->GetWindowText() : c->AccessibleName();
}

TEST_F(DialogTest, TabGoesRoundTheTabStopsAndARadioGroupIsOneStopAtItsCheckedButton) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        dynamic_cast<TRadioButton*>(b.Control(14))->Check();
        using V = std::vector<std::string>;
        V forward, backward;
        for (int i = 0; i < 7; ++i)
            b.tabPressed(false), forward.push_back(Focused());
        // The second field has no accessible name: its label's text is not its own.
        EXPECT_EQ(forward, (V{"Name", "Enable", "Two", "OK", "Other", "", "Things"}));
        for (int i = 0; i < 7; ++i)
            b.tabPressed(true), backward.push_back(Focused());
        EXPECT_EQ(backward, (V{"", "Other", "OK", "Two", "Enable", "Name", "Things"}));
        // Nothing checked: the group is entered at its tab stop.
        dynamic_cast<TRadioButton*>(b.Control(14))->Uncheck();
        b.check->SetFocus();
        b.tabPressed(false);
        EXPECT_EQ(Focused(), "One");
    });
}

TEST_F(DialogTest, ArrowsGoRoundTheGroupAndChooseTheRadioButtonTheyReach) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        auto* one = dynamic_cast<TRadioButton*>(b.Control(13));
        auto* two = dynamic_cast<TRadioButton*>(b.Control(14));
        one->SetFocus();
        EXPECT_TRUE(b.arrowPressed(false));
        EXPECT_EQ(Focused(), "Two");
        EXPECT_EQ(two->GetCheck(), BF_CHECKED);
        EXPECT_TRUE(b.arrowPressed(false)); // round the group
        EXPECT_EQ(Focused(), "One");
        EXPECT_EQ(one->GetCheck(), BF_CHECKED);
        EXPECT_EQ(two->GetCheck(), BF_UNCHECKED);
        EXPECT_TRUE(b.arrowPressed(true));
        EXPECT_EQ(Focused(), "Two");
        // A push button's arrows go to the next of its group that takes the keyboard, past the
        // hidden field, the label and the spin.
        b.Control(21)->SetFocus();
        EXPECT_TRUE(b.arrowPressed(false));
        EXPECT_EQ(Focused(), "");
        b.Control(21)->SetFocus();
        EXPECT_TRUE(b.arrowPressed(true));
        EXPECT_EQ(Focused(), "OK");
        EXPECT_TRUE(b.arrowPressed(true));
        EXPECT_EQ(Focused(), "Three");
        EXPECT_EQ(dynamic_cast<TRadioButton*>(b.Control(15))->GetCheck(), BF_CHECKED);
        // A field or a list keeps its arrows.
        b.edit->SetFocus();
        EXPECT_FALSE(b.arrowPressed(false));
        EXPECT_EQ(Focused(), "Name");
    });
    // Each radio button reached was clicked: the dialog heard nothing else.
    EXPECT_EQ(box.log, (std::vector<std::string>{"setup"}));
}

TEST_F(DialogTest, ControlsTheDialogCutsOffOrHidesAreOutOfReachUntilShownAgain) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        TControl* last = b.Control(31); // at y 130 of 150
        const RECT r = b.GetWindowRect();
        const int h = r.bottom - r.top;
        b.MoveWindow(r.left, r.top, r.right - r.left, h * 2 / 3);
        EXPECT_FALSE(last->IsShowing());
        EXPECT_TRUE(last->IsVisible());
        EXPECT_TRUE(b.list->IsShowing());
        b.Control(21)->SetFocus();
        b.tabPressed(false);
        EXPECT_EQ(Focused(), "Things");
        b.MoveWindow(r.left, r.top, r.right - r.left, h);
        EXPECT_TRUE(last->IsShowing());
        b.Control(21)->SetFocus();
        b.tabPressed(false);
        EXPECT_EQ(GetFocus(), last);
        b.edit->ShowWindow(SW_HIDE);
        EXPECT_FALSE(b.edit->IsShowing());
        b.list->SetFocus();
        b.tabPressed(false);
        EXPECT_EQ(Focused(), "Enable");
    });
}

TEST_F(DialogTest, SetWindowPosPlacesAControlInTheTabOrder) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        TControl* other = b.Control(21);
        other->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(b.Controls().front(), other);
        other->SetWindowPos(b.edit.get(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(b.Controls()[2], other);
        EXPECT_EQ(b.Controls()[1], b.edit.get());
        other->SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(b.Controls().back(), other);
        const RECT place = other->Place();
        other->SetWindowPos(nullptr, 1, 2, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
        EXPECT_EQ(b.Controls().back(), other);
        EXPECT_EQ(other->Place().left, 1);
        EXPECT_EQ(other->Place().right - other->Place().left, place.right - place.left);
        b.list->SetFocus();
        b.tabPressed(true);
        EXPECT_EQ(Focused(), "Other");
    });
}

// A control's Attr is its state: what the calls change reads back there, and the other way round.
TEST_F(DialogTest, AControlsAttrHoldsThePlaceAndStatesItsCallsSet) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        auto made = std::make_unique<TStatic>(&b, 40, "Made", 3, 4, 50, 10);
        made->Create();
        auto attr = [](const TControl* c) {
            return std::array{c->Attr.X, c->Attr.Y, c->Attr.W, c->Attr.H};
        };
        for (TControl* c :
             {static_cast<TControl*>(b.edit.get()), static_cast<TControl*>(made.get())}) {
            c->MoveWindow(5, 6, 70, 20);
            EXPECT_EQ(attr(c), (std::array{5, 6, 70, 20}));
            c->SetWindowPos(nullptr, 8, 9, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
            EXPECT_EQ(c->Place(), (RECT{8, 9, 78, 29}));
            EXPECT_EQ(attr(c), (std::array{8, 9, 70, 20}));
            c->EnableWindow(false);
            EXPECT_TRUE(c->Attr.Style & WS_DISABLED);
            EXPECT_FALSE(c->IsWindowEnabled());
            c->ShowWindow(SW_HIDE);
            EXPECT_FALSE(c->Attr.Style & WS_VISIBLE);
            EXPECT_FALSE(c->IsVisible());
            EXPECT_FALSE(c->IsShowing());
            c->EnableWindow(true);
            c->ShowWindow(SW_SHOW);
            EXPECT_TRUE(c->IsWindowEnabled() && c->IsVisible() && c->IsShowing());
            EXPECT_FALSE(c->Attr.Style & WS_DISABLED);
        }
    });
}

TEST_F(DialogTest, WholeAppActivationReachesOpenDialogs) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox&) {
        mirelo::owl::ActivateApp(false);
        mirelo::owl::ActivateApp(true);
    });
    EXPECT_EQ(box.log, (std::vector<std::string>{"setup", "inactive", "active"}));
    // A closed dialog must no longer be reached: the log keeps its three entries.
    mirelo::owl::ActivateApp(true); // closed: nothing more
    EXPECT_EQ(box.log.size(), 3u);
}

// The limit (5 here) counts characters, so every script gets as many.
TEST_F(DialogTest, EditLimitsCountCharactersOfAnyScript) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        char text[64];
        struct Case {
            const char* typed;
            const char* kept;
        };
        for (const Case& c : {
                 Case{"abcdefgh", "abcde"},
                 Case{"ab\u00e9\u00e9\u00e9\u00e9", "ab\u00e9\u00e9\u00e9"},
                 Case{"\u65e5\u672c\u8a9e\u306e\u6587\u5b57", "\u65e5\u672c\u8a9e\u306e\u6587"},
                 // चाय तैयार: a cut counts code points, the marks among them.
                 Case{"\u091a\u093e\u092f \u0924\u0948\u092f\u093e\u0930",
                      "\u091a\u093e\u092f \u0924"},
                 Case{"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605",
                      "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604"},
                 Case{"", ""},
             }) {
            b.edit->userEdited(c.typed);
            b.edit->GetLine(text, sizeof text, 0);
            EXPECT_STREQ(text, c.kept) << c.typed;
        }
        // An insertion by program is cut to the room the rest of the text leaves.
        b.edit->SetWindowText("\u00e9xy");
        b.edit->SetSelection(2, 3); // the x, after the two bytes of é
        b.edit->Insert("\u0905\u0906\u0907\u0908");
        b.edit->GetLine(text, sizeof text, 0);
        EXPECT_STREQ(text, "\u00e9\u0905\u0906\u0907y");
        // A reader's buffer that is too small gets whole characters only.
        b.edit->SetWindowText("\u00e9\u00e9");
        EXPECT_EQ(b.edit->GetLine(text, 4, 0), 2);
    });
}

TEST_F(DialogTest, SelectStringFindsAPrefixWithoutRegardToCase) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        struct Case {
            const char* prefix;
            int start, found;
        };
        // The search begins after the start index and wraps round: "beta" from 1 finds item 2, and
        // from 2 it comes back to item 1. A start of -1 begins at the top, and an empty prefix
        // matches the first item.
        for (const Case& c : {Case{"BETA", -1, 1}, Case{"beta", 1, 2}, Case{"beta", 2, 1},
                              Case{"al", -1, 0}, Case{"", -1, 0}, Case{"gamma", -1, LB_ERR}}) {
            // Puts the selection at a known place, so a failed search can be seen to leave it
            // there.
            b.list->SetSelIndex(0);
            EXPECT_EQ(b.list->SetSelString(c.prefix, c.start), c.found) << c.prefix;
            EXPECT_EQ(b.list->GetSelIndex(), c.found == LB_ERR ? 0 : c.found);
        }
    });
    EXPECT_EQ(box.log, (std::vector<std::string>{"setup"})); // by program: no notification
}

class DirectoryListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The current directory belongs to the whole process, so it is remembered here and
        // restored in TearDown before the temporary one is deleted.
        start_ = mirelo::kernel::CurrentDirectory();
        char pattern[] = "/tmp/mirelo-lbdir-XXXXXX";
        dir_ = mkdtemp(pattern);
        namespace fs = std::filesystem;
        // The names cover each rule of the listing: endings in mixed case, another ending, a
        // hidden file, and a name that is "wav" without a dot.
        for (const char* f : {"b.wav", "A.WAV", "c.Wav", "notes.txt", ".hidden.wav", "wav"})
            std::ofstream(dir_ + "/" + f) << "x";
        for (const char* d : {"zeta", "my-sounds", ".cache", "dir.wav"})
            fs::create_directory(dir_ + "/" + d);
        // One link leads to a real file and the other to nothing, to show that only a link with a
        // target is listed.
        fs::create_symlink(dir_ + "/b.wav", dir_ + "/link.wav");
        fs::create_symlink(dir_ + "/missing", dir_ + "/dangling.wav");
        // ListDirectory is given a pattern without a path, so it looks in the current directory.
        mirelo::kernel::ChangeDirectory(dir_.c_str());
    }
    void TearDown() override {
        mirelo::kernel::ChangeDirectory(start_.c_str());
        std::filesystem::remove_all(dir_);
    }
    std::string start_, dir_;
};

TEST_F(DirectoryListTest, FilesThenFoldersThenNoDrives) {
    using mirelo::owl::ListDirectory;
    using V = std::vector<std::string>;
    // The pattern ignores case, and so does the order: A, b, c, link. Left out are the hidden
    // file, the folder dir.wav, the dangling link and the names that do not end in .wav.
    EXPECT_EQ(ListDirectory(DDL_READWRITE, "*.WAV"), (V{"A.WAV", "b.wav", "c.Wav", "link.wav"}));
    // DDL_EXCLUSIVE leaves out the ordinary files. The parent comes first, the hidden .cache is
    // skipped, and "*.*" also matches names without a dot, such as zeta.
    EXPECT_EQ(ListDirectory(DDL_EXCLUSIVE | DDL_DIRECTORY, "*.*"),
              (V{"[..]", "[dir.wav]", "[my-sounds]", "[zeta]"}));
    EXPECT_EQ(ListDirectory(DDL_EXCLUSIVE | DDL_DRIVES, "*.*"), V{});
    mirelo::kernel::ChangeDirectory("/");
    // The root has no parent to offer, so the list starts with a real folder. The check relies on
    // the machine's root having one that begins with b and sorts first, such as bin.
    EXPECT_EQ(ListDirectory(DDL_EXCLUSIVE | DDL_DIRECTORY, "*.*").front().substr(0, 2), "[b");
}

} // namespace

namespace {

// Paints a white square larger than itself at its top left.
class TSquare : public TPaintedControl {
  public:
    // The last two numbers are the width and height, 6 by 5, which the test below finds again in
    // the rendered surface.
    TSquare(TWindow* parent) : TPaintedControl(parent, 50, 4, 4, 6, 5) {}
    int paints = 0;

  protected:
    void PaintControl(TDC& dc) override {
        ++paints;
        TBrush white(RGB(255, 255, 255));
        // Reaches well past the 6 by 5 control on purpose: the drawing has to be clipped, not the
        // surface enlarged.
        dc.FillRect({0, 0, 20, 20}, white);
        dc.FillRect({2, 1, 3, 2}, TBrush(RGB(0, 0, 255)));
    }
};

TEST_F(DialogTest, APaintedControlDrawsAtItsOwnOriginClippedToItsSize) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b) {
        TSquare square(&b);
        square.Create();
        const mirelo::gdi::Surface& s = square.Render();
        EXPECT_EQ(s.width(), 6);
        EXPECT_EQ(s.height(), 5);
        // Rows come first and columns second, so this is the bottom right pixel of the 6 by 5
        // surface. The mask drops the top byte, which holds no colour.
        EXPECT_EQ(s.row(4)[5] & 0xFFFFFF, 0xFFFFFFu);
        // The one blue pixel at column 2, row 1 shows that drawing coordinates start at the
        // control's own corner and not at the dialog's.
        EXPECT_EQ(s.row(1)[2] & 0xFFFFFF, 0x0000FFu);
        // What the control leaves alone is the dialog's colour.
        square.MoveWindow(0, 0, 30, 30);
        // The control paints only the first 20 columns and rows, so (25, 25) shows the colour
        // passed in. RGB keeps red in its lowest byte and the surface keeps it in the highest of
        // the three, hence 0x010203.
        EXPECT_EQ(square.Render(RGB(1, 2, 3)).row(25)[25] & 0xFFFFFF, 0x010203u);
        square.MoveWindow(0, 0, 3, 2);
        EXPECT_EQ(square.Render().width(), 3);
        // Three calls to Render gave three paints: each one draws afresh, and moving the control
        // does not paint by itself.
        EXPECT_EQ(square.paints, 3);
    });
}

} // namespace

// Units grow by one scale, both of them, until the widest or tallest label fits its cell;
// labels that fit leave them as they are.
TEST(DialogUnits, GrowByOneScaleUntilEveryLabelFits) {
    mirelo::owl::DialogResource d;
    d.items = {{mirelo::owl::ControlKind::Static, 1, "wide", 0, 0, 40, 8, 0, ""},
               {mirelo::owl::ControlKind::Static, 2, "tall", 0, 10, 80, 8, 0, ""},
               {mirelo::owl::ControlKind::Edit, 3, "", 0, 20, 10, 8, 0, ""}};
    struct Case {
        SIZE wide, tall; // what each label needs, in pixels
        SIZE units;
    } cases[] = {
        {{60, 13}, {100, 13}, {6, 13}},  // 40 units of 6 pixels are 60: all fit
        {{66, 13}, {100, 13}, {7, 15}},  // 10% wider: both units grow, the height too
        {{60, 13}, {100, 20}, {10, 20}}, // taller: the width grows with it
    };
    for (const Case& c : cases) {
        const SIZE units = mirelo::owl::FitBaseUnits({6, 13}, d, [&](const auto& item) {
            return item.id == 1 ? c.wide : item.id == 2 ? c.tall : SIZE{0, 0};
        });
        EXPECT_EQ(units.cx, c.units.cx) << c.wide.cx << "x" << c.tall.cy;
        EXPECT_EQ(units.cy, c.units.cy) << c.wide.cx << "x" << c.tall.cy;
        for (const auto& item : d.items) {
            const RECT cell = mirelo::owl::MapDialogRect(units, item.x, item.y, item.cx, item.cy);
            const SIZE need = item.id == 1 ? c.wide : item.id == 2 ? c.tall : SIZE{0, 0};
            EXPECT_GE(cell.right - cell.left, need.cx);
            EXPECT_GE(cell.bottom - cell.top, need.cy);
        }
    }
}
