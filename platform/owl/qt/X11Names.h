// Window titles and icon labels on X11, exactly as given.
//
// Implements: _NET_WM_NAME and WM_NAME, _NET_WM_ICON_NAME and WM_ICON_NAME of a native window,
// after Qt has set its own (Qt puts the program's name into an empty title); the same for a
// dialog or box each time it is shown, once its native window exists.
// Does not: anything off X11 (there the toolkit's title stands), ask for a native window.
#pragma once

#include <string>

class QWidget;
class QWindow;

namespace mirelo::owl {

void SetX11Names(QWindow* window, const std::string& title);
// Asking a widget for its native window before it shows makes native windows of its parent's
// widgets too; the names wait for the show, which makes the window, and go on before it maps.
void SetX11NamesWhenShown(QWidget& window, const std::string& title);

} // namespace mirelo::owl
