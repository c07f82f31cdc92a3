// ChooseFont on the null platform: our own dialog from the program's "FONTDLG" template, opened
// on a record's face and style, returning face, weight and italic and nothing else.
#include "platform/owl/FontDialog.h"
#include "platform/gdi/FontMatch.h"
#include "platform/kernel/Ascii.h"
#include "platform/kernel/Utf8.h"
#include "platform/owl/NullPlatform.h"
#include "resources/VisualDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr DWORD Flags =
    CF_SCREENFONTS | CF_ENABLETEMPLATE | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_TTONLY;
// The flags add up as 0x1 + 0x10 + 0x40 + 0x400 + 0x40000.
static_assert(Flags == 0x40451);

// Zeroes the record first, so that whole records can be compared byte by byte, with the unused end
// of the face name included. Height, width, quality and pitch get values other than zero, so a
// dialog that reset them would be noticed.
LOGFONT Font(const char* face, int weight, int italic) {
    LOGFONT lf{};
    lf.lfHeight = 26;
    lf.lfWidth = 10;
    lf.lfWeight = std::int16_t(weight);
    lf.lfItalic = std::uint8_t(italic);
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x12;
    mirelo::kernel::CopyText(lf.lfFaceName, sizeof lf.lfFaceName, face);
    return lf;
}

// Row of the first entry equal to text whatever its case, or LB_ERR when there is none.
int IndexOf(const TListBox& list, const std::string& text) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (mirelo::kernel::EqualsIgnoringCase(list.String(i), text)) return i;
    return LB_ERR;
}

std::string Selected(const TListBox& list) {
    return list.String(list.GetSelIndex());
}

// Sends what a click on the button sends: the control's id in the low word and BN_CLICKED in the
// high word.
void Press(TDialog& d, int id) {
    d.SendMessage(WM_COMMAND, WPARAM(MAKELPARAM(id, int(BN_CLICKED))), 0);
}

class FontDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        mirelo::resources::RegisterVisualDialogs();
    }
    void TearDown() override {
        // The queue of scripts outlives a test, so one that no dialog took would otherwise run in
        // a later test's dialog.
        mirelo::owl::ClearDialogScripts();
        mirelo::owl::InstallPlatform(nullptr);
    }
    // Runs ChooseFont on lf with the script as the dialog's user.
    BOOL Run(LOGFONT& lf, std::function<void(TChooseFontDialog&)> script,
             const char* templateName = "FontDlg") {
        // Tells whether a dialog took the script. The queued lambda refers to locals of this call,
        // so if ChooseFont opens nothing it has to be cleared before Run returns.
        bool ran = false;
        mirelo::owl::QueueDialogScript([&](TDialog& d) {
            ran = true;
            // Scripts receive a plain TDialog. The ASSERT leaves only this lambda when the type is
            // wrong; Run itself goes on and returns ChooseFont's result.
            auto* font = dynamic_cast<TChooseFontDialog*>(&d);
            ASSERT_NE(font, nullptr);
            script(*font);
        });
        CHOOSEFONT cf;
        cf.lpLogFont = &lf;
        cf.Flags = Flags;
        cf.lpTemplateName = templateName;
        const BOOL result = ChooseFont(&cf);
        if (!ran) mirelo::owl::ClearDialogScripts();
        return result;
    }
};

// Faces are found without regard to case and listed under their installed spelling. The style is
// the nearest one the face has: weight 900 opens on "Bold", and any italic value other than zero,
// such as 255, counts as italic. The Liberation fonts must be installed.
TEST_F(FontDialogTest, OpensOnTheRecordsFaceAndStyle) {
    struct Case {
        const char* face;
        int weight, italic;
        const char* listedFace;
        const char* style;
    };
    for (const Case c : {
             Case{"Liberation Sans", 700, 1, "Liberation Sans", "Bold Italic"},
             Case{"liberation serif", 400, 0, "Liberation Serif", "Regular"},
             Case{"Liberation Mono", 400, 255, "Liberation Mono", "Italic"},
             Case{"Liberation Serif", 900, 0, "Liberation Serif", "Bold"},
         }) {
        SCOPED_TRACE(c.face);
        LOGFONT lf = Font(c.face, c.weight, c.italic);
        const LOGFONT before = lf;
        EXPECT_FALSE(Run(lf, [&](TChooseFontDialog& d) {
            EXPECT_EQ(Selected(d.Faces()), c.listedFace);
            EXPECT_EQ(Selected(d.Styles()), c.style);
            Press(d, IDCANCEL);
        }));
        // Compares the whole record, so a normalised italic of 1 in place of 255, or a respelled
        // face name, would fail here.
        EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0) << "Cancel changes nothing";
    }
}

TEST_F(FontDialogTest, ANameNoFaceHasOpensOnItsSubstituteAndOkKeepsTheName) {
    for (const char* face : {"Times New Roman", "No Such Face At All"}) {
        SCOPED_TRACE(face);
        LOGFONT lf = Font(face, 700, 0);
        const LOGFONT before = lf;
        // The same matcher that picks fonts for drawing gives the expected substitute, so the test
        // holds whatever fonts the machine has in its place.
        const auto drawn = mirelo::gdi::MatchFonts(lf);
        ASSERT_FALSE(drawn.empty());
        EXPECT_TRUE(Run(lf, [&](TChooseFontDialog& d) {
            // If a face of this name were installed there would be no substitution to test.
            EXPECT_EQ(IndexOf(d.Faces(), face), LB_ERR) << "a face of that name is installed";
            EXPECT_EQ(Selected(d.Faces()), drawn.front().family);
            EXPECT_EQ(Selected(d.Styles()), "Bold");
            Press(d, IDOK);
        }));
        // Pressing OK without choosing a face must return the name asked for, not that of the
        // substitute shown in the list.
        EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
    }
}

TEST_F(FontDialogTest, TheChosenFaceAndStyleComeBackAndNothingElseChanges) {
    LOGFONT lf = Font("Liberation Serif", 700, 0);
    EXPECT_TRUE(Run(lf, [](TChooseFontDialog& d) {
        // Acts as the user's own choice in the list; the check of the styles below needs the
        // dialog to have reacted to it already.
        d.Faces().userSelected(IndexOf(d.Faces(), "Liberation Mono"));
        // A new face keeps the style nearest to the one chosen.
        EXPECT_EQ(Selected(d.Styles()), "Bold");
        d.Styles().userSelected(IndexOf(d.Styles(), "Italic"));
        Press(d, IDOK);
    }));
    // "Italic" is weight 400 with italic 1, so the 700 from before must go. The bytes can match
    // because the shorter name's terminating null, at index 15, falls on the last letter of
    // "Liberation Serif".
    LOGFONT expected = Font("Liberation Mono", 400, 1);
    EXPECT_EQ(std::memcmp(&lf, &expected, sizeof lf), 0)
        << lf.lfFaceName << " " << lf.lfWeight << " " << int(lf.lfItalic) << " " << lf.lfHeight;
}

TEST_F(FontDialogTest, OnlyFaceAndStyleAreShownTheRestIsPresentAndHidden) {
    LOGFONT lf = Font("Liberation Serif", 400, 0);
    Run(lf, [](TChooseFontDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Select a Font");
        for (int id : {1088, 1136, 1089, 1137, 1, 2, 1073, 1092}) {
            // Stops the script at a missing control, as the next line would go through a null
            // pointer.
            ASSERT_NE(d.Control(id), nullptr) << id;
            EXPECT_TRUE(d.Control(id)->IsVisible()) << id;
        }
        for (int id : {1138, 1072, 1040, 1041, 1091, 1139, 1026, 1038, 1093}) {
            ASSERT_NE(d.Control(id), nullptr) << id;
            EXPECT_FALSE(d.Control(id)->IsVisible()) << id;
        }
        EXPECT_EQ(d.Control(1088)->GetWindowText(), "&Font:");
        EXPECT_EQ(d.Control(1089)->GetWindowText(), "Font St&yle:");
        // The accessible name is the label without its mnemonic mark and colon: "&Font:" becomes
        // "Font".
        EXPECT_EQ(d.Faces().AccessibleName(), "Font");
        EXPECT_EQ(d.Styles().AccessibleName(), "Font Style");
        EXPECT_EQ(d.Sample().GetWindowText(), "AaBbYyZz");
        EXPECT_EQ(d.Faces().GetCount(), int(d.Families().size()));
    });
}

TEST_F(FontDialogTest, TheSampleShowsTheChosenStyle) {
    LOGFONT lf = Font("Liberation Serif", 400, 0);
    Run(lf, [](TChooseFontDialog& d) {
        // Copies the rendered sample out, so that the picture from before a change of style can
        // still be compared with the one after it.
        auto pixels = [&] {
            const auto& s = d.Sample().Render();
            std::vector<std::uint32_t> all;
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x)
                    all.push_back(s.row(y)[x]);
            return all;
        };
        const auto regular = pixels();
        ASSERT_FALSE(regular.empty());
        // If the pixels equal to the first one made up the whole count, the sample would be one
        // flat colour with no text in it.
        EXPECT_NE(std::count(regular.begin(), regular.end(), regular.front()),
                  std::ptrdiff_t(regular.size()))
            << "the sample draws its text";
        d.Styles().userSelected(IndexOf(d.Styles(), "Bold"));
        EXPECT_NE(pixels(), regular);
    });
}

// The script is never taken here, so Run drops it from the queue; opened stays false only if no
// dialog ran.
TEST_F(FontDialogTest, WithoutItsTemplateNoDialogOpens) {
    LOGFONT lf = Font("Liberation Serif", 400, 0);
    bool opened = false;
    EXPECT_FALSE(Run(
        lf, [&](TChooseFontDialog&) { opened = true; }, "NoSuchTemplate"));
    EXPECT_FALSE(opened);
}

} // namespace
