// The mouse and the Shift key: dragging the face, the automatic layout again, the frameless
// window moved by its client area, and the pop-up menu, from the mouse or the keyboard.
#include "ClockWindow.h"

#include "platform/owl/Application.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/Menu.h"

namespace {

constexpr int kPopupMenu = 800;

// Half-open: left and top inside, right and bottom outside.
bool Inside(const RECT& r, const POINT& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

void TClockWindow::EvLButtonDown(UINT keys, const POINT& point) {
    if (!Inside(face.faceRect, point)) return;
    face.faceSet = 1;
    tracking = 1;
    SetCapture();
    DrawRubberBand(*clientDC);
    // Shift that went down before the button came while no drag was on: the press carries it,
    // and the drag keeps the size as when Shift comes after the button.
    if (keys & MK_SHIFT) EvKeyDown(VK_SHIFT, 1, 0);
}

void TClockWindow::EvMouseMove(UINT, const POINT& point) {
    if (!tracking || !Inside(GetClientRect(), point)) return;
    DrawRubberBand(*clientDC);
    face.centerX = std::int16_t(point.x);
    face.centerY = std::int16_t(point.y);
    UpdateFaceGeometry();
    SetFaceRect();
    DrawRubberBand(*clientDC);
}

void TClockWindow::EvLButtonUp(UINT keys, const POINT&) {
    if (!tracking) return;
    // Shift held at the release keeps the size, whether or not its key went down here.
    if (keys & MK_SHIFT) EvKeyDown(VK_SHIFT, 1, 0);
    tracking = 0;
    ReleaseCapture();
    DrawRubberBand(*clientDC);
    ComposeFrame();
}

void TClockWindow::EvKeyDown(UINT key, UINT, UINT) {
    // Shift counts only during a drag. The floating flag outlasts the key, so the face keeps its
    // size after the drop.
    if (key == VK_SHIFT && tracking) floating = 1, shiftDown = 1;
}

void TClockWindow::EvKeyUp(UINT key, UINT, UINT) {
    if (key != VK_SHIFT) return;
    shiftDown = 0;
    // Lifts the limit UpdateFaceGeometry puts on the cursor, even if the button was released
    // before the key.
    ClipCursor(nullptr);
}

void TClockWindow::EvLButtonDblClk(UINT, const POINT&) {
    if (noFrame) {
        RestartWithToggledFrame();
        return;
    }
    face.faceSet = 0;
    floating = 0;
    UpdateFaceGeometry();
    ComposeFrame();
}

void TClockWindow::EvNCLButtonDblClk(UINT hitTest, const POINT& point) {
    // EvNCHitTest reports the frameless client area as caption, so double-clicks there arrive as
    // non-client messages.
    if (noFrame) {
        EvLButtonDblClk(0, point);
        return;
    }
    DefaultProcessing({WM_NCLBUTTONDBLCLK, hitTest, MAKELPARAM(point.x, point.y)});
}

UINT TClockWindow::EvNCHitTest(const POINT& screenPoint) {
    // Answering caption lets the system drag the frameless window by its client area.
    if (noFrame && Inside(GetClientRect(), ScreenToClient(screenPoint))) return HTCAPTION;
    return UINT(DefaultProcessing({WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y)}));
}

namespace {

void OpenPopup(TClockWindow& w, POINT at) {
    TMenu menu(w.GetApplication()->GetInstance(), MAKEINTRESOURCE(kPopupMenu));
    // Nothing opens when the menu has no first submenu.
    if (HMENU popup = menu.GetSubMenu(0))
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, w.GetHandle(),
                       nullptr);
}

} // namespace

void TClockWindow::EvRButtonDown(UINT, const POINT& point) {
    POINT at = point;
    if (!noFrame && !IsIconic()) {
        const RECT r = GetWindowRect();
        at.x += r.left, at.y += r.top;
    }
    OpenPopup(*this, at);
}

void TClockWindow::EvNCRButtonDown(UINT hitTest, const POINT& point) {
    EvRButtonDown(hitTest, point);
}

void TClockWindow::EvContextMenu(UINT, const POINT& screenPoint) {
    // The keyboard's request has no point: the menu opens at the window's centre, as the
    // desktop's context menus do, so that a frameless clock too has a way to its commands.
    POINT at = screenPoint;
    if (at.x == -1 && at.y == -1) {
        const RECT r = GetWindowRect();
        at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    OpenPopup(*this, at);
}
