// Window titles and icon labels on X11, exactly as given.
//
// Implements: _NET_WM_NAME and WM_NAME, _NET_WM_ICON_NAME and WM_ICON_NAME of a native window,
// after Qt has set its own (Qt puts the program's name into an empty title).
// Does not: anything off X11 (there the toolkit's title stands).
#pragma once

#include <string>

class QWindow;

namespace mirelo::owl {

void SetX11Names(QWindow* window, const std::string& title);

} // namespace mirelo::owl
