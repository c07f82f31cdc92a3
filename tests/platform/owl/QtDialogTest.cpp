// Dialogs on real Qt widgets (Qt's offscreen platform): the user's keys and clicks reach the
// controls as facts, and what the program sets shows in the widgets without notifying.
#include "platform/owl/qt/QtDialog.h"
#include "TestDialog.h"
#include "platform/owl/NullPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

using mirelo::owl::testing::TTestBox;

namespace {

// Runs a test dialog on real Qt widgets and checks both directions: what a user does to a widget
// must reach the control and the dialog's log, and what the program sets must show in the widget
// without being logged. The fixture installs a platform and a factory that gives dialogs a
// QtDialog backend. Run then executes the dialog modally, and a test's callback acts from inside
// its event loop, with the model and the Qt window both at hand. Tests compare the two sides, and
// often the log or the dialog's result afterwards.
class QtDialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Set before the application is built, because Qt picks its platform plugin then. The
        // argument count and array are static because QApplication goes on referring to them for
        // its whole life.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "owl_qt_dialog_tests";
        static char* argv[] = {name, nullptr};
        // Left for the process's end: destroyed among Qt's own statics it crashes at exit.
        static auto* app = new QApplication(argc, argv);
        (void)app;
    }
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        mirelo::owl::testing::RegisterTestDialog();
        // The factory captures this fixture, to hand its depth counter to the backend, so it must
        // not outlive the test; TearDown removes it first.
        mirelo::owl::SetDialogBackendFactory([this](TDialog& d) {
            return std::make_unique<mirelo::owl::QtDialog>(d, depth_, mirelo::owl::FrameMargins{});
        });
    }
    void TearDown() override {
        mirelo::owl::SetDialogBackendFactory(nullptr);
        mirelo::owl::InstallPlatform(nullptr);
    }
    // Runs the dialog; the user acts once its loop runs.
    int Run(TTestBox& box, std::function<void(TTestBox&, QDialog&)> user) {
        // A zero timer fires only once an event loop runs, which is inside Execute below.
        // Capturing by reference works because Execute does not return until the dialog has ended.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<QDialog*>(mirelo::owl::QtDialog::WidgetOf(box));
            ASSERT_TRUE(w);
            EXPECT_EQ(depth_, 1);
            user(box, *w);
            // Ends a dialog that the user's acts left open, or Execute would not return. The -7
            // differs from IDOK and IDCANCEL, so a test that expects one of those cannot pass
            // through this fallback.
            if (box.IsOpen()) box.EndDialog(-7);
        });
        return box.Execute();
    }
    // Zero outside a dialog; the backend raises it while one runs, which Run checks as 1.
    int depth_ = 0;
};

TEST_F(QtDialogTest, WidgetsShowTheControlsAndTheUsersActsNotify) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b, QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "Test Box");
        auto* list = w.findChild<QListWidget*>();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->accessibleName(), "Things");
        // An item view takes its mouse events on the viewport, and visualItemRect is in the
        // viewport's coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(b.list->GetSelIndex(), 2);
        b.list->SetSelIndex(1); // by program: shown, not notified
        EXPECT_EQ(list->currentRow(), 1);

        auto* check = w.findChild<QCheckBox*>();
        QTest::mouseClick(check, Qt::LeftButton);
        EXPECT_EQ(b.check->GetCheck(), BF_CHECKED);
        check->toggle(); // as a screen reader's toggle action does
        EXPECT_EQ(b.check->GetCheck(), BF_UNCHECKED);
        EXPECT_FALSE(check->isChecked());

        // The spin's arrows notify and never take the focus from the field.
        b.edit->SetFocus();
        // The only tool buttons in the dialog are the spin's two arrows.
        const auto arrows = w.findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        QTest::mouseClick(arrows[0], Qt::LeftButton);
        EXPECT_EQ(GetFocus(), b.edit.get());

        // Typing stops at the limit in characters, whatever their bytes or UTF-16 units.
        auto* edit = qobject_cast<QLineEdit*>(w.focusWidget());
        ASSERT_TRUE(edit);
        QTest::keyClicks(edit, "ab");
        for (const char* typed : {"\u00e9", "\U0001F600", "\u0924", "x"}) {
            // The event carries its text with key code 0, since these characters have no plain key
            // to click.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
            QApplication::sendEvent(edit, &key);
        }
        // The limit is 5 characters: a, b and the first three typed here reach it, and x is
        // dropped. The same text is 6 UTF-16 units and 11 UTF-8 bytes, so counting either of those
        // would have cut it sooner.
        EXPECT_EQ(b.edit->GetWindowText(), "ab\u00e9\U0001F600\u0924");
        EXPECT_EQ(edit->text(), QString::fromUtf8("ab\u00e9\U0001F600\u0924"));
    });
    // The selection made by program is missing, as it must be. The single click on the arrow
    // accounts for both spin entries.
    EXPECT_EQ(box.log, (std::vector<std::string>{"setup", "sel 2", "check 1", "check 0", "spin 0",
                                                 "spin 8"}));
}

TEST_F(QtDialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    TTestBox box(nullptr);
    EXPECT_EQ(Run(box,
                  [](TTestBox& b, QDialog& w) {
                      // Focus starts in the edit field and not on a button, so Return has to find
                      // the default button by itself.
                      b.edit->SetFocus();
                      QTest::keyClick(w.focusWidget(), Qt::Key_Return);
                  }),
              IDOK);
    EXPECT_EQ(box.log.back(), "ok");

    TTestBox other(nullptr);
    EXPECT_EQ(Run(other,
                  [](TTestBox& b, QDialog& w) {
                      b.list->SetFocus();
                      QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
                  }),
              IDCANCEL);
    TTestBox closed(nullptr);
    // Closing the window ends the dialog with the same result as Escape.
    EXPECT_EQ(Run(closed, [](TTestBox&, QDialog& w) { w.close(); }), IDCANCEL);
}

TEST_F(QtDialogTest, ControlsMadeAtRunTimeAndHiddenOnesFollowTheModel) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b, QDialog& w) {
        // isVisibleTo asks about the widget's own hidden state within the dialog, whether or not
        // the window is on the screen.
        EXPECT_FALSE(w.findChildren<QLineEdit*>()[1]->isVisibleTo(&w)); // the hidden slot
        auto extra = std::make_unique<TEdit>(&b, 40, "12", 10, 10, 30, 14, 3);
        // Set before Create, so that the widget is made with it.
        extra->Attr.Style |= ES_RIGHT;
        extra->Create();
        const qsizetype edits = w.findChildren<QLineEdit*>().size();
        // The new widget is the last child, so back() finds it.
        auto* e = w.findChildren<QLineEdit*>().back();
        EXPECT_EQ(e->text(), "12");
        EXPECT_TRUE(e->alignment() & Qt::AlignRight);
        extra->EnableWindow(false);
        EXPECT_FALSE(e->isEnabled());
        // Destroying the control must remove its widget at once; the count is taken right after,
        // with no events run between.
        extra.reset();
        EXPECT_EQ(w.findChildren<QLineEdit*>().size(), edits - 1);
        auto* ok = w.findChildren<QPushButton*>()[0];
        EXPECT_TRUE(ok->isDefault());
        // A label's mnemonic leads to the next control that takes the keyboard.
        auto* label = w.findChildren<QLabel*>().back();
        EXPECT_EQ(label->text(), "&Name:");
        // With the extra field gone, the last line edit is again the one that follows the label.
        EXPECT_EQ(label->buddy(), w.findChildren<QLineEdit*>().back());
    });
}

TEST_F(QtDialogTest, WhatAReaderSetsIsTheUsersAct) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b, QDialog& w) {
        // A voice tool's text, through the editable text interface; one past the control's
        // limit is kept to it.
        auto* name = w.findChildren<QLineEdit*>().back();
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(name);
        ASSERT_TRUE(field && field->editableTextInterface());
        // Start and end are both 0, so nothing is replaced and the text goes in at the front of an
        // empty field.
        field->editableTextInterface()->replaceText(0, 0, QStringLiteral("Spoken"));
        EXPECT_EQ(b.Control(31)->GetWindowText(), "Spoken");
        auto* limited = w.findChildren<QLineEdit*>()[0];
        QAccessible::queryAccessibleInterface(limited)->editableTextInterface()->replaceText(
            0, 0, QStringLiteral("abcdefgh"));
        // Eight characters are offered and the control's limit of 5 keeps "abcde", in the model
        // and the widget alike.
        EXPECT_EQ(b.edit->GetWindowText(), "abcde");
        EXPECT_EQ(limited->text(), "abcde");

        // A row chosen by the list's row selection or by the row's own toggle action.
        auto* list = w.findChild<QListWidget*>();
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        ASSERT_TRUE(rows && rows->tableInterface());
        rows->tableInterface()->selectRow(2);
        EXPECT_EQ(b.list->GetSelIndex(), 2);
        QAccessibleInterface* row = rows->child(1);
        ASSERT_TRUE(row && row->actionInterface());
        row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(b.list->GetSelIndex(), 1);
        // Events posted by the action run before the widget's selection is compared; the control's
        // own index is already right.
        QApplication::processEvents();
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
        // Toggled off, the row stays the list's choice.
        row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QApplication::processEvents();
        EXPECT_EQ(b.list->GetSelIndex(), 1);
        EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
    });
    // Toggling the chosen row off adds no entry, because the choice has not changed.
    EXPECT_EQ(box.log, (std::vector<std::string>{"setup", "edit Spoken", "sel 2", "sel 1"}));
}

TEST_F(QtDialogTest, APastedLineBreakOrTabBecomesASpace) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b, QDialog& w) {
        auto* name = w.findChildren<QLineEdit*>().back();
        // The carriage return and line feed together become one space, so these 8 characters end
        // as 7.
        name->insert(QStringLiteral("a\nb\tc\r\nd")); // what a paste inserts
        EXPECT_EQ(name->text(), "a b c d");
        EXPECT_EQ(b.Control(31)->GetWindowText(), "a b c d");
        // The range 0 to 7 covers the whole of "a b c d", so the new text replaces it entirely,
        // and the accessibility route must turn its line break into a space too.
        QAccessible::queryAccessibleInterface(name)->editableTextInterface()->replaceText(
            0, 7, QStringLiteral("Kit\nchen"));
        EXPECT_EQ(b.Control(31)->GetWindowText(), "Kit chen");
        EXPECT_EQ(name->text(), "Kit chen");
    });
}

TEST_F(QtDialogTest, TheKeyboardGoesTheDialogsWayAndRadioButtonsAreAnnouncedAsSuch) {
    TTestBox box(nullptr);
    Run(box, [](TTestBox& b, QDialog& w) {
        auto* one = w.findChildren<QRadioButton*>()[0];
        EXPECT_EQ(QAccessible::queryAccessibleInterface(one)->role(), QAccessible::RadioButton);
        b.check->SetFocus();
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        // Tab enters the radio group at its first button; Down then moves within the group and
        // checks the button it reaches, and the next Tab leaves the group rather than visiting the
        // other button.
        EXPECT_EQ(GetFocus(), b.Control(13));
        QTest::keyClick(w.focusWidget(), Qt::Key_Down);
        EXPECT_EQ(GetFocus(), b.Control(14));
        EXPECT_TRUE(w.findChildren<QRadioButton*>()[1]->isChecked());
        EXPECT_FALSE(one->isChecked());
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(GetFocus(), b.Control(20));
        QTest::keyClick(w.focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(GetFocus(), b.Control(14)); // the group's checked button
        // Cut off by a shorter dialog: hidden, and Tab passes it by.
        auto* last = w.findChildren<QLineEdit*>().back();
        const RECT r = b.GetWindowRect();
        // The width stays and the height drops to two thirds, which puts the last field below the
        // dialog's new bottom edge.
        b.MoveWindow(r.left, r.top, r.right - r.left, (r.bottom - r.top) * 2 / 3);
        EXPECT_FALSE(last->isVisibleTo(&w));
        b.Control(21)->SetFocus();
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(GetFocus(), b.list.get());
    });
}

} // namespace
