// One top-level window on Qt: a QWidget frame (in frameless mode with a sizing border of its
// own) around a QWindow client whose pixels come from the core's surface.
//
// Implements: the backend requests (title and icon label, icons, placement, state, "above",
// timers, mouse capture, cursor confinement, paint scheduling) and the facts the desktop gives
// (moved, resized, state changed, uncovered, the real frame, close). Geometry and state here;
// menus in QtMenus.cpp; input translation in QtInput.cpp; pixels in Presenter.
// Does not: keep any rule of the window's life (the core does), support child windows.
#pragma once

#include "PointerConfinement.h"
#include "platform/owl/WindowBackend.h"

#include <QIcon>
#include <QMainWindow>
#include <QWindow>

#include <map>
#include <memory>

class QMenu;
class QMenuBar;
class QTimer;
class TWindow;

namespace mirelo::owl {

class Presenter;
class QtPlatform;
class QtWindow;
class SecondTimer;
class WindowCore;

// The icon images as Qt takes them.
QIcon ToQIcon(std::span<const IconImage> images);

class ClientWindow : public QWindow {
  public:
    explicit ClientWindow(QtWindow& owner);

  protected:
    bool event(QEvent*) override;
    void exposeEvent(QExposeEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // Input, in QtInput.cpp.
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;

  private:
    QtWindow& owner_;
};

// A main window, so that screen readers see a frame named by the title, with the menu bar.
class FrameWidget : public QMainWindow {
  public:
    explicit FrameWidget(QtWindow& owner);

  protected:
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    QtWindow& owner_;
};

class QtWindow final : public WindowBackend {
  public:
    QtWindow(QtPlatform& platform, WindowCore& core);
    ~QtWindow() override;

    FrameMargins initialFrame() const override { return initialFrame_; }
    void setTitle(const std::string& text) override;
    void setIcon(std::span<const IconImage> images) override;
    void setGeometry(const RECT& outer, SIZE client) override;
    void setState(ShowState state, bool visible) override;
    void setTopmost(bool topmost) override;
    int setMenuBar(const MenuItem* bar) override;
    UINT trackPopup(const MenuItem& popup, POINT screen) override;
    void post(std::function<void()> task) override;
    void destroy() override;
    void resizeSurface(gdi::Surface& surface, int width, int height, bool shown) override;
    void present(gdi::Surface& surface, const std::vector<RECT>& boxes) override;
    void schedulePaint() override;
    bool setTimer(UINT id, UINT milliseconds) override;
    bool setTimerAt(UINT id, long long wallSecond) override;
    bool killTimer(UINT id) override;
    void setCapture(bool on) override;
    void clipCursor(const RECT* rect) override;

    // From the frame and the client window.
    WindowCore& core() { return core_; }
    bool alive() const { return !destroyed_; }
    bool frameless() const;
    qreal scale() const;
    void reportState();
    void reportMove();
    void reportClientSize();
    void reportFrame();
    void reportExposed();
    // The client's native window is new, or another window may have come over it.
    void reportNewTarget();
    // A press that moves the window (screen point in Qt's pixels); the moves and the release
    // of that press return true while this window moves itself.
    void startMove(QPoint screen);
    bool followMove(QPoint screen);
    bool endMove();

    // The frame widget of a window shown by this platform, for parenting dialogs.
    static QWidget* WidgetOf(TWindow& window);

    static constexpr int Border = 4; // the frameless window's own sizing border

  private:
    QtPlatform& platform_;
    WindowCore& core_;
    FrameMargins initialFrame_;
    bool destroyed_ = false;
    std::unique_ptr<FrameWidget> frame_;
    ClientWindow* client_ = nullptr; // owned by its container inside frame_
    QWidget* container_ = nullptr;
    std::unique_ptr<QObject> coverWatch_;
    QMenuBar* menuBar_ = nullptr; // owned by frame_
    std::unique_ptr<Presenter> presenter_;
    std::map<UINT, std::unique_ptr<QTimer>> timers_;
    std::unique_ptr<SecondTimer> secondTimer_;
    UINT secondTimerId_ = 0;
    std::unique_ptr<QTimer> clipTimer_;
    RECT clipRect_{};
    PointerConfinement confinement_;
    bool captured_ = false;
    bool selfMove_ = false;
    QPoint moveGrip_; // the pointer's place in the frame when the move began
    QIcon pendingIcon_;
};

} // namespace mirelo::owl
