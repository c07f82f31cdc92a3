// A platform with no display, for tests and headless runs. Its windows only record what the core
// asked of them; a test plays the desktop by calling the core's facts (moved, resized,
// stateChanged, exposed, frameKnown). Timers do not fire by themselves: tests send WM_TIMER.
#pragma once

#include "Platform.h"
#include "WindowCore.h"

#include <map>
#include <string>
#include <vector>

namespace mirelo::owl {

struct NullMetrics {
    int cxFrame = 4;
    int cyFrame = 4;
    int cyCaption = 20;
    int cyMenu = 20;
    int cxScreen = 1280;
    int cyScreen = 800;
};

class NullWindowBackend : public WindowBackend {
  public:
    NullWindowBackend(WindowCore& core, const NullMetrics& metrics, bool estimateFrame = false);

    FrameMargins initialFrame() const override;
    void setTitle(const std::string& text) override { title = text, iconName = text, ++titlesSet; }
    void setIcon(std::span<const IconImage> images) override;
    void setGeometry(const RECT& outer, SIZE) override { rect = outer, ++geometryRequests; }
    void setState(ShowState s, bool v) override { state = s, visible = v; }
    void setTopmost(bool on) override { topmost = on; }
    int setMenuBar(const MenuItem* bar) override;
    UINT trackPopup(const MenuItem& popup, POINT screen) override;
    void post(std::function<void()> task) override { posted.push_back(std::move(task)); }
    void destroy() override;
    void resizeSurface(gdi::Surface& surface, int width, int height, bool) override {
        surface.resize(width, height);
    }
    void present(gdi::Surface& surface, const std::vector<RECT>& boxes) override;
    void schedulePaint() override { paintScheduled = true; }
    bool setTimer(UINT id, UINT ms) override { return timersAt.erase(id), timers[id] = ms, true; }
    bool setTimerAt(UINT id, long long second) override {
        return timers.erase(id), timersAt[id] = second, true;
    }
    bool killTimer(UINT id) override { return timersAt.erase(id) + timers.erase(id) > 0; }
    void setCapture(bool on) override { captured = on; }
    void clipCursor(const RECT* r) override;

    // Runs the WM_PAINT that invalidation asked for, as a message loop would.
    bool paintPending() const { return core.paintPending(); }
    void runPendingPaint();
    // Runs what was posted, oldest first.
    void runPosted();

    WindowCore& core;
    NullMetrics metrics;
    bool estimateFrame = false;
    std::string title, iconName;
    int titlesSet = 0;
    std::vector<IconImage> icon; // the last icon set
    int iconsSet = 0;
    RECT rect{}; // the last placement asked for
    int geometryRequests = 0;
    ShowState state = ShowState::Normal;
    bool visible = false, topmost = false, destroyed = false;
    bool menuBar = false, captured = false;
    const MenuItem* menuBarItems = nullptr;
    struct Popup {
        std::vector<std::string> items; // the item texts, separators empty
        POINT at;
    };
    std::vector<Popup> popups; // every pop-up shown, oldest first
    UINT popupChoice = 0;      // what the user chooses in the next pop-up
    std::vector<std::function<void()>> posted;
    bool paintScheduled = false;
    bool cursorClipped = false;
    RECT cursorClip{};
    std::map<UINT, UINT> timers;
    std::map<UINT, long long> timersAt; // the wall-clock second each one-shot timer is due
    std::vector<RECT> presented;        // damaged rectangles shown, oldest first
};

class NullPlatform : public Platform {
  public:
    explicit NullPlatform(NullMetrics metrics = {}) : metrics_(metrics) {}

    std::unique_ptr<WindowBackend> createWindow(WindowCore& core) override;
    int run() override; // returns at once with the code given to quit, or 0
    void quit(int code) override { quitCode = code, quitCalled = true; }
    int systemMetric(int index) const override;
    RECT defaultWindowRect() const override { return {40, 30, 40 + 400, 30 + 300}; }
    RECT screenArea() const override { return {0, 0, metrics_.cxScreen, metrics_.cyScreen}; }
    RECT workArea() const override { return screenArea(); }
    void watchSession(TWindow& mainWindow) override { watched = &mainWindow; }

    NullWindowBackend* lastPeer = nullptr;
    bool estimateFrame = false; // windows start with their frame as an estimate
    TWindow* watched = nullptr;
    int quitCode = 0;
    bool quitCalled = false;

  private:
    NullMetrics metrics_;
};

} // namespace mirelo::owl
