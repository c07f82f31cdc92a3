// Input of the client window as the messages the window's response table takes.
//
// Implements: left and right button presses, releases and double-clicks with key flags and
// client points in device pixels; mouse moves; Shift, Control, Escape, letters and digits as
// virtual keys; the Menu key and Shift+F10 as WM_CONTEXTMENU; the focus; a press on a client area
// that answers HTCAPTION moves the window (the window manager's move of the frame, or our own
// where it refuses).
// Does not: wheel, middle button, other keys, or a window menu.
#include "QtWindow.h"
#include "platform/owl/Messages.h"
#include "platform/owl/Window.h"
#include "platform/owl/WindowCore.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace mirelo::owl {

namespace {

UINT keyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

UINT virtualKey(const QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Shift) return VK_SHIFT;
    if (key == Qt::Key_Control) return VK_CONTROL;
    if (key == Qt::Key_Escape) return VK_ESCAPE;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return UINT(key);
    return 0;
}

// A point in device pixels, packed as two 16-bit halves.
LPARAM pointParam(const QtWindow& owner, QPointF p) {
    const qreal s = owner.scale();
    return MAKELPARAM(int(p.x() * s), int(p.y() * s));
}

UINT hitTest(QtWindow& owner, LPARAM screen) {
    return UINT(owner.core().window().SendMessage(WM_NCHITTEST, 0, screen));
}

} // namespace

void ClientWindow::mousePressEvent(QMouseEvent* e) {
    if (!owner_.alive()) return;
    const LPARAM screen = pointParam(owner_, e->globalPosition());
    if (hitTest(owner_, screen) == HTCAPTION) {
        if (e->button() == Qt::LeftButton)
            owner_.startMove(e->globalPosition().toPoint());
        else if (e->button() == Qt::RightButton)
            owner_.core().deliver(WM_NCRBUTTONDOWN, HTCAPTION, screen);
        return;
    }
    const UINT keys = keyFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton)
        owner_.core().deliver(WM_LBUTTONDOWN, keys, pointParam(owner_, e->position()));
    else if (e->button() == Qt::RightButton)
        owner_.core().deliver(WM_RBUTTONDOWN, keys, pointParam(owner_, e->position()));
}

void ClientWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!owner_.alive()) return;
    if (e->button() == Qt::LeftButton && owner_.endMove()) return;
    const UINT keys = keyFlags(e->buttons(), e->modifiers());
    if (e->button() == Qt::LeftButton)
        owner_.core().deliver(WM_LBUTTONUP, keys, pointParam(owner_, e->position()));
    else if (e->button() == Qt::RightButton)
        owner_.core().deliver(WM_RBUTTONUP, keys, pointParam(owner_, e->position()));
}

void ClientWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!owner_.alive() || e->button() != Qt::LeftButton) return;
    const LPARAM screen = pointParam(owner_, e->globalPosition());
    if (hitTest(owner_, screen) == HTCAPTION)
        owner_.core().deliver(WM_NCLBUTTONDBLCLK, HTCAPTION, screen);
    else
        owner_.core().deliver(WM_LBUTTONDBLCLK, keyFlags(e->buttons(), e->modifiers()),
                              pointParam(owner_, e->position()));
}

void ClientWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!owner_.alive() || owner_.followMove(e->globalPosition().toPoint())) return;
    owner_.core().deliver(WM_MOUSEMOVE, keyFlags(e->buttons(), e->modifiers()),
                          pointParam(owner_, e->position()));
}

void ClientWindow::keyPressEvent(QKeyEvent* e) {
    if (!owner_.alive()) return;
    // The desktop's keys for a context menu.
    const bool shiftF10 = e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier);
    if ((e->key() == Qt::Key_Menu || shiftF10) && !e->isAutoRepeat()) {
        owner_.core().deliver(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
        return;
    }
    if (UINT vk = virtualKey(e))
        owner_.core().deliver(WM_KEYDOWN, vk, MAKELPARAM(1, e->isAutoRepeat() ? 0x4000 : 0));
}

void ClientWindow::keyReleaseEvent(QKeyEvent* e) {
    if (!owner_.alive() || e->isAutoRepeat()) return;
    if (UINT vk = virtualKey(e)) owner_.core().deliver(WM_KEYUP, vk, MAKELPARAM(1, 0xC000));
}

void ClientWindow::focusInEvent(QFocusEvent*) {
    if (owner_.alive()) owner_.core().deliver(WM_SETFOCUS);
}

} // namespace mirelo::owl
