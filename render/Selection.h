// Selects a drawing object into a DC for one drawing and puts back the object that was selected
// before, which need not be the DC's own: the paint's background brush stays in the window's DC.
#pragma once

#include "platform/gdi/Gdi.h"

namespace mirelo::render {

template <class Handle> class Selection {
  public:
    Selection(HDC dc, Handle object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_) ::SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

  private:
    HDC dc_;
    Handle previous_;
};

template <class Handle> Selection(HDC, Handle) -> Selection<Handle>;

} // namespace mirelo::render
