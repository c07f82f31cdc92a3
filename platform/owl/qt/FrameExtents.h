// The window manager's frame of a window before it is mapped: asked for with
// _NET_REQUEST_FRAME_EXTENTS and read from _NET_FRAME_EXTENTS, so that a size computed from the
// frame (a window fitted to its picture) is right from the first show.
//
// Implements: the request and a short wait for the answer, on X11 with an EWMH window manager.
// Does not: anything elsewhere, or with a window manager that does not offer the request (the
// window then learns its frame when it is mapped).
#pragma once

#include "platform/owl/WindowBackend.h"

#include <optional>

class QWindow;

namespace mirelo::owl {

std::optional<FrameMargins> RequestFrameExtents(QWindow* window);

} // namespace mirelo::owl
