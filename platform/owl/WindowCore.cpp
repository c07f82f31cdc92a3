#include "WindowCore.h"

#include "DamageBoxes.h"

#include "Messages.h"
#include "Platform.h"
#include "Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pixels.h"

#include <algorithm>

namespace mirelo::owl {

namespace {

int widthOf(const RECT& r) {
    return r.right - r.left;
}
int heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// The class background, COLOR_WINDOW, over the whole surface. A colour surface is filled when
// first used: before the first showing the window is sized several times, and only its last
// size is ever seen.
void erase(gdi::Surface& surface) {
    const std::uint32_t pixel = gdi::pixelFor(GetSysColor(COLOR_WINDOW), surface.isMono());
    if (!surface.isMono()) {
        surface.fillWhenUsed(pixel);
        return;
    }
    for (int y = 0; y < surface.height(); ++y)
        std::fill_n(surface.row(y), surface.stride(), pixel);
    surface.addDamage({0, 0, surface.width(), surface.height()});
}

} // namespace

WindowCore::WindowCore(TWindow& window, Platform& platform)
    : window_(window), platform_(platform), frameless_((window.Attr.Style & WS_POPUP) != 0) {
    backend_ = platform.createWindow(*this);
    frame_ = backend_->initialFrame();
    RECT r = platform.defaultWindowRect();
    if (window.Attr.X != CW_USEDEFAULT && window.Attr.W != CW_USEDEFAULT)
        r = {window.Attr.X, window.Attr.Y, window.Attr.X + window.Attr.W,
             window.Attr.Y + window.Attr.H};
    outer_ = normal_ = limited(r);
    recordNormal();
    const SIZE client = clientFor(outer_);
    backend_->resizeSurface(surface_, client.cx, client.cy, true);
    erase(surface_);
    backend_->setGeometry(outer_, client);
}

WindowCore::~WindowCore() {
    destroy();
}

SIZE WindowCore::clientFor(const RECT& outer) const {
    const int cx = widthOf(outer) - frame_.left - frame_.right;
    const int cy = heightOf(outer) - frame_.top - frame_.bottom - menuHeight_;
    return {std::max(cx, 0), std::max(cy, 0)};
}

RECT WindowCore::limited(const RECT& outer) const {
    // No window is larger than all screens together: a size saved on a bigger desktop, or
    // edited by hand, must not ask for gigabytes of surface.
    const RECT screens = platform_.screenArea();
    const int w = std::clamp(widthOf(outer), 0, std::max(widthOf(screens), 1));
    const int h = std::clamp(heightOf(outer), 0, std::max(heightOf(screens), 1));
    return {outer.left, outer.top, outer.left + w, outer.top + h};
}

void WindowCore::recordNormal() {
    window_.Attr.X = normal_.left, window_.Attr.Y = normal_.top;
    window_.Attr.W = widthOf(normal_), window_.Attr.H = heightOf(normal_);
}

void WindowCore::resizeClient(SIZE client, UINT sizeType) {
    backend_->resizeSurface(surface_, client.cx, client.cy, sizeType != SIZE_MINIMIZED);
    erase(surface_);
    sizeDelivered_ = true;
    deliver(WM_SIZE, sizeType, MAKELPARAM(client.cx, client.cy));
    invalidate(true);
}

UINT WindowCore::sizeType() const {
    return state_ == ShowState::Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void WindowCore::clientChanged() {
    const SIZE client = clientFor(outer_);
    if (client.cx == surface_.width() && client.cy == surface_.height()) return;
    // Before the first show nobody has been told a size yet; afterwards it is a size change.
    if (sizeDelivered_) {
        resizeClient(client, sizeType());
        return;
    }
    backend_->resizeSurface(surface_, client.cx, client.cy, true);
    erase(surface_);
}

// ---- requests ----

void WindowCore::setTitle(const std::string& text) {
    backend_->setTitle(text);
}

void WindowCore::moveWindow(const RECT& requested) {
    const RECT r = limited(requested);
    normal_ = r;
    recordNormal();
    if (state_ == ShowState::Minimized) {
        // A minimised window stays minimised and takes the place when it is restored.
        placeOnRestore_ = true;
        return;
    }
    const bool wasZoomed = state_ == ShowState::Maximized;
    outer_ = r;
    const SIZE client = clientFor(r);
    if (wasZoomed) {
        state_ = ShowState::Normal;
        backend_->setState(state_, visible_);
    }
    backend_->setGeometry(r, client);
    // The new client size is known now, and the window hears of it before the call returns.
    if (wasZoomed || client.cx != surface_.width() || client.cy != surface_.height())
        resizeClient(client, SIZE_RESTORED);
}

void WindowCore::show(int cmd) {
    if (destroyed_) return;
    if (cmd == SW_HIDE) {
        visible_ = false;
        backend_->setState(state_, false);
        return;
    }
    const bool firstShow = !visible_;
    visible_ = true;
    if (firstShow) showProgramIcon();
    ShowState target = state_;
    switch (cmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        target = ShowState::Minimized;
        break;
    case SW_SHOWMAXIMIZED:
        target = ShowState::Maximized;
        break;
    case SW_RESTORE:
        if (state_ == ShowState::Minimized)
            target = beforeMinimize_;
        else if (state_ == ShowState::Maximized)
            target = ShowState::Normal;
        break;
    case SW_SHOWNORMAL:
        target = ShowState::Normal;
        break;
    default:
        break;
    }
    // A window's first showing in its normal state tells it its size.
    if (!sizeDelivered_ && state_ == ShowState::Normal && target == ShowState::Normal) {
        sizeDelivered_ = true;
        deliver(WM_SIZE, SIZE_RESTORED, MAKELPARAM(surface_.width(), surface_.height()));
    }
    const bool changes = target != state_;
    if (changes) enterState(target);
    backend_->setState(state_, true);
}

void WindowCore::enterState(ShowState target) {
    const ShowState from = state_;
    state_ = target;
    switch (target) {
    case ShowState::Minimized:
        beforeMinimize_ = from;
        resizeClient({IconSize, IconSize}, SIZE_MINIMIZED);
        return;
    case ShowState::Maximized: {
        // The frame's sides and bottom lie beyond the work area, as the caption does not.
        const RECT work = platform_.workArea();
        outer_ = {work.left - frame_.left, work.top - frame_.bottom, work.right + frame_.right,
                  work.bottom + frame_.bottom};
        if (from == ShowState::Minimized) showProgramIcon();
        resizeClient(clientFor(outer_), SIZE_MAXIMIZED);
        return;
    }
    case ShowState::Normal: {
        // Back from maximised the window manager puts the window where it was; a place set while
        // minimised is ours to give.
        if (from == ShowState::Maximized || placeOnRestore_) outer_ = normal_;
        if (placeOnRestore_) backend_->setGeometry(outer_, clientFor(outer_));
        placeOnRestore_ = false;
        if (from == ShowState::Minimized) showProgramIcon();
        resizeClient(clientFor(outer_), SIZE_RESTORED);
        return;
    }
    }
}

void WindowCore::showProgramIcon() {
    const auto& icon = ProgramIcon();
    if (!icon.empty()) backend_->setIcon(icon);
}

void WindowCore::setTopmost(bool topmost) {
    backend_->setTopmost(topmost);
}

void WindowCore::setMenuBar(const MenuItem* bar) {
    const int height = backend_->setMenuBar(bar);
    if (height == menuHeight_) return;
    menuHeight_ = height;
    if (state_ == ShowState::Minimized) return;
    backend_->setGeometry(outer_, clientFor(outer_));
    clientChanged();
}

void WindowCore::trackPopup(const MenuItem& popup, POINT screen) {
    if (destroyed_) return;
    if (const UINT id = backend_->trackPopup(popup, screen))
        backend_->post([this, id] { deliver(WM_COMMAND, id); });
}

WindowCore::CommandState WindowCore::commandState(UINT id) {
    TCommandEnabler ce(id);
    window_.SendMessage(WM_COMMAND_ENABLE, id, reinterpret_cast<LPARAM>(&ce));
    return {ce.enabled, ce.checkSet, ce.checked == TCommandEnabler::Checked};
}

void WindowCore::invalidate(bool erase) {
    eraseQueued_ = eraseQueued_ || erase;
    if (paintPending_ || destroyed_) return;
    paintPending_ = true;
    backend_->schedulePaint();
}

void WindowCore::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
    paintPending_ = false;
    backend_->destroy();
}

RECT WindowCore::windowRect() const {
    return state_ == ShowState::Minimized ? normal_ : outer_;
}

POINT WindowCore::clientOrigin() const {
    if (state_ == ShowState::Minimized) return {normal_.left, normal_.top};
    return {outer_.left + frame_.left, outer_.top + frame_.top + menuHeight_};
}

int WindowCore::systemMetric(int index) const {
    switch (index) {
    case SM_CXFRAME:
        return frame_.left;
    case SM_CYFRAME:
        return frame_.bottom;
    case SM_CYCAPTION:
        return frame_.top - frame_.bottom;
    case SM_CYMENU:
        return menuHeight_;
    default:
        return platform_.systemMetric(index);
    }
}

// ---- facts ----

void WindowCore::frameKnown(const FrameMargins& frame) {
    // The frame of the normal window, learnt once: a maximised window often loses its borders
    // (and says so before it says it is maximised), while the metrics, the placement and a
    // restore all speak of the normal frame.
    if (frame_.exact || state_ != ShowState::Normal) return;
    const bool sizeChanges = !frame.sameSize(frame_);
    frame_ = frame;
    if (!sizeChanges || destroyed_) return;
    // The outer rectangle stays where it was asked to be; the client takes what the real frame
    // leaves of it.
    clientChanged();
}

void WindowCore::moved(POINT p) {
    if (destroyed_ || state_ != ShowState::Normal) return;
    if (p.x == outer_.left && p.y == outer_.top) return;
    outer_ = {p.x, p.y, p.x + widthOf(outer_), p.y + heightOf(outer_)};
    normal_ = outer_;
    recordNormal();
}

void WindowCore::resized(SIZE client) {
    if (destroyed_ || state_ == ShowState::Minimized) return;
    if (client.cx == surface_.width() && client.cy == surface_.height()) return;
    outer_.right = outer_.left + client.cx + frame_.left + frame_.right;
    outer_.bottom = outer_.top + client.cy + frame_.top + frame_.bottom + menuHeight_;
    if (state_ == ShowState::Normal) {
        normal_ = outer_;
        recordNormal();
    }
    resizeClient(client, sizeType());
}

void WindowCore::stateChanged(ShowState state) {
    if (destroyed_ || state == state_) return;
    enterState(state);
}

void WindowCore::exposed() {
    if (destroyed_) return;
    if (!everExposed_) {
        everExposed_ = true;
        invalidate(true);
        return;
    }
    // The surface keeps its pixels: an uncovered window is shown again without a paint.
    targetChanged();
}

void WindowCore::targetChanged() {
    // Before the first exposure there is nothing to show again: the first paint comes then.
    if (destroyed_ || !everExposed_) return;
    surface_.addDamage(clientRect());
    presentDamage();
}

void WindowCore::paintDue() {
    if (!paintPending_ || destroyed_) return;
    const bool erase = eraseQueued_;
    paintPending_ = eraseQueued_ = false;
    deliver(WM_PAINT, erase, 0);
}

void WindowCore::deliver(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (destroyed_) return;
    window_.SendMessage(msg, wParam, lParam);
    presentDamage();
}

void WindowCore::presentDamage() {
    // A hidden window shows nothing. Its damage is dropped, not kept: the window's next exposure
    // shows the whole surface again.
    if (destroyed_ || !visible_) {
        surface_.clearDamage();
        return;
    }
    if (!surface_.hasDamage()) return;
    if (state_ == ShowState::Minimized) {
        // The minimised window is its own icon.
        IconImage image{surface_.width(), surface_.height(), {}};
        image.argb.reserve(std::size_t(image.width) * image.height);
        for (int y = 0; y < surface_.height(); ++y)
            for (int x = 0; x < surface_.width(); ++x)
                image.argb.push_back(0xFF000000u | gdi::toPixel(gdi::colorAt(surface_, x, y)));
        backend_->setIcon({&image, 1});
    } else {
        backend_->present(surface_, DamageBoxes(surface_.damage()));
    }
    surface_.clearDamage();
}

void DeliverMessage(TWindow& window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (WindowCore* core = window.Core())
        core->deliver(msg, wParam, lParam);
    else
        window.SendMessage(msg, wParam, lParam);
}

} // namespace mirelo::owl
