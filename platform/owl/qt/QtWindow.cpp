#include "QtWindow.h"

#include "FrameExtents.h"
#include "PointerConfinement.h"
#include "Presenter.h"
#include "QtPlatform.h"
#include "SecondTimer.h"
#include "X11.h"
#include "X11Move.h"
#include "X11Names.h"
#include "platform/owl/Messages.h"
#include "platform/owl/Window.h"
#include "platform/owl/WindowCore.h"

#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlatformSurfaceEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace mirelo::owl {

namespace {

// Tells when a widget under the client window gets a native window of its own: made after the
// client's, it would lie over it.
class CoverWatch : public QObject {
  public:
    explicit CoverWatch(QtWindow& owner) : owner_(owner) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WinIdChange) owner_.reportNewTarget();
        return false;
    }

  private:
    QtWindow& owner_;
};

} // namespace

// ---- client window ----

ClientWindow::ClientWindow(QtWindow& owner) : owner_(owner) {
    setSurfaceType(QSurface::RasterSurface);
    // Opaque pixels, 0x00RRGGBB as the engine draws them: a visual without alpha.
    QSurfaceFormat format;
    format.setAlphaBufferSize(0);
    setFormat(format);
}

bool ClientWindow::event(QEvent* e) {
    const bool handled = QWindow::event(e);
    if (e->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated)
        owner_.reportNewTarget();
    return handled;
}

void ClientWindow::exposeEvent(QExposeEvent*) {
    owner_.reportExposed();
}

void ClientWindow::resizeEvent(QResizeEvent*) {
    owner_.reportClientSize();
}

// ---- frame ----

FrameWidget::FrameWidget(QtWindow& owner) : owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    // The window object decides: CanClose, then its own destruction.
    e->ignore();
    if (owner_.alive()) owner_.core().deliver(WM_CLOSE);
}

void FrameWidget::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) owner_.reportState();
}

void FrameWidget::moveEvent(QMoveEvent*) {
    owner_.reportMove();
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    owner_.reportFrame();
}

void FrameWidget::paintEvent(QPaintEvent*) {
    if (!owner_.frameless()) return;
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrameWidget::mousePressEvent(QMouseEvent* e) {
    // Only the frameless window's own border reaches here: it sizes the window.
    if (!owner_.frameless() || e->button() != Qt::LeftButton || !windowHandle()) return;
    const QPoint p = e->position().toPoint();
    const int b = QtWindow::Border * 2;
    Qt::Edges edges;
    if (p.x() < b) edges |= Qt::LeftEdge;
    if (p.x() >= width() - b) edges |= Qt::RightEdge;
    if (p.y() < b) edges |= Qt::TopEdge;
    if (p.y() >= height() - b) edges |= Qt::BottomEdge;
    if (edges) windowHandle()->startSystemResize(edges);
}

// ---- the backend ----

QtWindow::QtWindow(QtPlatform& platform, WindowCore& core) : platform_(platform), core_(core) {
    frame_ = std::make_unique<FrameWidget>(*this);
    if (frameless()) frame_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* central = new QWidget(frame_.get());
    auto* layout = new QVBoxLayout(central);
    const int b = frameless() ? Border : 0;
    layout->setContentsMargins(b, b, b, b);
    layout->setSpacing(0);
    client_ = new ClientWindow(*this);
    container_ = QWidget::createWindowContainer(client_, central);
    container_->setFocusPolicy(Qt::StrongFocus);
    container_->setMinimumSize(1, 1);
    // The client window covers it: with nothing painted under it, the frame's own store holds
    // only the menu bar's pixels, and the client surface is the one window-sized buffer.
    container_->setAttribute(Qt::WA_OpaquePaintEvent);
    container_->setAccessibleName(QStringLiteral("Clock face"));
    layout->addWidget(container_);
    frame_->setCentralWidget(central);
    presenter_ = std::make_unique<Presenter>(*client_);
    coverWatch_ = std::make_unique<CoverWatch>(*this);
    central->installEventFilter(coverWatch_.get());
    container_->installEventFilter(coverWatch_.get());

    // The native window is made when it is first shown: one made earlier is mapped in the normal
    // state even when it is shown minimised. The frame is asked for on a window of its own.
    if (frameless()) {
        const int d = int(Border * scale());
        initialFrame_ = {d, d, d, d, true};
    } else if (auto frame = RequestFrameExtents()) {
        initialFrame_ = *frame;
        platform_.learnFrame(*frame);
    } else {
        initialFrame_ = platform_.frameEstimate();
    }
}

QtWindow::~QtWindow() {
    destroyed_ = true;
    clipTimer_.reset();
    timers_.clear();
    secondTimer_.reset();
    presenter_.reset();
    frame_.reset();
    coverWatch_.reset();
}

QWidget* QtWindow::WidgetOf(TWindow& window) {
    WindowCore* core = window.Core();
    auto* qt = core ? dynamic_cast<QtWindow*>(&core->backend()) : nullptr;
    return qt ? qt->frame_.get() : nullptr;
}

bool QtWindow::frameless() const {
    return core_.frameless();
}

qreal QtWindow::scale() const {
    return frame_ ? frame_->devicePixelRatioF() : 1.0;
}

void QtWindow::setTitle(const std::string& text) {
    const QString title = QString::fromUtf8(text.c_str());
    // Qt's X11 layer keeps some 32 bytes of every title it is given (Qt 6.4), and the title
    // changes every minute: once the native window exists the names are written here alone,
    // and screen readers get the title as the frame's accessible name.
    if (frame_->windowHandle() && frame_->windowHandle()->handle() && X11Connection()) {
        frame_->setAccessibleName(title);
        SetX11Names(frame_->windowHandle(), text);
        return;
    }
    frame_->setWindowTitle(title);
    SetX11Names(frame_->windowHandle(), text);
}

void QtWindow::setIcon(std::span<const IconImage> images) {
    const QIcon icon = ToQIcon(images);
    // Kept until the window is shown, for the same reason as the native window.
    if (!frame_->isVisible()) {
        pendingIcon_ = icon;
        return;
    }
    frame_->setWindowIcon(icon);
}

QIcon ToQIcon(std::span<const IconImage> images) {
    QIcon icon;
    for (const IconImage& i : images) {
        QImage image(i.width, i.height, QImage::Format_ARGB32);
        for (int y = 0; y < i.height; ++y)
            std::memcpy(image.scanLine(y), i.argb.data() + std::size_t(y) * i.width,
                        std::size_t(i.width) * 4);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void QtWindow::setGeometry(const RECT& outer, SIZE client) {
    // move() places the frame's corner, so the place is right even while the frame is a guess.
    const qreal s = scale();
    const int b = frameless() ? Border : 0;
    frame_->move(int(outer.left / s), int(outer.top / s));
    // The frame holds the menu bar above the client area.
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    frame_->resize(std::max(1, int(client.cx / s) + 2 * b),
                   std::max(1, int(client.cy / s) + 2 * b + menu));
}

void QtWindow::setState(ShowState state, bool visible) {
    if (!visible) {
        frame_->hide();
        return;
    }
    const bool shown = frame_->isVisible();
    switch (state) {
    case ShowState::Minimized:
        if (!shown || !frame_->isMinimized()) frame_->showMinimized();
        break;
    case ShowState::Maximized:
        if (!shown || !frame_->isMaximized()) frame_->showMaximized();
        break;
    case ShowState::Normal:
        if (frame_->isMinimized() || frame_->isMaximized())
            frame_->showNormal();
        else if (!shown)
            frame_->show();
        break;
    }
    if (!shown) SetX11Names(frame_->windowHandle(), core_.window().GetWindowText());
    if (!pendingIcon_.isNull()) frame_->setWindowIcon(std::exchange(pendingIcon_, QIcon()));
}

void QtWindow::setTopmost(bool on) {
    // On the native window, so that X11 only changes the "above" state.
    if (QWindow* w = frame_->windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        frame_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void QtWindow::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    timers_.clear();
    secondTimer_.reset();
    clipTimer_.reset();
    frame_->hide();
}

void QtWindow::resizeSurface(gdi::Surface& surface, int width, int height, bool shown) {
    presenter_->allocate(surface, width, height, shown);
}

void QtWindow::present(gdi::Surface& surface, const std::vector<RECT>& boxes) {
    presenter_->present(surface, boxes, [this] { return scale(); });
}

void QtWindow::post(std::function<void()> task) {
    QTimer::singleShot(0, frame_.get(), [this, task = std::move(task)] {
        if (alive()) task();
    });
}

void QtWindow::schedulePaint() {
    // Like WM_PAINT, the paint comes when the queue has nothing else to do.
    QTimer::singleShot(0, frame_.get(), [this] {
        if (alive()) core_.paintDue();
    });
}

bool QtWindow::setTimer(UINT id, UINT ms) {
    killTimer(id);
    if (ms == 1000) {
        // The one-second timer keeps step with the wall clock's seconds.
        secondTimer_ = std::make_unique<SecondTimer>([this, id] { core_.deliver(WM_TIMER, id); });
        if (secondTimer_->isValid()) {
            secondTimerId_ = id;
            secondTimer_->everySecond();
            return true;
        }
        secondTimer_.reset();
    }
    auto t = std::make_unique<QTimer>();
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t.get(), &QTimer::timeout, [this, id] { core_.deliver(WM_TIMER, id); });
    t->start(int(ms));
    timers_[id] = std::move(t);
    return true;
}

bool QtWindow::setTimerAt(UINT id, long long wallSecond) {
    if (!secondTimer_ || secondTimerId_ != id) {
        killTimer(id);
        secondTimer_ = std::make_unique<SecondTimer>([this, id] { core_.deliver(WM_TIMER, id); });
        secondTimerId_ = id;
    }
    if (secondTimer_->isValid()) {
        secondTimer_->expireAt(wallSecond);
        return true;
    }
    // Without a timerfd: once, after as long as the wall clock says.
    secondTimer_.reset();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long ms =
        wallSecond * 1000 - std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    auto t = std::make_unique<QTimer>();
    t->setTimerType(Qt::PreciseTimer);
    t->setSingleShot(true);
    QObject::connect(t.get(), &QTimer::timeout, [this, id] { core_.deliver(WM_TIMER, id); });
    t->start(int(std::clamp(ms, 0LL, 3'600'000LL)));
    timers_[id] = std::move(t);
    return true;
}

bool QtWindow::killTimer(UINT id) {
    if (secondTimer_ && secondTimerId_ == id) {
        secondTimer_.reset();
        return true;
    }
    return timers_.erase(id) > 0;
}

void QtWindow::startMove(QPoint screen) {
    // The window manager moves the window it manages, the frame, not the client inside it.
    QWindow* top = frame_->windowHandle();
    const qreal s = scale();
    const QPoint device(int(screen.x() * s), int(screen.y() * s));
    if (top && (X11Connection() ? StartX11Move(*top, device) : top->startSystemMove())) return;
    // Refused (no window manager, or one without the request): the frame follows the pointer
    // until the button goes up.
    selfMove_ = true;
    moveGrip_ = screen - frame_->pos();
}

bool QtWindow::followMove(QPoint screen) {
    if (selfMove_) frame_->move(screen - moveGrip_);
    return selfMove_;
}

bool QtWindow::endMove() {
    return std::exchange(selfMove_, false);
}

void QtWindow::setCapture(bool on) {
    // Qt grabs the mouse for the client while a button is held; an explicit grab is only
    // needed for captures that outlive the press.
    captured_ = on;
    client_->setMouseGrabEnabled(on);
}

void QtWindow::clipCursor(const RECT* rect) {
    if (!rect) {
        confinement_.release(std::uint32_t(client_->winId()), captured_);
        clipTimer_.reset();
        return;
    }
    if (confinement_.confine(std::uint32_t(client_->winId()), *rect)) return;
    // No confinement to be had (not X11): the pointer is pulled back into the rectangle as it
    // moves.
    clipRect_ = *rect;
    if (clipTimer_) return;
    clipTimer_ = std::make_unique<QTimer>();
    clipTimer_->setInterval(8);
    QObject::connect(clipTimer_.get(), &QTimer::timeout, [this] {
        const qreal s = scale();
        const QPoint p = QCursor::pos();
        const int x = std::clamp(int(p.x() * s), clipRect_.left,
                                 std::max(clipRect_.left, clipRect_.right - 1));
        const int y = std::clamp(int(p.y() * s), clipRect_.top,
                                 std::max(clipRect_.top, clipRect_.bottom - 1));
        const QPoint q(int(x / s), int(y / s));
        if (q != p) QCursor::setPos(q);
    });
    clipTimer_->start();
}

// ---- facts ----

void QtWindow::reportState() {
    if (!alive() || !frame_->isVisible()) return;
    const ShowState s = frame_->isMinimized()   ? ShowState::Minimized
                        : frame_->isMaximized() ? ShowState::Maximized
                                                : ShowState::Normal;
    core_.stateChanged(s);
}

void QtWindow::reportMove() {
    if (!alive()) return;
    reportFrame();
    if (!frame_->isVisible() || frame_->isMinimized() || frame_->isMaximized()) return;
    // From the client's place and the frame the core knows, as the window was placed.
    const qreal s = scale();
    const QPoint p = frame_->geometry().topLeft();
    const FrameMargins& f = core_.frame();
    const int b = frameless() ? 0 : 1;
    core_.moved({int(p.x() * s) - b * f.left, int(p.y() * s) - b * f.top});
}

void QtWindow::reportClientSize() {
    if (!alive() || !frame_->isVisible()) return;
    // A maximise comes with its size; the state goes first so the size is not the normal one.
    reportState();
    const qreal s = scale();
    core_.resized({int(client_->width() * s), int(client_->height() * s)});
}

void QtWindow::reportFrame() {
    if (!alive() || frameless() || !frame_->isVisible()) return;
    QWindow* w = frame_->windowHandle();
    if (!w) return;
    const QMargins m = w->frameMargins();
    if (m.isNull()) return; // not known yet
    const qreal s = scale();
    const FrameMargins frame{int(m.left() * s), int(m.top() * s), int(m.right() * s),
                             int(m.bottom() * s), true};
    platform_.learnFrame(frame);
    core_.frameKnown(frame);
}

void QtWindow::reportNewTarget() {
    if (!alive()) return;
    // The clock's pixels go into the client's window: nothing of ours may cover it.
    client_->raise();
    presenter_->retarget();
    core_.targetChanged();
}

void QtWindow::reportExposed() {
    if (!alive() || !client_->isExposed()) return;
    reportFrame();
    core_.exposed();
}

} // namespace mirelo::owl
