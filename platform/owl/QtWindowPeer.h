// The Qt side of a top-level window: a QWidget frame (menu bar, and in frameless mode a
// sizing border of our own) around a QWindow client whose pixels come from the engine's
// surface through a QBackingStore. Only damaged rectangles are copied and flushed.
#pragma once

#include "Platform.h"

#include <QWidget>
#include <QWindow>

#include <map>
#include <memory>

class QBackingStore;
class QImage;
class QMenuBar;
class QTimer;

namespace mirelo::owl {

class QtPlatform;
class QtWindowPeer;
class SecondTimer;

class ClientWindow : public QWindow {
  public:
    explicit ClientWindow(QtWindowPeer& peer);
    ~ClientWindow() override;
    QBackingStore& backingStore() { return *store_; }

  protected:
    void exposeEvent(QExposeEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;

  private:
    QtWindowPeer& peer_;
    std::unique_ptr<QBackingStore> store_;
};

class FrameWidget : public QWidget {
  public:
    explicit FrameWidget(QtWindowPeer& peer);

  protected:
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    QtWindowPeer& peer_;
};

class QtWindowPeer : public WindowPeer {
  public:
    QtWindowPeer(QtPlatform& platform, TWindow& window);
    ~QtWindowPeer() override;

    void setTitle(const std::string& text) override;
    RECT windowRect() const override;
    void moveWindow(int x, int y, int width, int height) override;
    void show(int showCmd) override;
    bool isIconic() const override;
    bool isZoomed() const override;
    bool isVisible() const override;
    void setTopmost(bool topmost) override;
    void setMenuBar(bool present) override;
    void destroy() override;
    gdi::Surface& clientSurface() override { return surface_; }
    void invalidate(const RECT* rect, bool erase) override;
    void present() override;
    bool setTimer(UINT id, UINT milliseconds) override;
    bool killTimer(UINT id) override;
    void setCapture(bool on) override;
    void clipCursor(const RECT* rect) override;
    POINT clientOrigin() const override;
    int systemMetric(int index) const override;

    // Called by the frame and the client window.
    void deliver(UINT msg, WPARAM wParam, LPARAM lParam);
    void clientResized();
    void clientExposed();
    void frameStateChanged();
    void frameMovedOrResized(bool resized);
    void closeRequested();
    void detachStore();
    bool frameless() const { return frameless_; }
    int borderWidth() const { return frameless_ ? kBorder : 0; }
    TWindow& window() { return window_; }
    qreal scale() const;

    // The frame widget of a window shown by this platform, for parenting dialogs.
    static QWidget* WidgetOf(TWindow& window);

    static constexpr int kBorder = 4; // the frameless window's own sizing border
    static constexpr int kIconSize = 32;

  private:
    void runPaint();
    QImage* storeImage();
    void attachStore();
    bool putSmallDamage();
    void applyOuterSize();
    SIZE clientSizeForOuter(int width, int height) const;
    void learnFrameMargins();

    QtPlatform& platform_;
    TWindow& window_;
    bool frameless_ = false;
    bool destroyed_ = false;
    bool everExposed_ = false;
    bool sizeDelivered_ = false;
    bool drawsInStore_ = false;
    std::uint32_t gc_ = 0; // X11 graphics context for small updates
    void* connection_ = nullptr;
    bool smallPuts_ = true;
    bool paintQueued_ = false;
    bool eraseQueued_ = false;
    bool iconic_ = false;
    bool topmost_ = false;
    RECT requestedOuter_{};
    bool haveRequestedOuter_ = false;
    bool placeOnRestore_ = false; // moved while minimised
    gdi::Surface surface_;
    std::string title_;
    std::unique_ptr<FrameWidget> frame_;
    ClientWindow* client_ = nullptr; // owned by its container inside frame_
    QWidget* container_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<UINT, std::unique_ptr<QTimer>> timers_;
    std::unique_ptr<SecondTimer> secondTimer_;
    UINT secondTimerId_ = 0;
    std::unique_ptr<QTimer> clipTimer_;
    RECT clipRect_{};
};

} // namespace mirelo::owl
