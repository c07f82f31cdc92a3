// What a windowing platform provides to the window core and TApplication. The Qt platform shows
// real windows; the null platform keeps everything in memory for tests and headless runs.
#pragma once

#include "WindowBackend.h"
#include "platform/kernel/WinDef.h"

#include <memory>
#include <vector>

class TWindow;

namespace mirelo::owl {

class WindowCore;

class Platform {
  public:
    virtual ~Platform() = default;
    virtual std::unique_ptr<WindowBackend> createWindow(WindowCore& core) = 0;
    virtual int run() = 0; // the message loop; returns the code given to quit
    virtual void quit(int code) = 0;
    virtual int systemMetric(int index) const = 0;
    virtual RECT defaultWindowRect() const = 0;
    // All screens together, and the part of the main screen that windows may cover.
    virtual RECT screenArea() const = 0;
    virtual RECT workArea() const = 0;
    // Calls the window back with WM_CLOSE when the desktop session ends (SIGTERM, SIGHUP,
    // SIGINT) and when the display goes away, and with WM_WININICHANGE "intl" when win.ini
    // changes.
    virtual void watchSession(TWindow& mainWindow) = 0;
};

// The platform in use. The program installs the Qt one (QtSession); tests install the null one.
Platform* CurrentPlatform();
void InstallPlatform(std::unique_ptr<Platform> platform);
// For a platform owned elsewhere: installs it without taking ownership (nullptr uninstalls).
void UsePlatform(Platform* platform);

// The program's own icon at the sizes the desktop uses, made when first asked for.
using IconSource = std::vector<IconImage> (*)();
void SetProgramIcon(IconSource source);
const std::vector<IconImage>& ProgramIcon();

} // namespace mirelo::owl
