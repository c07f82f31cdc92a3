// The Qt 6 platform: the message loop, the screens, the message box, and the windows.
//
// Implements: Platform on a QApplication made by QtSession; screen sizes in device pixels; the
// frame estimate for a window whose window manager does not say its frame before mapping.
// Does not: own the QApplication, support more than one display.
#pragma once

#include "platform/owl/Platform.h"

#include <memory>

namespace mirelo::owl {

class SessionWatch;
class X11Selection;

class QtPlatform : public Platform {
  public:
    QtPlatform();
    ~QtPlatform() override;

    std::unique_ptr<WindowBackend> createWindow(WindowCore& core) override;
    int run() override;
    void quit(int code) override;
    int systemMetric(int index) const override;
    RECT defaultWindowRect() const override;
    RECT screenArea() const override;
    RECT workArea() const override;
    void watchSession(TWindow& mainWindow) override;

    // The main loop runs, and no modal loop inside it: a window may be closed now.
    bool atTopLevel() const { return running_ && modalDepth_ == 0; }

    // The last frame a window manager gave a window of ours, or a guess before any.
    FrameMargins frameEstimate() const { return frameEstimate_; }
    void learnFrame(const FrameMargins& frame) { frameEstimate_ = frame; }

  private:
    std::unique_ptr<SessionWatch> session_;
    std::unique_ptr<X11Selection> selection_;
    FrameMargins frameEstimate_{1, 24, 1, 1, false};
    int windowCount_ = 0;
    bool running_ = false;
    int modalDepth_ = 0;
    bool appActive_ = false;
};

} // namespace mirelo::owl
