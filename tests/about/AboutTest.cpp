// The About box on the null platform: its template, OK and Escape, and the picture control
// painting the program's picture unscaled from its top left.
#include "about/About.h"
#include "platform/owl/NullPlatform.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A desktop that runs one script as the user.
class ScriptedBackend : public mirelo::owl::DialogBackend {
  public:
    // Keeps a reference to the fixture's script, not a copy, so the fixture must outlive the
    // backend.
    ScriptedBackend(TDialog& d, std::function<void(TDialog&)>& script)
        : dialog_(d), script_(script) {}
    mirelo::owl::FrameMargins frame() const override { return {4, 24, 4, 4, false}; }
    void addControl(TControl&) override {}
    void removeControl(TControl&) override {}
    void controlChanged(TControl&, mirelo::owl::ControlChange) override {}
    void setFocus(TControl&) override {}
    void setGeometry(const RECT&, bool) override {}
    // Stands in for the modal loop: it returns as soon as the script does, so a script that clicks
    // nothing, as in the template test, cannot hang. An empty script is skipped, since calling an
    // empty std::function throws.
    void runModal() override {
        if (script_) script_(dialog_);
    }
    void endModal() override {}

  private:
    TDialog& dialog_;
    std::function<void(TDialog&)>& script_;
};

class AboutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mirelo::owl::InstallPlatform(std::make_unique<mirelo::owl::NullPlatform>());
        RegisterProgramResources();
        mirelo::owl::SetDialogBackendFactory(
            [this](TDialog& d) { return std::make_unique<ScriptedBackend>(d, script_); });
    }
    void TearDown() override {
        // The factory's lambda holds this fixture's address, so it must not stay installed once
        // the fixture is gone.
        mirelo::owl::SetDialogBackendFactory(nullptr);
        mirelo::owl::InstallPlatform(nullptr);
    }
    int Run(TAbout& about, std::function<void(TAbout&)> script) {
        // The backend knows only a TDialog; the wrapper ignores it and hands the script the TAbout
        // itself. It captures by reference, so it may be called only until Run returns.
        script_ = [&](TDialog&) { script(about); };
        return about.Execute();
    }
    std::function<void(TDialog&)> script_;
};

// The picture's pixels where the control shows them.
void ExpectPictureAtTopLeft(TBitmapCtrl& control, int width, int height) {
    const TDib* dib = control.Picture();
    // A failed ASSERT leaves only this function; the calling script goes on with its next
    // statement.
    ASSERT_NE(dib, nullptr);
    const mirelo::gdi::Surface& s = control.Render();
    ASSERT_EQ(s.width(), width);
    ASSERT_EQ(s.height(), height);
    int checked = 0;
    // Compares only the area that control and picture share: for the 97 x 111 picture a 50 x 60
    // control gives 3000 pixels, a 150 x 160 one 10767. Equal coordinates on both sides are what
    // would expose scaling or an offset.
    for (int y = 0; y < std::min(height, dib->Height()); ++y)
        for (int x = 0; x < std::min(width, dib->Width()); ++x, ++checked)
            if (s.row(y)[x] != dib->Image().pixelRgb(x, y)) {
                // One report is enough: without the return a shifted picture would add a failure
                // for nearly every pixel.
                ADD_FAILURE() << "pixel " << x << ", " << y;
                return;
            }
    // With an empty shared area the loops would compare nothing and pass.
    EXPECT_GT(checked, 0);
}

TEST_F(AboutTest, TheTemplateAndItsPicture) {
    TAbout about(nullptr);
    Run(about, [](TAbout& a) {
        EXPECT_EQ(a.GetWindowText(), "About Vantaro");
        ASSERT_NE(a.Control(701), nullptr);
        EXPECT_EQ(a.Control(701), &a.PictureControl());
        const TDib* dib = a.PictureControl().Picture();
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->Width(), 97);
        EXPECT_EQ(dib->Height(), 111);
        EXPECT_EQ(dib->Image().bitCount(), 8);
        ASSERT_NE(a.Control(604), nullptr);
        EXPECT_EQ(a.Control(604)->GetWindowText(), "OK");
    });
}

TEST_F(AboutTest, ASmallerControlClipsThePictureAtItsEdgesAndALargerOneDoesNotScaleIt) {
    TAbout about(nullptr);
    Run(about, [](TAbout& a) {
        TBitmapCtrl& picture = a.PictureControl();
        const RECT r = picture.Place();
        // The template's own size, then smaller and larger than the picture's 97 x 111.
        ExpectPictureAtTopLeft(picture, r.right - r.left, r.bottom - r.top);
        // In turn: cut at the right and bottom, cut at the bottom only, and larger both ways.
        for (const SIZE size : {SIZE{50, 60}, SIZE{97, 40}, SIZE{150, 160}}) {
            SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
            picture.MoveWindow(r.left, r.top, size.cx, size.cy);
            ExpectPictureAtTopLeft(picture, size.cx, size.cy);
        }
    });
}

TEST_F(AboutTest, WithoutItsPictureTheBoxStillOpensAndCloses) {
    // Done before the box is built, so that it finds no picture from the start.
    mirelo::gdi::SetResourceMaker(nullptr);
    mirelo::gdi::ClearResources();
    TAbout about(nullptr);
    EXPECT_EQ(Run(about,
                  [](TAbout& a) {
                      EXPECT_EQ(a.PictureControl().Picture(), nullptr);
                      // The result is not looked at: drawing without a picture only has to return.
                      a.PictureControl().Render();
                      a.Control(604)->userClicked();
                  }),
              IDOK);
    RegisterProgramResources();
}

TEST_F(AboutTest, OkAndEnterEndWithOkEscapeWithCancel) {
    struct Case {
        const char* name;
        std::function<void(TAbout&)> act;
        int result;
    };
    const Case cases[] = {
        {"OK", [](TAbout& a) { a.Control(604)->userClicked(); }, IDOK},
        {"Enter", [](TAbout& a) { a.enterPressed(); }, IDOK},
        {"Escape", [](TAbout& a) { a.cancelRequested(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        // A new box for each case, so no result carries over from the one before.
        TAbout about(nullptr);
        EXPECT_EQ(Run(about, c.act), c.result) << c.name;
    }
}

} // namespace
