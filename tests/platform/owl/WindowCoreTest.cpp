// The rules of a window's life, run on the null backend, with the desktop's facts played by the
// test: what WM_SIZE says when, the normal rectangle, the limits, erasing, icons and titles.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pixels.h"
#include "platform/owl/NullPlatform.h"
#include "platform/owl/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using mirelo::owl::FrameMargins;
using mirelo::owl::IconImage;
using mirelo::owl::NullPlatform;
using mirelo::owl::NullWindowBackend;
using mirelo::owl::ShowState;
using mirelo::owl::WindowCore;

namespace {

// Logs WM_SIZE and WM_PAINT as "size <type> <w>x<h>" and "paint <erase>".
class TLogWindow : public TFrameWindow {
  public:
    TLogWindow() : TFrameWindow(nullptr, "log") {}
    std::vector<std::string> log;

  protected:
    bool Dispatch(const TMessage& m, LRESULT& result) override {
        if (m.message == WM_SIZE)
            log.push_back("size " + std::to_string(m.wParam) + " " +
                          std::to_string(LOWORD(m.lParam)) + "x" +
                          std::to_string(HIWORD(m.lParam)));
        if (m.message == WM_PAINT) log.push_back("paint " + std::to_string(m.wParam));
        return TFrameWindow::Dispatch(m, result);
    }
};

std::vector<IconImage> TestIcon() {
    return {{16, 16, std::vector<std::uint32_t>(256, 0xFF123456u)}};
}

class WindowCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto platform = std::make_unique<NullPlatform>();
        platform_ = platform.get();
        mirelo::owl::InstallPlatform(std::move(platform));
        mirelo::owl::SetProgramIcon(TestIcon);
    }
    void TearDown() override {
        window_.reset();
        mirelo::owl::SetProgramIcon(nullptr);
        mirelo::owl::InstallPlatform(nullptr);
    }

    // Null frame: 4 pixels, a 20-pixel caption, no menu; screens 1280 x 800.
    TLogWindow& Make(int x, int y, int w, int h) {
        window_ = std::make_unique<TLogWindow>();
        window_->Attr.X = x, window_->Attr.Y = y, window_->Attr.W = w, window_->Attr.H = h;
        window_->Create();
        return *window_;
    }
    WindowCore& Core() { return *window_->Core(); }
    NullWindowBackend& Backend() { return *platform_->lastPeer; }
    std::vector<std::string> TakeLog() { return std::exchange(window_->log, {}); }

    NullPlatform* platform_ = nullptr;
    std::unique_ptr<TLogWindow> window_;
};

RECT Attr(const TWindow& w) {
    return {w.Attr.X, w.Attr.Y, w.Attr.X + w.Attr.W, w.Attr.Y + w.Attr.H};
}

TEST_F(WindowCoreTest, SizeMessagesFollowTheWindowsLife) {
    TLogWindow& w = Make(100, 50, 308, 228);
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 300, 200}));
    EXPECT_TRUE(TakeLog().empty()) << "nothing is said before the window is shown";

    w.Show(SW_SHOWNORMAL);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 300x200"}));

    // A placement that changes the client says so before it returns; one that does not, not.
    w.MoveWindow(100, 50, 408, 228);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 400x200"}));
    w.MoveWindow(10, 20, 408, 228);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Backend().rect, (RECT{10, 20, 418, 248}));

    w.Show(SW_MINIMIZE);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 1 32x32"}));
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 32, 32}));

    // Moved while minimised: it stays minimised, and the restore takes it to the new place.
    w.MoveWindow(200, 150, 208, 128);
    EXPECT_TRUE(w.IsIconic());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(w.GetWindowRect(), (RECT{200, 150, 408, 278}));
    EXPECT_EQ(Attr(w), (RECT{200, 150, 408, 278}));
    w.Show(SW_RESTORE);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 200x100"}));
    EXPECT_EQ(Backend().rect, (RECT{200, 150, 408, 278}));

    // Maximised: the work area's size; the normal rectangle waits in Attr.
    w.Show(SW_SHOWMAXIMIZED);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 2 1280x780"}));
    EXPECT_EQ(Attr(w), (RECT{200, 150, 408, 278}));
    w.Show(SW_RESTORE);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 200x100"}));
}

TEST_F(WindowCoreTest, RestoreFromMinimisedReturnsToTheMaximisedWindow) {
    TLogWindow& w = Make(100, 50, 308, 232);
    w.Show(SW_SHOWMAXIMIZED);
    w.Show(SW_MINIMIZE);
    TakeLog();
    w.Show(SW_RESTORE);
    EXPECT_TRUE(w.IsZoomed());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 2 1280x780"}));
}

TEST_F(WindowCoreTest, APlaceSetWhileMinimisedIsTakenWhenTheUserRestores) {
    TLogWindow& w = Make(100, 50, 308, 228);
    w.Show(SW_SHOWMINIMIZED);
    w.MoveWindow(300, 200, 408, 328);
    TakeLog();
    Core().stateChanged(ShowState::Normal); // from the task bar
    EXPECT_EQ(Backend().rect, (RECT{300, 200, 708, 528}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 400x300"}));
}

TEST_F(WindowCoreTest, ASizeBeyondTheScreensIsLimitedBeforeAnySurfaceIsMade) {
    struct Case {
        int w, h;
        RECT attr;
    };
    for (const Case& c :
         {Case{100000, 90000, {10, 10, 1290, 810}}, Case{32767, 32767, {10, 10, 1290, 810}},
          Case{2000, 300, {10, 10, 1290, 310}}}) {
        TLogWindow& w = Make(10, 10, c.w, c.h);
        EXPECT_EQ(Attr(w), c.attr) << c.w << "x" << c.h;
        EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, c.attr.right - 10 - 8, c.attr.bottom - 10 - 28}));
        w.MoveWindow(0, 0, c.w, c.h);
        EXPECT_LE(w.ClientSurface().width(), 1280);
        EXPECT_LE(w.ClientSurface().height(), 800);
    }
}

TEST_F(WindowCoreTest, EverySizeChangeErasesTheSurface) {
    TLogWindow& w = Make(0, 0, 108, 128);
    w.Show(SW_SHOW);
    const std::uint32_t background = mirelo::gdi::toPixel(GetSysColor(COLOR_WINDOW));
    auto paintBlack = [&] {
        auto& s = w.ClientSurface();
        for (int y = 0; y < s.height(); ++y)
            std::fill_n(s.row(y), s.width(), 0u);
    };
    paintBlack();
    w.Show(SW_MINIMIZE);
    EXPECT_EQ(w.ClientSurface().row(0)[0], background);
    EXPECT_EQ(w.ClientSurface().row(31)[31], background);
    paintBlack();
    w.Show(SW_RESTORE);
    EXPECT_EQ(w.ClientSurface().row(99)[99], background);
    // And a paint with erase is on its way.
    EXPECT_TRUE(Backend().paintPending());
    TakeLog();
    Backend().runPendingPaint();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"paint 1"}));
}

TEST_F(WindowCoreTest, TheProgramIconIsShownExceptWhileTheWindowIsItsOwnIcon) {
    TLogWindow& w = Make(0, 0, 108, 128);
    EXPECT_EQ(Backend().iconsSet, 0);
    w.Show(SW_SHOW);
    ASSERT_EQ(Backend().icon.size(), 1u);
    EXPECT_EQ(Backend().icon[0].width, 16);

    w.Show(SW_MINIMIZE);
    // What the minimised window draws becomes the icon, after the message that drew it.
    Core().deliver(WM_TIMER, 2);
    ASSERT_EQ(Backend().icon.size(), 1u);
    EXPECT_EQ(Backend().icon[0].width, 32);
    EXPECT_EQ(Backend().icon[0].argb[0],
              0xFF000000u | mirelo::gdi::toPixel(GetSysColor(COLOR_WINDOW)));

    // The user restores it from the task bar: the program icon comes back.
    Core().stateChanged(ShowState::Normal);
    ASSERT_EQ(Backend().icon.size(), 1u);
    EXPECT_EQ(Backend().icon[0].width, 16);
}

TEST_F(WindowCoreTest, TitlesReachTheDesktopAsTheyAreEvenEmpty) {
    TLogWindow& w = Make(0, 0, 108, 128);
    w.SetWindowText("");
    EXPECT_EQ(Backend().title, "");
    w.SetWindowText("Clock - 1:07 PM");
    EXPECT_EQ(Backend().title, "Clock - 1:07 PM");
    EXPECT_EQ(Backend().iconName, "Clock - 1:07 PM");
}

// The clock sets its title at every paint: the desktop hears of it only when it changes.
TEST_F(WindowCoreTest, TheDesktopHearsOfATitleOnlyWhenItChanges) {
    TLogWindow& w = Make(0, 0, 108, 128);
    const int before = Backend().titlesSet;
    w.SetWindowText("Clock - 1:07 PM");
    w.SetWindowText("Clock - 1:07 PM");
    EXPECT_EQ(Backend().titlesSet, before + 1);
    w.SetWindowText("Clock - 1:08 PM");
    EXPECT_EQ(Backend().titlesSet, before + 2);
    EXPECT_EQ(w.GetWindowText(), "Clock - 1:08 PM");
}

TEST_F(WindowCoreTest, FactsFromTheDesktopUpdateTheNormalRectangle) {
    TLogWindow& w = Make(5000, 4000, 308, 232);
    w.Show(SW_SHOW);
    TakeLog();
    // The window manager put it on the screen, then the user sized it.
    Core().moved({900, 500});
    EXPECT_EQ(Attr(w), (RECT{900, 500, 1208, 732}));
    EXPECT_TRUE(TakeLog().empty());
    Core().resized({250, 150});
    EXPECT_EQ(Attr(w), (RECT{900, 500, 1158, 678}));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 250x150"}));
    // An echo of what the window already has is nothing new.
    Core().resized({250, 150});
    Core().moved({900, 500});
    EXPECT_TRUE(TakeLog().empty());

    // Maximised by the window manager: its size is the maximised one, Attr keeps the normal.
    Core().stateChanged(ShowState::Maximized);
    TakeLog();
    Core().resized({1280, 770});
    Core().moved({-4, -4});
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 2 1280x770"}));
    EXPECT_EQ(Attr(w), (RECT{900, 500, 1158, 678}));
}

TEST_F(WindowCoreTest, TheRealFrameBeforeTheFirstShowIsPartOfTheFirstSize) {
    platform_->estimateFrame = true; // a window manager that did not tell the frame in advance
    TLogWindow& w = Make(100, 100, 420, 360);
    Core().frameKnown(FrameMargins{6, 30, 6, 6, true});
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 408, 324}));
    EXPECT_EQ(w.GetSystemMetrics(SM_CXFRAME), 6);
    EXPECT_EQ(w.GetSystemMetrics(SM_CYCAPTION), 24);
    EXPECT_TRUE(TakeLog().empty());
    w.Show(SW_SHOW);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 408x324"}));
    EXPECT_EQ(Attr(w), (RECT{100, 100, 520, 460}));
}

TEST_F(WindowCoreTest, TheFrameOfAMaximisedWindowIsNotTheNormalOne) {
    TLogWindow& w = Make(100, 100, 308, 228);
    w.Show(SW_SHOW);
    Core().frameKnown(FrameMargins{0, 20, 0, 0, true}); // the borders go before the state says
    Core().stateChanged(ShowState::Maximized);
    Core().frameKnown(FrameMargins{0, 20, 0, 0, true});
    EXPECT_EQ(w.GetSystemMetrics(SM_CXFRAME), 4);
    TakeLog();
    Core().stateChanged(ShowState::Normal);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"size 0 300x200"}));
    EXPECT_EQ(Backend().rect, (RECT{100, 100, 408, 328}));
}

TEST_F(WindowCoreTest, PaintRequestsMerge) {
    TLogWindow& w = Make(0, 0, 108, 128);
    w.Show(SW_SHOW);
    Backend().runPendingPaint();
    TakeLog();
    Backend().paintScheduled = false;
    w.Invalidate(false);
    w.Invalidate(true);
    w.Invalidate(false);
    EXPECT_TRUE(Backend().paintScheduled);
    Backend().runPendingPaint();
    Backend().runPendingPaint();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"paint 1"}));
}

TEST_F(WindowCoreTest, ANewNativeWindowIsGivenTheWholeSurfaceWithoutAPaint) {
    TLogWindow& w = Make(0, 0, 108, 128);
    w.Show(SW_SHOW);
    Backend().presented.clear();
    Core().targetChanged(); // before the first exposure: the first paint shows it all
    EXPECT_TRUE(Backend().presented.empty());
    Core().exposed();
    Backend().runPendingPaint();
    TakeLog();
    Backend().presented.clear();

    Core().targetChanged();
    EXPECT_EQ(Backend().presented, (std::vector<RECT>{w.GetClientRect()}));
    EXPECT_FALSE(Core().paintPending());
    EXPECT_TRUE(TakeLog().empty());
}

// Pieces of damage close together go out as one box: each box shown is a request.
TEST_F(WindowCoreTest, CloseDamageIsShownAsOneBox) {
    TLogWindow& w = Make(0, 0, 108, 128);
    w.Show(SW_SHOW);
    Core().exposed();
    Backend().runPendingPaint();
    Backend().presented.clear();
    Core().surface().addDamage({10, 10, 12, 12});
    Core().surface().addDamage({14, 10, 16, 12});
    Core().presentDamage();
    EXPECT_EQ(Backend().presented, (std::vector<RECT>{{10, 10, 16, 12}}));
}

} // namespace
