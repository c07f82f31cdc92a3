// The window manager's move of a top-level window on X11, started by a press inside it.
//
// Implements: _NET_WM_MOVERESIZE (move, left button) for the top-level window from the press's
// screen point, after letting go of the pointer grab the press made, when the window manager
// supports the request. Qt's own call (6.4) starts the move from the last point the top-level
// window saw the pointer at; a press on a child window leaves that point stale.
// Does not: anything off X11, sizing, the keyboard move.
#pragma once

#include <QPoint>

class QWindow;

namespace mirelo::owl {

// The screen point is in device pixels. False when there is no X11 or the window manager does
// not offer the request.
bool StartX11Move(QWindow& topLevel, QPoint screen);

} // namespace mirelo::owl
