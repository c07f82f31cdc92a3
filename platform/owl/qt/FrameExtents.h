// The frame the window manager gives a framed top-level window, before one is mapped: asked for
// with _NET_REQUEST_FRAME_EXTENTS on an unmapped window of its own and read from
// _NET_FRAME_EXTENTS, so that a size computed from the frame (a window fitted to its picture) is
// right from the first show.
//
// Implements: the request and a short wait for the answer, on X11 with an EWMH window manager.
// Does not: anything elsewhere, or with a window manager that does not offer the request (the
// window then learns its frame when it is mapped).
#pragma once

#include "platform/owl/WindowBackend.h"

#include <optional>

namespace mirelo::owl {

std::optional<FrameMargins> RequestFrameExtents();

} // namespace mirelo::owl
