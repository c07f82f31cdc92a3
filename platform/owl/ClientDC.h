// A device context on a window's client area, kept as long as the caller likes.
#pragma once

#include "DC.h"
#include "Window.h"
#include "platform/gdi/Gdi.h"

class TClientDC : public TDC {
  public:
    explicit TClientDC(TWindow& window)
        : TDC(mirelo::gdi::CreateSurfaceDC(window.ClientSurface())) {}
};
