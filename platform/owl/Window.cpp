#include "Window.h"

#include "Application.h"
#include "DC.h"

#include <algorithm>
#include <cassert>

using mirelo::owl::CurrentPlatform;

TWindow::TWindow(TWindow* parent, const char* title) : parent_(parent), title_(title ? title : "") {
    Attr.Style = WS_OVERLAPPEDWINDOW;
}

TWindow::~TWindow() {
    paintDC_.reset(); // before the surface it draws on
    if (peer_) peer_->destroy();
}

bool TWindow::Create() {
    if (peer_) return true;
    auto* platform = CurrentPlatform();
    if (!platform) return false;
    peer_ = platform->createWindow(*this);
    if (!peer_) return false;
    peer_->setTitle(title_);
    SetupWindow();
    return true;
}

void TWindow::CloseWindow(int retVal) {
    if (CanClose()) Destroy(retVal);
}

void TWindow::ShutDownWindow(int retVal) {
    Destroy(retVal);
}

void TWindow::Destroy(int retVal) {
    if (!peer_ || destroying_) return;
    destroying_ = true;
    CleanupWindow();
    // The peer stays until the object goes: its surface outlives the DCs the destructor frees.
    peer_->destroy();
    if (auto* app = TApplication::Current(); app && app->GetMainWindow() == this)
        app->MainWindowDestroyed(retVal);
}

TApplication* TWindow::GetApplication() const {
    return TApplication::Current();
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage m{msg, wParam, lParam};
    LRESULT result = 0;
    if (!Dispatch(m, result)) result = DefaultProcessing(m);
    return result;
}

bool TWindow::Dispatch(const TMessage&, LRESULT&) {
    return false;
}

LRESULT TWindow::DefaultProcessing(const TMessage& m) {
    switch (m.message) {
    case WM_PAINT:
        PaintNow(m.wParam != 0);
        return 0;
    case WM_CLOSE:
        CloseWindow(0);
        return 0;
    case WM_SYSCOMMAND:
        switch (UINT(m.wParam) & 0xFFF0) {
        case SC_RESTORE:
            Show(SW_RESTORE);
            break;
        case SC_MINIMIZE:
            Show(SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            Show(SW_SHOWMAXIMIZED);
            break;
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        }
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCLBUTTONDBLCLK:
        // A double-click on the caption maximises or restores.
        if (m.wParam == HTCAPTION) Show(IsZoomed() ? SW_RESTORE : SW_SHOWMAXIMIZED);
        return 0;
    case WM_QUERYENDSESSION:
        return 1;
    default:
        return 0;
    }
}

void TWindow::SetWindowText(const char* text) {
    title_ = text ? text : "";
    if (peer_) peer_->setTitle(title_);
}

bool TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    if (!peer_) return false;
    peer_->moveWindow(x, y, w, h);
    if (repaint) Invalidate(true);
    return true;
}

RECT TWindow::GetWindowRect() const {
    return peer_ ? peer_->windowRect() : RECT{};
}

RECT TWindow::GetClientRect() const {
    if (!peer_) return {};
    auto& s = peer_->clientSurface();
    return {0, 0, s.width(), s.height()};
}

bool TWindow::IsIconic() const {
    return peer_ && peer_->isIconic();
}
bool TWindow::IsZoomed() const {
    return peer_ && peer_->isZoomed();
}
bool TWindow::IsWindowVisible() const {
    return peer_ && peer_->isVisible();
}

bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!peer_) return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            peer_->setTopmost(true);
        else if (insertAfter == HWND_NOTOPMOST)
            peer_->setTopmost(false);
    }
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        RECT r = peer_->windowRect();
        if (flags & SWP_NOMOVE) x = r.left, y = r.top;
        if (flags & SWP_NOSIZE) cx = r.right - r.left, cy = r.bottom - r.top;
        if (x != r.left || y != r.top || cx != r.right - r.left || cy != r.bottom - r.top)
            peer_->moveWindow(x, y, cx, cy);
    }
    // Before the application first shows its main window, the show command decides how.
    auto* app = TApplication::Current();
    const bool awaitingFirstShow = app && app->GetMainWindow() == this && !peer_->isVisible();
    if ((flags & SWP_SHOWWINDOW) && !awaitingFirstShow) peer_->show(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) peer_->show(SW_HIDE);
    return true;
}

bool TWindow::Show(int showCmd) {
    if (!peer_) return false;
    const bool wasVisible = peer_->isVisible();
    peer_->show(showCmd);
    return wasVisible;
}

bool TWindow::SetTimer(UINT id, UINT milliseconds, void*) {
    return peer_ && peer_->setTimer(id, milliseconds);
}

bool TWindow::KillTimer(UINT id) {
    return peer_ && peer_->killTimer(id);
}

void TWindow::InvalidateRect(const RECT* rect, bool erase) {
    if (peer_) peer_->invalidate(rect, erase);
}

void TWindow::SetCapture() {
    capture_ = true;
    if (peer_) peer_->setCapture(true);
}

void TWindow::ReleaseCapture() {
    capture_ = false;
    if (peer_) peer_->setCapture(false);
}

void TWindow::ClipCursor(const RECT* rect) {
    if (peer_) peer_->clipCursor(rect);
}

POINT TWindow::ScreenToClient(POINT p) const {
    POINT o = peer_ ? peer_->clientOrigin() : POINT{};
    return {p.x - o.x, p.y - o.y};
}

POINT TWindow::ClientToScreen(POINT p) const {
    POINT o = peer_ ? peer_->clientOrigin() : POINT{};
    return {p.x + o.x, p.y + o.y};
}

int TWindow::GetSystemMetrics(int index) const {
    if (peer_) return peer_->systemMetric(index);
    auto* platform = CurrentPlatform();
    return platform ? platform->systemMetric(index) : 0;
}

mirelo::gdi::Surface& TWindow::ClientSurface() {
    assert(peer_);
    return peer_->clientSurface();
}

void TWindow::ShowDamage() {
    if (peer_) peer_->present();
}

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow*, bool, void*)
    : TWindow(parent, title) {}

void TFrameWindow::AssignMenu(const char* menuName) {
    menuName_ = menuName ? menuName : "";
}

void TFrameWindow::SetIcon(TApplication*, const char*) {
    // The frame draws no icon of its own: the minimised window paints itself.
}

void TFrameWindow::SetupWindow() {
    TWindow::SetupWindow();
    if (Peer()) Peer()->setMenuBar(!menuName_.empty());
}

namespace mirelo::owl {

void DeliverMessage(TWindow& window, UINT msg, WPARAM wParam, LPARAM lParam) {
    window.SendMessage(msg, wParam, lParam);
    window.ShowDamage();
}

} // namespace mirelo::owl
