#include "NullPlatform.h"

#include "Window.h"

namespace mirelo::owl {

namespace {
constexpr int kIconSize = 32;

int MetricOf(const NullMetrics& m, int index) {
    switch (index) {
    case SM_CXSCREEN:
        return m.cxScreen;
    case SM_CYSCREEN:
        return m.cyScreen;
    case SM_CXFRAME:
        return m.cxFrame;
    case SM_CYFRAME:
        return m.cyFrame;
    case SM_CYCAPTION:
        return m.cyCaption;
    case SM_CYMENU:
        return m.cyMenu;
    case SM_CXICON:
    case SM_CYICON:
        return kIconSize;
    default:
        return 0;
    }
}
} // namespace

NullWindowPeer::NullWindowPeer(TWindow& w, const NullMetrics& m) : window(w), metrics(m) {}

SIZE NullWindowPeer::clientSizeFor(int width, int height) const {
    const bool framed = !(window.Attr.Style & WS_POPUP);
    int cx = width - 2 * metrics.cxFrame;
    int cy = height - 2 * metrics.cyFrame - (framed ? metrics.cyCaption : 0) -
             (menuBar ? metrics.cyMenu : 0);
    return {cx < 0 ? 0 : cx, cy < 0 ? 0 : cy};
}

void NullWindowPeer::resizeClient(UINT sizeType) {
    SIZE s = sizeType == SIZE_MINIMIZED
                 ? SIZE{kIconSize, kIconSize}
                 : clientSizeFor(rect.right - rect.left, rect.bottom - rect.top);
    if (s.cx == surface.width() && s.cy == surface.height() && sizeType == SIZE_RESTORED && !iconic)
        return;
    surface.resize(s.cx, s.cy);
    sizeDelivered = true;
    DeliverMessage(window, WM_SIZE, sizeType, MAKELPARAM(s.cx, s.cy));
}

void NullWindowPeer::moveWindow(int x, int y, int width, int height) {
    if (zoomed || iconic) {
        normalRect = {x, y, x + width, y + height};
        if (iconic) return;
    }
    rect = {x, y, x + width, y + height};
    if (!zoomed) {
        window.Attr.X = x, window.Attr.Y = y, window.Attr.W = width, window.Attr.H = height;
    }
    SIZE s = clientSizeFor(width, height);
    if (s.cx != surface.width() || s.cy != surface.height()) {
        surface.resize(s.cx, s.cy);
        sizeDelivered = true;
        DeliverMessage(window, WM_SIZE, zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
                       MAKELPARAM(s.cx, s.cy));
    }
}

void NullWindowPeer::show(int cmd) {
    showCommands.push_back(cmd);
    // A window's first showing tells it its size, as the original platform did.
    if (!sizeDelivered && cmd != SW_HIDE && cmd != SW_SHOWMINIMIZED && cmd != SW_MINIMIZE &&
        cmd != SW_SHOWMAXIMIZED) {
        visible = true;
        sizeDelivered = true;
        DeliverMessage(window, WM_SIZE, SIZE_RESTORED,
                       MAKELPARAM(surface.width(), surface.height()));
    }
    switch (cmd) {
    case SW_HIDE:
        visible = false;
        return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        visible = true;
        if (!iconic) {
            iconic = true;
            resizeClient(SIZE_MINIMIZED);
        }
        return;
    case SW_SHOWMAXIMIZED:
        visible = true;
        if (!zoomed || iconic) {
            if (!zoomed) normalRect = rect;
            iconic = false, zoomed = true;
            rect = {-metrics.cxFrame, -metrics.cyFrame, metrics.cxScreen + metrics.cxFrame,
                    metrics.cyScreen + metrics.cyFrame};
            resizeClient(SIZE_MAXIMIZED);
        }
        return;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        visible = true;
        if (iconic || zoomed) {
            const bool wasZoomed = zoomed && !iconic;
            iconic = false;
            if (wasZoomed || cmd == SW_SHOWNORMAL) {
                zoomed = false;
                rect = normalRect;
            }
            resizeClient(zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
        }
        return;
    default:
        visible = true;
    }
}

SIZE NullWindowPeer::clientSizeForRect() const {
    return clientSizeFor(rect.right - rect.left, rect.bottom - rect.top);
}

void NullWindowPeer::setMenuBar(bool present) {
    menuBar = present;
    SIZE s = clientSizeForRect();
    if (!iconic && (s.cx != surface.width() || s.cy != surface.height()))
        surface.resize(s.cx, s.cy);
}

void NullWindowPeer::invalidate(const RECT*, bool erase) {
    pendingPaint = true;
    pendingErase = pendingErase || erase;
}

void NullWindowPeer::runPendingPaint() {
    if (!pendingPaint) return;
    bool erase = pendingErase;
    pendingPaint = pendingErase = false;
    DeliverMessage(window, WM_PAINT, erase, 0);
}

void NullWindowPeer::clipCursor(const RECT* r) {
    cursorClipped = r != nullptr;
    cursorClip = r ? *r : RECT{};
}

POINT NullWindowPeer::clientOrigin() const {
    const bool framed = !(window.Attr.Style & WS_POPUP);
    if (iconic) return {rect.left, rect.top};
    return {rect.left + metrics.cxFrame, rect.top + metrics.cyFrame +
                                             (framed ? metrics.cyCaption : 0) +
                                             (menuBar ? metrics.cyMenu : 0)};
}

int NullWindowPeer::systemMetric(int index) const {
    switch (index) {
    case SM_CYMENU:
        return menuBar ? metrics.cyMenu : 0;
    case SM_CYCAPTION:
        return (window.Attr.Style & WS_POPUP) ? 0 : metrics.cyCaption;
    default:
        return MetricOf(metrics, index);
    }
}

std::unique_ptr<WindowPeer> NullPlatform::createWindow(TWindow& window) {
    auto peer = std::make_unique<NullWindowPeer>(window, metrics_);
    RECT r = defaultWindowRect();
    if (window.Attr.X != CW_USEDEFAULT)
        r = {window.Attr.X, window.Attr.Y, window.Attr.X + window.Attr.W,
             window.Attr.Y + window.Attr.H};
    peer->rect = peer->normalRect = r;
    SIZE client = peer->clientSizeForRect();
    peer->surface.resize(client.cx, client.cy);
    window.Attr.X = r.left, window.Attr.Y = r.top;
    window.Attr.W = r.right - r.left, window.Attr.H = r.bottom - r.top;
    lastPeer = peer.get();
    return peer;
}

int NullPlatform::run() {
    return quitCode;
}

int NullPlatform::systemMetric(int index) const {
    return MetricOf(metrics_, index);
}

} // namespace mirelo::owl
