// ChooseColor on the null platform: what the dialog starts at, what comes back, and the custom
// colours copied in and out whatever the user answers.
#include "platform/owl/ColorDialog.h"
#include "platform/owl/MessageBox.h"

#include <gtest/gtest.h>

#include <array>

using mirelo::owl::ColorDialogRequest;
using mirelo::owl::QueueColorDialogAnswer;
using mirelo::owl::ShownColorDialogs;

namespace {

class ColorDialogTest : public ::testing::Test {
  protected:
    // Queued answers and the record of shown dialogs outlive a test, so they are cleared for the
    // next one.
    void TearDown() override { mirelo::owl::ClearColorDialogs(); }
    // The fourteen colours not named here are zero, which is black.
    std::array<COLORREF, 16> custom{RGB(1, 1, 1), RGB(16, 16, 16)};
};

TEST_F(ColorDialogTest, StartsAtTheGivenColourOnlyWithRgbInit) {
    struct Case {
        DWORD flags;
        COLORREF expected;
    };
    for (const Case c : {Case{CC_RGBINIT, RGB(10, 20, 30)}, Case{0, RGB(0, 0, 0)}}) {
        // The record would otherwise hold the first round's dialog too, and the count of one below
        // would fail in the second.
        mirelo::owl::ClearColorDialogs();
        CHOOSECOLOR cc;
        cc.rgbResult = RGB(10, 20, 30);
        cc.lpCustColors = custom.data();
        cc.Flags = c.flags;
        // No answer is queued, which the dialog takes as a cancel.
        EXPECT_FALSE(ChooseColor(&cc));
        ASSERT_EQ(ShownColorDialogs().size(), 1u);
        EXPECT_EQ(ShownColorDialogs()[0].initial, c.expected);
        EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30)) << "a cancel leaves the colour alone";
    }
}

TEST_F(ColorDialogTest, CustomColoursComeBackOnConfirmAndOnCancel) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        // Reset in each round, so that the second cannot pass on the colour the first one left.
        custom[5] = 0;
        // The answer runs inside Execute and plays the user. It changes a custom colour before it
        // decides, and an empty result means cancel, so one function covers both outcomes.
        QueueColorDialogAnswer([confirm](ColorDialogRequest& r) -> std::optional<COLORREF> {
            EXPECT_EQ(r.custom[1], RGB(16, 16, 16));
            r.custom[5] = RGB(200, 100, 50);
            if (!confirm) return std::nullopt;
            return RGB(255, 0, 0);
        });
        TChooseColorDialog::TData data;
        data.Flags = CC_RGBINIT;
        data.Color = RGB(1, 2, 3);
        data.CustColors = custom.data();
        EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), confirm ? IDOK : IDCANCEL);
        // The chosen colour is taken over only on confirm, unlike the custom colours checked next.
        EXPECT_EQ(data.Color, confirm ? RGB(255, 0, 0) : RGB(1, 2, 3));
        EXPECT_EQ(custom[5], RGB(200, 100, 50));
        EXPECT_EQ(custom[0], RGB(1, 1, 1));
    }
}

} // namespace
