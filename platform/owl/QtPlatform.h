// The Qt 6 platform: one QApplication, real top-level windows, the message loop.
#pragma once

#include "Platform.h"

#include <QMargins>

#include <memory>

class QApplication;

namespace mirelo::owl {

class SessionWatch;

class QtPlatform : public Platform {
  public:
    QtPlatform();
    ~QtPlatform() override;

    std::unique_ptr<WindowPeer> createWindow(TWindow& window) override;
    int run() override;
    void quit(int code) override;
    int systemMetric(int index) const override;
    RECT defaultWindowRect() const override;
    void watchSession(TWindow& mainWindow) override;

    // The window manager's frame around a client, in device pixels, as last seen on a mapped
    // window (an estimate until then).
    QMargins frameMargins() const { return frameMargins_; }
    void setFrameMargins(const QMargins& m) { frameMargins_ = m; }

  private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<SessionWatch> session_;
    QMargins frameMargins_{1, 24, 1, 1};
    int windowCount_ = 0;
};

} // namespace mirelo::owl
