/*
 * Gives a window object its life: it makes the desktop window through a core, routes messages, and
 * turns window calls into requests to that core. A message sent to the window goes first through
 * the response tables, from the most derived class down, and reaches the default processing only
 * when no entry answers it. Create must come before calls that act on the desktop; until then most
 * do nothing and return false or an empty value. The frame class adds a menu bar during setup.
 */
#include "Window.h"

#include "Application.h"
#include "DC.h"
#include "Menu.h"
#include "Platform.h"
#include "platform/kernel/Verify.h"

#include <algorithm>
#include <string_view>

using mirelo::owl::CurrentPlatform;

TWindow::TWindow(TWindow* parent, const char* title) : text_(title ? title : ""), parent_(parent) {
    Attr.Style = WS_OVERLAPPEDWINDOW;
}

TWindow::~TWindow() {
    paintDC_.reset(); // before the surface it draws on
    core_.reset();
}

// Calling this again returns true without a second SetupWindow. The core is in place, title
// included, before SetupWindow runs, so an override can already set timers or move the window.
// With no platform it returns false and leaves the object unchanged, so a later call can succeed.
bool TWindow::Create() {
    if (core_) return true;
    auto* platform = CurrentPlatform();
    if (!platform) return false;
    core_ = std::make_unique<mirelo::owl::WindowCore>(*this, *platform);
    core_->setTitle(text_);
    SetupWindow();
    return true;
}

void TWindow::CloseWindow(int retVal) {
    if (CanClose()) Destroy(retVal);
}

void TWindow::ShutDownWindow(int retVal) {
    Destroy(retVal);
}

// destroying_ is set before CleanupWindow so that an override which closes the window again
// returns here at once instead of recursing. It is never cleared, so an object has one desktop
// window in its life. retVal matters only for the application's main window.
void TWindow::Destroy(int retVal) {
    if (!core_ || destroying_) return;
    destroying_ = true;
    CleanupWindow();
    // The core stays until the object goes: its surface outlives the DCs the destructor frees.
    core_->destroy();
    if (auto* app = TApplication::Current(); app && app->GetMainWindow() == this)
        app->MainWindowDestroyed(retVal);
}

TApplication* TWindow::GetApplication() const {
    return TApplication::Current();
}

// A table entry replaces the default: a class that answers WM_CLOSE gets no CanClose question
// unless its handler calls CloseWindow or DefaultProcessing itself.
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
        // The low four bits of a system command are not part of its code, so 0xF063 is masked to
        // 0xF060, which is SC_CLOSE.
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
            // Sent as a message rather than closed directly, so that a class's own WM_CLOSE entry
            // is tried first.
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
    // Agrees to the session's end without asking CanClose; a class that may refuse must answer
    // this message in its table.
    case WM_QUERYENDSESSION:
        return 1;
    default:
        return 0;
    }
}

void TWindow::SetWindowText(const char* text) {
    const std::string_view title = text ? text : "";
    // The clock sets its title at every paint; the desktop hears only of changes.
    if (title == text_) return;
    text_ = title;
    if (core_) core_->setTitle(text_);
}

bool TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    if (!core_) return false;
    core_->moveWindow({x, y, x + w, y + h});
    if (repaint) Invalidate(true);
    return true;
}

RECT TWindow::GetWindowRect() const {
    return core_ ? core_->windowRect() : RECT{};
}

RECT TWindow::GetClientRect() const {
    return core_ ? core_->clientRect() : RECT{};
}

bool TWindow::IsIconic() const {
    return core_ && core_->isIconic();
}
bool TWindow::IsZoomed() const {
    return core_ && core_->isZoomed();
}

// Works in a fixed order: stacking, then placement, then visibility. An insertAfter other than the
// two topmost values changes nothing.
bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!core_) return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            core_->setTopmost(true);
        else if (insertAfter == HWND_NOTOPMOST)
            core_->setTopmost(false);
    }
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        const RECT r = core_->windowRect();
        // The flagged half is filled from the present rectangle: with left 100 and right 500,
        // SWP_NOSIZE makes cx 400. If the result equals the present placement, no move is
        // requested.
        if (flags & SWP_NOMOVE) x = r.left, y = r.top;
        if (flags & SWP_NOSIZE) cx = r.right - r.left, cy = r.bottom - r.top;
        if (x != r.left || y != r.top || cx != r.right - r.left || cy != r.bottom - r.top)
            core_->moveWindow({x, y, x + cx, y + cy});
    }
    // Before the application first shows its main window, the show command decides how.
    auto* app = TApplication::Current();
    const bool awaitingFirstShow = app && app->GetMainWindow() == this && !core_->isVisible();
    if ((flags & SWP_SHOWWINDOW) && !awaitingFirstShow) core_->show(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) core_->show(SW_HIDE);
    return true;
}

// Returns whether the window was visible before the call, not whether the call succeeded.
bool TWindow::Show(int showCmd) {
    if (!core_) return false;
    const bool wasVisible = core_->isVisible();
    core_->show(showCmd);
    return wasVisible;
}

bool TWindow::SetTimer(UINT id, UINT milliseconds, void*) {
    return core_ && core_->backend().setTimer(id, milliseconds);
}

bool TWindow::SetTimerAt(UINT id, long long wallSecond) {
    // The core outlives the desktop window, so a non-null core_ alone does not prove there is
    // still a window to time.
    return core_ && !core_->isDestroyed() && core_->backend().setTimerAt(id, wallSecond);
}

bool TWindow::KillTimer(UINT id) {
    return core_ && !core_->isDestroyed() && core_->backend().killTimer(id);
}

void TWindow::InvalidateRect(const RECT*, bool erase) {
    // The clock always repaints its whole client area: a rectangle would only narrow the erase.
    if (core_) core_->invalidate(erase);
}

void TWindow::SetCapture() {
    if (core_) core_->backend().setCapture(true);
}

void TWindow::ReleaseCapture() {
    if (core_) core_->backend().setCapture(false);
}

void TWindow::ClipCursor(const RECT* rect) {
    if (core_) core_->backend().clipCursor(rect);
}

// With the client origin at (300, 200), screen point (310, 225) becomes (10, 25). Before Create
// the origin counts as (0, 0) and the point comes back unchanged.
POINT TWindow::ScreenToClient(POINT p) const {
    const POINT o = core_ ? core_->clientOrigin() : POINT{};
    return {p.x - o.x, p.y - o.y};
}

POINT TWindow::ClientToScreen(POINT p) const {
    const POINT o = core_ ? core_->clientOrigin() : POINT{};
    return {p.x + o.x, p.y + o.y};
}

int TWindow::GetSystemMetrics(int index) const {
    if (core_) return core_->systemMetric(index);
    auto* platform = CurrentPlatform();
    return platform ? platform->systemMetric(index) : 0;
}

mirelo::gdi::Surface& TWindow::ClientSurface() {
    MIRELO_VERIFY(core_);
    return core_->surface();
}

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow*, bool, void*)
    : TWindow(parent, title) {}

TFrameWindow::~TFrameWindow() = default;

// Only stores the name, which SetupWindow reads once, so it must be called before Create. Null or
// empty means no menu bar.
void TFrameWindow::AssignMenu(const char* menuName) {
    menuName_ = menuName ? menuName : "";
}

void TFrameWindow::SetIcon(TApplication*, const char*) {
    // The frame draws no icon of its own: the minimised window paints itself.
}

// A derived class that overrides this must call it to get its menu bar. A menu that is not valid
// leaves the frame without a bar, but Create still succeeds.
void TFrameWindow::SetupWindow() {
    TWindow::SetupWindow();
    if (menuName_.empty()) return;
    menu_ = std::make_unique<TMenu>(nullptr, menuName_.c_str());
    if (auto* core = Core(); core && menu_->IsValid()) core->setMenuBar(*menu_);
}
