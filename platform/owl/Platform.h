// What a windowing backend provides to TWindow and TApplication. The Qt backend shows real
// windows; the null backend keeps everything in memory for tests and headless runs.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/kernel/WinDef.h"

#include <memory>
#include <string>

class TWindow;

namespace mirelo::owl {

// The native side of one top-level window.
class WindowPeer {
  public:
    virtual ~WindowPeer() = default;

    virtual void setTitle(const std::string& text) = 0;
    // Outer rectangle in screen coordinates. Placing it sends WM_SIZE at once when the client
    // size changes, as the original platform did.
    virtual RECT windowRect() const = 0;
    virtual void moveWindow(int x, int y, int width, int height) = 0;
    virtual void show(int showCmd) = 0;
    virtual bool isIconic() const = 0;
    virtual bool isZoomed() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setTopmost(bool topmost) = 0;
    virtual void setMenuBar(bool present) = 0;
    virtual void destroy() = 0;

    // The client area, in device pixels; 32 x 32 while minimised.
    virtual gdi::Surface& clientSurface() = 0;
    // Asks for a WM_PAINT soon; several requests make one paint.
    virtual void invalidate(const RECT* rect, bool erase) = 0;
    // Shows what drawing damaged since the last call (the window layer calls it after messages).
    virtual void present() = 0;

    virtual bool setTimer(UINT id, UINT milliseconds) = 0;
    virtual bool killTimer(UINT id) = 0;

    virtual void setCapture(bool on) = 0;
    virtual void clipCursor(const RECT* rect) = 0; // screen coordinates; nullptr frees it
    virtual POINT clientOrigin() const = 0;        // client (0, 0) in screen coordinates

    // Frame and menu bar sizes as this window has them.
    virtual int systemMetric(int index) const = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;
    virtual std::unique_ptr<WindowPeer> createWindow(TWindow& window) = 0;
    virtual int run() = 0; // the message loop; returns the code given to quit
    virtual void quit(int code) = 0;
    virtual int systemMetric(int index) const = 0;
    virtual RECT defaultWindowRect() const = 0;
    // Calls the window back with WM_CLOSE when the desktop session ends (SIGTERM, SIGHUP,
    // SIGINT), and with WM_WININICHANGE "intl" when win.ini changes.
    virtual void watchSession(TWindow& mainWindow) = 0;
};

// The platform in use; TApplication makes the Qt one unless a test installed another first.
Platform* CurrentPlatform();
void InstallPlatform(std::unique_ptr<Platform> platform);
std::unique_ptr<Platform> MakeQtPlatform();

} // namespace mirelo::owl
