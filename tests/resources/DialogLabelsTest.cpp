// The program's dialogs on real Qt widgets, in the faces the desktop's sans may be: every label
// is whole in its cell, however much wider or taller the face draws than the template's.
#include "platform/owl/Controls.h"
#include "platform/owl/Dialog.h"
#include "platform/owl/NullPlatform.h"
#include "platform/owl/qt/QtDialog.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using mirelo::owl::DialogResource;

// Gives each test a null platform, the program's dialog resources and a factory that backs every
// TDialog with a QtDialog, so that sizes come from real widgets and fonts. The factory's lambda
// holds this fixture's address, so TearDown must remove it before the fixture is gone.
class DialogLabels : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Must come before the QApplication, which chooses its platform plugin when constructed;
        // the offscreen one needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static because QApplication keeps a reference to argc and uses argv for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "dialog_labels_test";
        static char* argv[] = {name, nullptr};
        static auto* app = new QApplication(argc, argv); // left for the process's end
        (void)app;
    }
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        RegisterProgramResources();
        mirelo::owl::SetDialogBackendFactory([this](TDialog& d) {
            return std::make_unique<mirelo::owl::QtDialog>(d, depth_, mirelo::owl::FrameMargins{});
        });
    }
    void TearDown() override {
        mirelo::owl::SetDialogBackendFactory(nullptr);
        mirelo::owl::InstallPlatform(nullptr);
    }
    int depth_ = 0;
};

// What does not fit in the open dialog: one line a label, empty when every one is whole.
std::string Clipped(QDialog& w) {
    std::string out;
    // Hidden widgets and empty texts are passed over. Visibility is asked relative to the dialog,
    // so it does not depend on the dialog itself being on screen.
    auto check = [&](QWidget* widget, const QString& text, QSize need) {
        if (!widget->isVisibleTo(&w) || text.isEmpty()) return;
        if (need.width() > widget->width() || need.height() > widget->height())
            out += text.toStdString() + ": needs " + std::to_string(need.width()) + "x" +
                   std::to_string(need.height()) + ", has " + std::to_string(widget->width()) +
                   "x" + std::to_string(widget->height()) + "\n";
    };
    for (QLabel* l : w.findChildren<QLabel*>())
        check(l, l->text(), l->sizeHint());
    for (QCheckBox* b : w.findChildren<QCheckBox*>())
        check(b, b->text(), b->sizeHint());
    for (QRadioButton* b : w.findChildren<QRadioButton*>())
        check(b, b->text(), b->sizeHint());
    // A push button's size hint can include room the style adds beyond the text, so the need is
    // counted from the text itself: 40 pixels of text with a margin of 4 need 48.
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin);
        const QFontMetrics m(b->font());
        check(b, b->text(), {m.horizontalAdvance(b->text()) + 2 * margin, m.height()});
    }
    // Only the title is measured, as the box's own hint is not about the title alone.
    for (QGroupBox* g : w.findChildren<QGroupBox*>()) {
        const QFontMetrics m(g->font());
        check(g, g->title(), {m.horizontalAdvance(g->title()), m.height()});
    }
    return out;
}

TEST_F(DialogLabels, EveryLabelIsWholeInDejaVuSansAndNotoSans) {
    struct Template {
        const char* name;
        LPCSTR resource;
    } templates[] = {
        {"Sound Settings", MAKEINTRESOURCE(500)},
        {"Customize Box", MAKEINTRESOURCE(400)},
        {"FONTDLG", "FONTDLG"},
        {"ABOUT", "ABOUT"},
    };
    // Each pass registers its copy under a new id, 9001 to 9008 for two faces and four templates,
    // so the dialog opened is the copy with the changed face and not the original.
    int id = 9000;
    for (const char* face : {"DejaVu Sans", "Noto Sans"})
        for (const Template& t : templates) {
            SCOPED_TRACE(std::string(t.name) + " in " + face);
            const DialogResource* original = mirelo::owl::FindDialogResource(t.resource);
            ASSERT_TRUE(original);
            // Copied before registering, which may move the registry's entries and leave the
            // pointer dangling.
            DialogResource copy = *original;
            copy.id = ++id;
            copy.name = nullptr;
            copy.faceName = face;
            mirelo::owl::RegisterDialogResources({copy});
            TDialog dialog(nullptr, MAKEINTRESOURCE(id));
            // Execute blocks until the dialog ends, so the check is queued first and runs from the
            // dialog's event loop. Capturing by reference works because dialog and the loop
            // variables outlive that call.
            QTimer::singleShot(0, [&] {
                auto* w = qobject_cast<QDialog*>(mirelo::owl::QtDialog::WidgetOf(dialog));
                if (w) {
                    // EXPECT and not ASSERT: an ASSERT would return from the lambda before
                    // EndDialog, and Execute would go on waiting.
                    EXPECT_EQ(Clipped(*w), "");
                } else {
                    ADD_FAILURE() << "no dialog";
                }
                dialog.EndDialog(IDCANCEL);
            });
            dialog.Execute();
        }
}

// A text given for a slot (the day-half field's designators) is fitted as a label is.
TEST_F(DialogLabels, ASlotHoldsTheTextGivenForIt) {
    // A copy: registering moves the registry's own.
    const DialogResource* found = mirelo::owl::FindDialogResource(MAKEINTRESOURCE(500));
    ASSERT_TRUE(found);
    const DialogResource original = *found;
    // Starts apart from the ids of the other test; two faces and five texts take 9101 to 9110.
    int id = 9100;
    for (const char* face : {"DejaVu Sans", "Noto Sans"})
        for (const char* text : {"\u092a\u0942\u0930\u094d\u0935\u093e\u0939\u094d\u0928", // पूर्वाह्न
                                 "\u0635\u0628\u0627\u062d\u064b\u0627", // صباحًا
                                 "\u5348\u524d", "hengiheng", "AM"}) {
            SCOPED_TRACE(std::string(text) + " in " + face);
            DialogResource copy = original;
            copy.id = ++id;
            copy.faceName = face;
            mirelo::owl::RegisterDialogResources({copy});
            TDialog dialog(nullptr, MAKEINTRESOURCE(id));
            // Given before the dialog opens. The check later looks only at the size the control
            // came out with, not at the text it shows.
            dialog.FitText(5504, text);
            QTimer::singleShot(0, [&] {
                auto* w = qobject_cast<QDialog*>(mirelo::owl::QtDialog::WidgetOf(dialog));
                if (!w) {
                    ADD_FAILURE() << "no dialog";
                    // This early way out has to end the dialog as well, or Execute would not
                    // return.
                    dialog.EndDialog(IDCANCEL);
                    return;
                }
                const QFontMetrics m(w->font());
                const RECT r = dialog.Control(5504)->GetWindowRect();
                // The slot must leave 4 pixels beyond the text across and 2 down, so a text of 50
                // x 14 needs at least 54 x 16. It may be larger, as a short text such as AM need
                // not fill it.
                EXPECT_GE(r.right - r.left, m.horizontalAdvance(QString::fromUtf8(text)) + 4);
                EXPECT_GE(r.bottom - r.top, m.height() + 2);
                dialog.EndDialog(IDCANCEL);
            });
            dialog.Execute();
        }
}

} // namespace
