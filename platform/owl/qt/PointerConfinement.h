// ClipCursor on X11: the pointer grabbed for the client window and confined to a screen
// rectangle, through an InputOnly window of that rectangle as the grab's confine_to.
//
// Implements: confining, moving the rectangle, letting go (keeping a plain grab while the mouse
// is captured). Does not: anything off X11, or when the X server refuses the grab (a window
// manager holding the pointer): the caller then pulls the pointer back instead.
#pragma once

#include "platform/kernel/WinDef.h"

#include <cstdint>

namespace mirelo::owl {

class PointerConfinement {
  public:
    PointerConfinement() = default;
    ~PointerConfinement();
    PointerConfinement(const PointerConfinement&) = delete;
    PointerConfinement& operator=(const PointerConfinement&) = delete;

    // Confines the pointer to the rectangle (device pixels, screen coordinates); false when
    // X11 refuses or is not there.
    bool confine(std::uint32_t grabWindow, const RECT& rect);
    // Frees the pointer; with `captured` the grab for the window stays, unconfined.
    void release(std::uint32_t grabWindow, bool captured);
    bool active() const { return area_ != 0; }

  private:
    std::uint32_t area_ = 0; // the InputOnly window
};

} // namespace mirelo::owl
