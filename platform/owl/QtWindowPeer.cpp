/*
 * Runs one top-level window: Qt's input, expose, resize and state events become Windows-style
 * messages for the TWindow, and the pixels drawn in surface_ go to the screen. ClientWindow and
 * FrameWidget forward their events to QtWindowPeer, whose deliver goes silent once destroy has
 * run. A repaint goes from invalidate through a queued runPaint to WM_PAINT, and present then
 * shows the damage recorded in surface_. Messages and surface_ use device pixels while Qt uses
 * logical units, with scale() between them. On X11 surface_ may draw straight into the backing
 * store's image, so detachStore has to run before that store is resized.
 */
#include "QtWindowPeer.h"

#include "QtPlatform.h"
#include "SecondTimer.h"
#include "Window.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include <xcb/xcb.h>

namespace mirelo::owl {

namespace {

// The buttons are those held after the event, as Qt reports them, so a lone left press gives
// MK_LBUTTON while its release gives 0. Shift held during the press adds MK_SHIFT.
UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

UINT VirtualKey(const QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Shift) return VK_SHIFT;
    if (key == Qt::Key_Control) return VK_CONTROL;
    if (key == Qt::Key_Escape) return VK_ESCAPE;
    // Qt's codes for digits and letters are the ASCII ones, letters as capitals, and so are the
    // Windows virtual keys: Key_A is 0x41 in both and passes unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return UINT(key);
    // Zero means no mapping; the key handlers then send no message at all.
    return 0;
}

} // namespace

// ---- client window ----

ClientWindow::ClientWindow(QtWindowPeer& peer)
    : peer_(peer), store_(std::make_unique<QBackingStore>(this)) {
    // A QBackingStore can only paint on a raster surface.
    setSurfaceType(QSurface::RasterSurface);
    // Opaque pixels, 0x00RRGGBB as the engine draws them: a visual without alpha.
    QSurfaceFormat format;
    // Without alpha the window gets an opaque visual; putSmallDamage checks for its depth of 24
    // before sending plain images.
    format.setAlphaBufferSize(0);
    setFormat(format);
}

ClientWindow::~ClientWindow() = default;

void ClientWindow::exposeEvent(QExposeEvent*) {
    // Qt also sends this event when the window stops being exposed, and there is nothing to show
    // then.
    if (isExposed()) peer_.clientExposed();
}

void ClientWindow::resizeEvent(QResizeEvent*) {
    // The order matters: resizing the store may free the image surface_ is drawing into, so the
    // surface lets go first. The peer hears last, when the store already has the new size, because
    // its WM_SIZE may lead to drawing.
    peer_.detachStore();
    store_->resize(size());
    peer_.clientResized();
}

static LPARAM PointParam(const QtWindowPeer& peer, QPointF p) {
    const qreal s = peer.scale();
    return MAKELPARAM(int(p.x() * s), int(p.y() * s));
}

// Takes a global position instead of a client one. Each half holds 16 bits, so a coordinate left
// of or above the origin arrives as a negative 16-bit number and must be read with its sign.
static LPARAM ScreenParam(const QtWindowPeer& peer, QPointF p) {
    const qreal s = peer.scale();
    return MAKELPARAM(int(p.x() * s), int(p.y() * s));
}

void ClientWindow::mousePressEvent(QMouseEvent* e) {
    const LPARAM screen = ScreenParam(peer_, e->globalPosition());
    // Sent directly rather than through deliver because the answer is needed. A window can call
    // part of its client area a caption: a left press there hands the move to the window manager,
    // and no client button message follows.
    const UINT hit = UINT(peer_.window().SendMessage(WM_NCHITTEST, 0, screen));
    if (hit == HTCAPTION) {
        if (e->button() == Qt::LeftButton)
            startSystemMove();
        else if (e->button() == Qt::RightButton)
            peer_.deliver(WM_NCRBUTTONDOWN, HTCAPTION, screen);
        return;
    }
    const UINT keys = KeyFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton)
        peer_.deliver(WM_LBUTTONDOWN, keys, PointParam(peer_, e->position()));
    else if (e->button() == Qt::RightButton)
        peer_.deliver(WM_RBUTTONDOWN, keys, PointParam(peer_, e->position()));
}

void ClientWindow::mouseReleaseEvent(QMouseEvent* e) {
    const UINT keys = KeyFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton)
        peer_.deliver(WM_LBUTTONUP, keys, PointParam(peer_, e->position()));
    else if (e->button() == Qt::RightButton)
        peer_.deliver(WM_RBUTTONUP, keys, PointParam(peer_, e->position()));
}

void ClientWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    // Only the left button has double clicks. The hit test is asked again, so a double click on
    // the window's own caption arrives as a non-client message with screen coordinates.
    if (e->button() != Qt::LeftButton) return;
    const LPARAM screen = ScreenParam(peer_, e->globalPosition());
    const UINT hit = UINT(peer_.window().SendMessage(WM_NCHITTEST, 0, screen));
    if (hit == HTCAPTION)
        peer_.deliver(WM_NCLBUTTONDBLCLK, HTCAPTION, screen);
    else
        peer_.deliver(WM_LBUTTONDBLCLK, KeyFlags(e->buttons(), e->modifiers()),
                      PointParam(peer_, e->position()));
}

void ClientWindow::mouseMoveEvent(QMouseEvent* e) {
    peer_.deliver(WM_MOUSEMOVE, KeyFlags(e->buttons(), e->modifiers()),
                  PointParam(peer_, e->position()));
}

void ClientWindow::keyPressEvent(QKeyEvent* e) {
    // The low word is a repeat count of 1. In the high word 0x4000 is bit 30 of the whole value,
    // which tells that the key was already down, so it is set for auto-repeat alone.
    if (UINT vk = VirtualKey(e))
        peer_.deliver(WM_KEYDOWN, vk, MAKELPARAM(1, e->isAutoRepeat() ? 0x4000 : 0));
}

void ClientWindow::keyReleaseEvent(QKeyEvent* e) {
    // While a key is held, Qt can send release and press pairs. Dropping these releases leaves a
    // run of WM_KEYDOWN and a single WM_KEYUP at the end.
    if (e->isAutoRepeat()) return;
    // 0xC000 sets bits 30 and 31: the key was down and is now being released.
    if (UINT vk = VirtualKey(e)) peer_.deliver(WM_KEYUP, vk, MAKELPARAM(1, 0xC000));
}

void ClientWindow::focusInEvent(QFocusEvent*) {
    peer_.deliver(WM_SETFOCUS, 0, 0);
}

// ---- frame ----

FrameWidget::FrameWidget(QtWindowPeer& peer) : peer_(peer) {
    // The peer's unique_ptr owns the frame, so Qt must not delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    // The window object decides: CanClose, then its own destruction.
    e->ignore();
    peer_.closeRequested();
}

void FrameWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Covers changes made by the window manager as well as by show; the peer ignores a state it
    // already knows.
    if (e->type() == QEvent::WindowStateChange) peer_.frameStateChanged();
}

void FrameWidget::moveEvent(QMoveEvent*) {
    peer_.frameMovedOrResized(false);
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    peer_.frameMovedOrResized(true);
}

void FrameWidget::paintEvent(QPaintEvent*) {
    // With a window manager's frame the layout has no margins and the contents cover this widget,
    // so there is no border to draw.
    if (!peer_.frameless()) return;
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().color(QPalette::Shadow));
    // A one-unit pen draws the right and bottom lines just outside the given rectangle; shrinking
    // it by one keeps them visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrameWidget::mousePressEvent(QMouseEvent* e) {
    // Only the frameless window's own border reaches here: it sizes the window.
    if (!peer_.frameless() || e->button() != Qt::LeftButton || !windowHandle()) return;
    const QPoint p = e->position().toPoint();
    // Twice the border, 8 units, so that corners are easier to hit. In a 200 by 100 frame a press
    // at (6, 2) sizes the top left corner, while one at (50, 2) sizes the top edge alone.
    const int b = QtWindowPeer::kBorder * 2;
    Qt::Edges edges;
    if (p.x() < b) edges |= Qt::LeftEdge;
    if (p.x() >= width() - b) edges |= Qt::RightEdge;
    if (p.y() < b) edges |= Qt::TopEdge;
    if (p.y() >= height() - b) edges |= Qt::BottomEdge;
    if (edges) windowHandle()->startSystemResize(edges);
}

// ---- peer ----

QtWindowPeer::QtWindowPeer(QtPlatform& platform, TWindow& window)
    : platform_(platform), window_(window),
      drawsInStore_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    // Set before the layout and the size calculations below, which depend on it through
    // borderWidth and clientSizeForOuter.
    frameless_ = (window.Attr.Style & WS_POPUP) != 0;
    frame_ = std::make_unique<FrameWidget>(*this);
    if (frameless_) frame_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(frame_.get());
    layout->setContentsMargins(borderWidth(), borderWidth(), borderWidth(), borderWidth());
    layout->setSpacing(0);
    client_ = new ClientWindow(*this);
    container_ = QWidget::createWindowContainer(client_, frame_.get());
    // Lets the container take the keyboard focus by click or Tab, which Qt passes on to the
    // embedded client window.
    container_->setFocusPolicy(Qt::StrongFocus);
    container_->setMinimumSize(1, 1);
    layout->addWidget(container_);

    // The default place is used as a whole if either X or W is CW_USEDEFAULT. Otherwise the right
    // and bottom edges are exclusive: X 100 with W 300 ends at 400.
    RECT r = platform.defaultWindowRect();
    if (window.Attr.X != CW_USEDEFAULT && window.Attr.W != CW_USEDEFAULT)
        r = {window.Attr.X, window.Attr.Y, window.Attr.X + window.Attr.W,
             window.Attr.Y + window.Attr.H};
    // applyOuterSize reads this rectangle, and windowRect returns it until the frame is visible.
    requestedOuter_ = r;
    haveRequestedOuter_ = true;
    applyOuterSize();
    // The surface gets its size before the window is mapped, so the first WM_SIZE sent by show has
    // real numbers.
    SIZE client = clientSizeForOuter(r.right - r.left, r.bottom - r.top);
    surface_.resize(client.cx, client.cy);
    // Written back so that the window sees its actual place instead of CW_USEDEFAULT.
    window.Attr.X = r.left, window.Attr.Y = r.top;
    window.Attr.W = r.right - r.left, window.Attr.H = r.bottom - r.top;
}

QtWindowPeer::~QtWindowPeer() {
    if (gc_ && connection_) xcb_free_gc(static_cast<xcb_connection_t*>(connection_), gc_);
    // Timers go before the frame because their callbacks capture this object. Deleting the frame
    // then takes the container and the client window with it.
    clipTimer_.reset();
    timers_.clear();
    secondTimer_.reset();
    frame_.reset();
}

QWidget* QtWindowPeer::WidgetOf(TWindow& window) {
    // The cast gives null both for a window without a peer and for a peer of another platform.
    auto* peer = dynamic_cast<QtWindowPeer*>(window.NativePeer());
    return peer ? peer->frame_.get() : nullptr;
}

void QtWindowPeer::detachStore() {
    // The store is about to drop its image: the surface takes its pixels back.
    if (!surface_.isAdopted()) return;
    gdi::Surface own = surface_;
    surface_ = std::move(own);
}

qreal QtWindowPeer::scale() const {
    // The frame is null while the destructor is deleting it, and events arriving then still need a
    // usable factor.
    return frame_ ? frame_->devicePixelRatioF() : 1.0;
}

void QtWindowPeer::deliver(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Qt may still send events between destroy and the destructor; the window must not hear of
    // them.
    if (destroyed_) return;
    DeliverMessage(window_, msg, wParam, lParam);
}

void QtWindowPeer::setTitle(const std::string& text) {
    // The clock sets its title at every paint; the window manager hears only of changes.
    if (text == title_) return;
    title_ = text;
    frame_->setWindowTitle(QString::fromUtf8(text.c_str()));
}

RECT QtWindowPeer::windowRect() const {
    // The window manager has not framed a hidden window, so Qt's geometry would lack the margins;
    // the requested rectangle stands in.
    if (!frame_->isVisible() && haveRequestedOuter_) return requestedOuter_;
    const qreal s = scale();
    // Left plus width is used below because QRect::right() is the last column inside, whereas
    // RECT's right is one past it.
    QRect g = frame_->frameGeometry();
    return {int(g.left() * s), int(g.top() * s), int((g.left() + g.width()) * s),
            int((g.top() + g.height()) * s)};
}

// Works out the client size without waiting for Qt. With margins of 1, 24, 1, 1 and no menu, an
// outer 300 by 200 gives 298 by 175; a frameless window loses 4 on each side instead and gets 292
// by 192.
SIZE QtWindowPeer::clientSizeForOuter(int width, int height) const {
    int cx = width, cy = height;
    if (!frameless_) {
        QMargins m = platform_.frameMargins();
        cx -= m.left() + m.right();
        cy -= m.top() + m.bottom();
    }
    cx -= 2 * borderWidth();
    cy -= 2 * borderWidth() + systemMetric(SM_CYMENU);
    // The surface is never asked for a size of zero or less, however small the outer rectangle.
    return {std::max(cx, 1), std::max(cy, 1)};
}

// QWidget::move places the outer frame but resize sets the size inside it, so the margins come off
// the size alone. At scale 2 an outer 300 by 200 with margins 1, 24, 1, 1 becomes a widget of 149
// by 87.
void QtWindowPeer::applyOuterSize() {
    const RECT& r = requestedOuter_;
    const qreal s = scale();
    QMargins m = frameless_ ? QMargins() : platform_.frameMargins();
    const int w = (r.right - r.left) - m.left() - m.right();
    const int h = (r.bottom - r.top) - m.top() - m.bottom();
    frame_->move(int(r.left / s), int(r.top / s));
    frame_->resize(std::max(1, int(w / s)), std::max(1, int(h / s)));
}

void QtWindowPeer::moveWindow(int x, int y, int width, int height) {
    requestedOuter_ = {x, y, x + width, y + height};
    haveRequestedOuter_ = true;
    // A minimised window keeps its state and takes the place when it is restored.
    if (frame_->isMinimized()) {
        // frameStateChanged applies the rectangle when the window comes back.
        placeOnRestore_ = true;
        return;
    }
    if (frame_->isMaximized()) frame_->showNormal();
    applyOuterSize();
    if (!frame_->isMinimized() && !frame_->isMaximized()) {
        window_.Attr.X = x, window_.Attr.Y = y, window_.Attr.W = width, window_.Attr.H = height;
    }
    // The new client size is known now; say so at once, as the original platform did.
    SIZE c = clientSizeForOuter(width, height);
    // The surface is resized before the message, so a handler can draw at the new size. When Qt's
    // own resize event arrives with the same size, clientResized finds nothing changed and sends
    // no second WM_SIZE.
    if (!iconic_ && (c.cx != surface_.width() || c.cy != surface_.height())) {
        surface_.resize(c.cx, c.cy);
        sizeDelivered_ = true;
        deliver(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.cx, c.cy));
    }
}

void QtWindowPeer::learnFrameMargins() {
    if (frameless_ || !frame_->isVisible()) return;
    const qreal s = scale();
    // Both rectangles count their last row and column the same way, so plain differences of the
    // edges give the margins.
    QRect outer = frame_->frameGeometry(), inner = frame_->geometry();
    QMargins m(int((inner.left() - outer.left()) * s), int((inner.top() - outer.top()) * s),
               int((outer.right() - inner.right()) * s),
               int((outer.bottom() - inner.bottom()) * s));
    // Zero at both top and left means no frame has been reported, so the estimate stays. The
    // equality test also ends the cycle in which applyOuterSize raises move and resize events that
    // lead back here.
    if (m == platform_.frameMargins() || (m.top() == 0 && m.left() == 0)) return;
    platform_.setFrameMargins(m);
    // The estimate the last placement was made with was wrong: keep its outer size.
    if (haveRequestedOuter_ && !frame_->isMaximized() && !frame_->isMinimized()) applyOuterSize();
}

void QtWindowPeer::show(int cmd) {
    // A window's first showing tells it its size, as the original platform did.
    if (!sizeDelivered_ && cmd != SW_HIDE && cmd != SW_SHOWMINIMIZED && cmd != SW_MINIMIZE &&
        cmd != SW_SHOWMAXIMIZED) {
        // Minimised and maximised showings are left out, as their sizes come with the state or
        // resize change. The flag is set before the message, so a handler that calls show again
        // does not cause a second one.
        sizeDelivered_ = true;
        deliver(WM_SIZE, SIZE_RESTORED, MAKELPARAM(surface_.width(), surface_.height()));
    }
    switch (cmd) {
    case SW_HIDE:
        frame_->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        frame_->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        frame_->showMaximized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        frame_->showNormal();
        break;
    default:
        frame_->show();
    }
    // Tells the window of a state change at once. If Qt's own event has already done so, or does
    // later, the comparison with iconic_ makes the extra call harmless.
    frameStateChanged();
}

bool QtWindowPeer::isIconic() const {
    // This is the state the window was last told about, which changes together with the icon-sized
    // surface.
    return iconic_;
}
bool QtWindowPeer::isZoomed() const {
    return frame_->isMaximized();
}
bool QtWindowPeer::isVisible() const {
    return frame_->isVisible();
}

void QtWindowPeer::setTopmost(bool on) {
    topmost_ = on;
    // On the native window, so that X11 only changes the "above" state.
    if (QWindow* w = frame_->windowHandle())
        w->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        frame_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void QtWindowPeer::setMenuBar(bool present) {
    // The bar appears with its first menu; a frame without menus shows none.
    if (!present && menuBar_) {
        delete menuBar_;
        menuBar_ = nullptr;
    }
}

void QtWindowPeer::destroy() {
    if (destroyed_) return;
    // Only stops messages and timers and hides the frame. The widgets live until the destructor,
    // since this may be called from within one of their own events.
    destroyed_ = true;
    timers_.clear();
    secondTimer_.reset();
    frame_->hide();
}

void QtWindowPeer::invalidate(const RECT*, bool erase) {
    // Recorded before the early return, so an erase request joins a paint already queued. The
    // rectangle is not used: the paint message stands for the whole client.
    eraseQueued_ = eraseQueued_ || erase;
    if (paintQueued_ || destroyed_) return;
    paintQueued_ = true;
    // Like WM_PAINT, the paint comes when the queue has nothing else to do.
    QTimer::singleShot(0, frame_.get(), [this] { runPaint(); });
}

void QtWindowPeer::runPaint() {
    if (!paintQueued_) return;
    const bool erase = eraseQueued_;
    // Cleared before the message, so an invalidate made while painting queues another paint
    // instead of being lost.
    paintQueued_ = eraseQueued_ = false;
    deliver(WM_PAINT, erase, 0);
}

QImage* QtWindowPeer::storeImage() {
    // The device type is checked before the cast, and the size because surface_ and the store can
    // differ during a resize or while minimised. Null sends the caller down another path.
    QPaintDevice* device = client_->backingStore().paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // X11 stores an opaque window as premultiplied ARGB with the bytes of RGB32: the alpha
    // byte is never shown.
    const bool compatible = image->format() == QImage::Format_RGB32 ||
                            image->format() == QImage::Format_ARGB32_Premultiplied;
    if (!compatible || image->width() != surface_.width() || image->height() != surface_.height())
        return nullptr;
    return image;
}

void QtWindowPeer::attachStore() {
    // On X11 the backing store keeps its pixels between flushes, so the engine can draw into it
    // and a flush shows what was drawn: no second frame in memory, no copy at each second.
    if (iconic_ || destroyed_ || surface_.isAdopted() || !drawsInStore_) return;
    if (QImage* image = storeImage())
        // constBits: bits() could detach the image and leave us drawing on a private copy.
        surface_.adopt(reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image->constBits())),
                       image->width(), image->height(), int(image->bytesPerLine() / 4));
}

bool QtWindowPeer::putSmallDamage() {
    // The second hand damages two thin rectangles a second. Sent as plain images they need no
    // shared-memory round trip, so the tick costs one wake-up, not three.
    constexpr long kSmallPixels = 16 * 1024;
    long pixels = 0;
    // Two rectangles of 100 by 50 make 10,000 pixels and pass the limit of 16,384; one of 200 by
    // 100 makes 20,000 and goes through the store.
    for (const RECT& r : surface_.damage())
        pixels += long(r.right - r.left) * (r.bottom - r.top);
    if (pixels > kSmallPixels) return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const auto window = xcb_window_t(client_->winId());
    if (!gc_) {
        // One failed check turns this path off for good, so the depth query with its wait for the
        // server is made once.
        if (!smallPuts_) return false;
        // Plain images are sent for the 24-bit visual the client asked for, nothing else.
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        smallPuts_ = geometry && geometry->depth == 24;
        free(geometry);
        if (!smallPuts_) return false;
        gc_ = xcb_generate_id(connection);
        xcb_create_gc(connection, gc_, window, 0, nullptr);
        connection_ = connection;
    }
    std::vector<std::uint32_t> rows;
    for (const RECT& r : surface_.damage()) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        // The image data needs its rows packed without gaps, while the surface's rows lie a full
        // stride apart, hence the copy row by row. The limit above keeps each image within 64 KB.
        rows.resize(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(rows.data() + std::size_t(y) * w, surface_.row(r.top + y) + r.left,
                        std::size_t(w) * 4);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, std::uint16_t(w),
                      std::uint16_t(h), std::int16_t(r.left), std::int16_t(r.top), 0, 24,
                      std::uint32_t(rows.size() * 4),
                      reinterpret_cast<const uint8_t*>(rows.data()));
    }
    // xcb only buffers requests; without this the update could sit unsent.
    xcb_flush(connection);
    return true;
}

void QtWindowPeer::present() {
    if (!surface_.hasDamage() || destroyed_) return;
    if (iconic_) {
        // The minimised window is the taskbar icon.
        QImage img(reinterpret_cast<const uchar*>(surface_.data()), surface_.width(),
                   surface_.height(), surface_.stride() * 4, QImage::Format_RGB32);
        // The image merely wraps the surface's memory, so the icon is made from a copy that does
        // not depend on it.
        frame_->setWindowIcon(QIcon(QPixmap::fromImage(img.copy())));
        surface_.clearDamage();
        return;
    }
    // Damage to an unexposed window can be dropped, because clientExposed marks the whole surface
    // again when it reappears.
    if (!client_->isExposed() || surface_.isMono()) {
        surface_.clearDamage();
        return;
    }
    // Comes before the tests of isAdopted below, which choose between sending the store's pixels
    // and copying the surface's own.
    attachStore();
    QBackingStore& store = client_->backingStore();
    const qreal s = scale();
    QRegion region;
    // Qt's region is in logical units; the extra one makes up for the fraction cut from the width.
    // At scale 1.5, columns 10 to 30 become 6 to 20, which is 9 to 30 in device pixels.
    for (const RECT& r : surface_.damage())
        region += QRect(int(r.left / s), int(r.top / s), int((r.right - r.left) / s) + 1,
                        int((r.bottom - r.top) / s) + 1);
    // The store uploads only what was painted between these two calls; drawing into the store
    // already happened, elsewhere the damaged rows are copied in now.
    store.beginPaint(region);
    if (surface_.isAdopted() && putSmallDamage()) {
        surface_.clearDamage();
        return;
    }
    if (!surface_.isAdopted()) {
        if (QImage* image = storeImage()) {
            const int stride = int(image->bytesPerLine() / 4);
            auto* bits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image->constBits()));
            for (const RECT& r : surface_.damage())
                for (int y = r.top; y < r.bottom; ++y) {
                    const std::uint32_t* from = surface_.row(y) + r.left;
                    // Source and target use the same coordinates, but each has its own stride.
                    std::uint32_t* to = bits + std::size_t(y) * stride + r.left;
                    for (int x = 0; x < r.right - r.left; ++x)
                        to[x] = from[x] | 0xFF000000u; // opaque, whatever the format
                }
        }
    }
    store.endPaint();
    store.flush(region);
    surface_.clearDamage();
}

void QtWindowPeer::clientExposed() {
    if (!everExposed_) {
        everExposed_ = true;
        // The window is mapped for the first time here, so its real frame can be measured. Any
        // resize this causes comes before the queued paint.
        learnFrameMargins();
        invalidate(nullptr, true);
        return;
    }
    // The surface keeps its pixels: an uncovered window is shown again without a paint.
    surface_.addDamage({0, 0, surface_.width(), surface_.height()});
    present();
}

void QtWindowPeer::clientResized() {
    // While minimised, the surface is the icon and must not take the client's size.
    if (iconic_ || destroyed_) return;
    const qreal s = scale();
    const int w = int(client_->width() * s), h = int(client_->height() * s);
    // Sizes already announced by moveWindow or frameStateChanged end here.
    if (w == surface_.width() && h == surface_.height()) return;
    surface_.resize(w, h);
    sizeDelivered_ = true;
    deliver(WM_SIZE, frame_->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(w, h));
}

void QtWindowPeer::frameStateChanged() {
    if (destroyed_) return;
    const bool nowIconic = frame_->isMinimized();
    // Only entering or leaving the minimised state counts; going between normal and maximised is
    // reported by clientResized.
    if (nowIconic == iconic_) return;
    iconic_ = nowIconic;
    sizeDelivered_ = true;
    if (iconic_) {
        // From here the window draws its icon on a 32 by 32 surface, which present turns into the
        // frame's icon.
        surface_.resize(kIconSize, kIconSize);
        deliver(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(kIconSize, kIconSize));
    } else {
        // The waiting place is applied first, so the client size read below already reflects it.
        if (placeOnRestore_) {
            placeOnRestore_ = false;
            applyOuterSize();
        }
        const qreal s = scale();
        const int w = std::max(1, int(client_->width() * s));
        const int h = std::max(1, int(client_->height() * s));
        surface_.resize(w, h);
        deliver(WM_SIZE, frame_->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(w, h));
        // The surface held the icon until now, so the whole client has to be drawn again.
        invalidate(nullptr, true);
    }
}

void QtWindowPeer::frameMovedOrResized(bool resized) {
    if (destroyed_) return;
    learnFrameMargins();
    // Attr and requestedOuter_ keep the normal placement, which a minimised or maximised geometry
    // would overwrite.
    if (frame_->isMinimized() || frame_->isMaximized() || !frame_->isVisible()) return;
    RECT r = windowRect();
    window_.Attr.X = r.left, window_.Attr.Y = r.top;
    if (resized) window_.Attr.W = r.right - r.left, window_.Attr.H = r.bottom - r.top;
    requestedOuter_ = r;
}

void QtWindowPeer::closeRequested() {
    deliver(WM_CLOSE, 0, 0);
}

bool QtWindowPeer::setTimer(UINT id, UINT ms) {
    // Setting a timer again under the same id replaces it, even when it moves between the
    // one-second timer and an ordinary one.
    killTimer(id);
    if (ms == 1000) {
        // The one-second timer keeps step with the wall clock's seconds.
        secondTimer_ = std::make_unique<SecondTimer>([this, id] { deliver(WM_TIMER, id, 0); });
        if (secondTimer_->isValid()) {
            secondTimerId_ = id;
            return true;
        }
        // If the clock-aligned timer cannot be set up, an ordinary QTimer of 1000 ms below takes
        // over.
        secondTimer_.reset();
    }
    auto t = std::make_unique<QTimer>();
    // Qt's default coarse timers may be off by about 5 percent.
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t.get(), &QTimer::timeout, [this, id] { deliver(WM_TIMER, id, 0); });
    t->start(int(ms));
    timers_[id] = std::move(t);
    return true;
}

bool QtWindowPeer::killTimer(UINT id) {
    if (secondTimer_ && secondTimerId_ == id) {
        secondTimer_.reset();
        return true;
    }
    return timers_.erase(id) > 0;
}

void QtWindowPeer::setCapture(bool on) {
    // Qt grabs the mouse for the client while a button is held; an explicit grab is only
    // needed for captures that outlive the press.
    if (on)
        client_->setMouseGrabEnabled(true);
    else
        client_->setMouseGrabEnabled(false);
}

void QtWindowPeer::clipCursor(const RECT* rect) {
    // Qt offers no confinement, so the pointer is pulled back into the rectangle as it moves.
    if (!rect) {
        clipTimer_.reset();
        return;
    }
    // Stored even when the timer is already running, so a new rectangle takes effect at the next
    // tick.
    clipRect_ = *rect;
    if (!clipTimer_) {
        clipTimer_ = std::make_unique<QTimer>();
        clipTimer_->setInterval(8);
        QObject::connect(clipTimer_.get(), &QTimer::timeout, [this] {
            const qreal s = scale();
            const QPoint p = QCursor::pos();
            // The right edge is exclusive, hence the minus 1. std::clamp needs its upper bound not
            // below the lower one: for an empty rectangle with left and right both 100, max gives
            // 100 instead of 99.
            const int x = std::clamp(int(p.x() * s), clipRect_.left,
                                     std::max(clipRect_.left, clipRect_.right - 1));
            const int y = std::clamp(int(p.y() * s), clipRect_.top,
                                     std::max(clipRect_.top, clipRect_.bottom - 1));
            const QPoint q(int(x / s), int(y / s));
            if (q != p) QCursor::setPos(q);
        });
        clipTimer_->start();
    }
}

POINT QtWindowPeer::clientOrigin() const {
    const qreal s = scale();
    // The container covers the same area as the client window, so its corner is the client's
    // origin.
    QPoint p = container_->mapToGlobal(QPoint(0, 0));
    return {int(p.x() * s), int(p.y() * s)};
}

int QtWindowPeer::systemMetric(int index) const {
    switch (index) {
    case SM_CXFRAME:
        return frameless_ ? kBorder : platform_.frameMargins().left();
    case SM_CYFRAME:
        return frameless_ ? kBorder : platform_.frameMargins().bottom();
    case SM_CYCAPTION:
        // The top margin holds the caption and the sizing border, and the bottom margin the border
        // alone: 24 less 1 leaves a caption of 23.
        return frameless_ ? 0 : platform_.frameMargins().top() - platform_.frameMargins().bottom();
    case SM_CYMENU:
        // Without a menu bar this is 0, so clientSizeForOuter takes nothing off for it.
        return menuBar_ ? int(menuBar_->sizeHint().height() * scale()) : 0;
    default:
        return platform_.systemMetric(index);
    }
}

} // namespace mirelo::owl
