// A platform with no display: windows live in memory, with fixed frame metrics, so the
// system's window logic runs in tests and headless tools. Timers do not fire by themselves;
// tests send WM_TIMER. Everything a window asked of its peer is recorded for inspection.
#pragma once

#include "Platform.h"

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

class NullWindowPeer : public WindowPeer {
  public:
    NullWindowPeer(TWindow& window, const NullMetrics& metrics);

    void setTitle(const std::string& text) override { title = text; }
    RECT windowRect() const override { return rect; }
    void moveWindow(int x, int y, int width, int height) override;
    void show(int showCmd) override;
    bool isIconic() const override { return iconic; }
    bool isZoomed() const override { return zoomed; }
    bool isVisible() const override { return visible; }
    void setTopmost(bool on) override { topmost = on; }
    void setMenuBar(bool present) override;
    void destroy() override { destroyed = true, visible = false; }
    gdi::Surface& clientSurface() override { return surface; }
    void invalidate(const RECT* rect, bool erase) override;
    void present() override { surface.clearDamage(); }
    bool setTimer(UINT id, UINT ms) override { return timers[id] = ms, true; }
    bool killTimer(UINT id) override { return timers.erase(id) > 0; }
    void setCapture(bool on) override { captured = on; }
    void clipCursor(const RECT* r) override;
    POINT clientOrigin() const override;
    int systemMetric(int index) const override;

    // Runs the WM_PAINT that invalidation asked for, as a message loop would.
    SIZE clientSizeForRect() const;
    bool paintPending() const { return pendingPaint; }
    void runPendingPaint();

    TWindow& window;
    NullMetrics metrics;
    std::string title;
    RECT rect{};
    RECT normalRect{};
    bool iconic = false, zoomed = false, visible = false, topmost = false, destroyed = false;
    bool menuBar = false, captured = false;
    bool pendingPaint = false, pendingErase = false;
    bool cursorClipped = false;
    bool sizeDelivered = false;
    RECT cursorClip{};
    std::map<UINT, UINT> timers;
    std::vector<int> showCommands;
    gdi::Surface surface;

  private:
    void resizeClient(UINT sizeType);
    SIZE clientSizeFor(int width, int height) const;
};

class NullPlatform : public Platform {
  public:
    explicit NullPlatform(NullMetrics metrics = {}) : metrics_(metrics) {}

    std::unique_ptr<WindowPeer> createWindow(TWindow& window) override;
    int run() override; // returns at once with the code given to quit, or 0
    void quit(int code) override { quitCode = code, quitCalled = true; }
    int systemMetric(int index) const override;
    RECT defaultWindowRect() const override { return {40, 30, 40 + 400, 30 + 300}; }
    void watchSession(TWindow& mainWindow) override { watched = &mainWindow; }

    NullWindowPeer* lastPeer = nullptr;
    TWindow* watched = nullptr;
    int quitCode = 0;
    bool quitCalled = false;

  private:
    NullMetrics metrics_;
};

} // namespace mirelo::owl
