// What a windowing backend does for one top-level window. The window core keeps the rules of
// the window's life and asks the backend for what it decided (requests); the backend tells the
// core what happened on the desktop (facts, the WindowCore methods it calls). A backend keeps no
// rules of its own.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/kernel/WinDef.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace mirelo::owl {

struct MenuItem;

enum class ShowState { Normal, Minimized, Maximized };

// The window manager's frame around the client area (and a frameless window's own border), in
// device pixels. `exact` is false while it is an estimate.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool exact = false;
    bool sameSize(const FrameMargins& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// An icon image: pixels top-down as 0xAARRGGBB, colour not premultiplied.
struct IconImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

class WindowBackend {
  public:
    virtual ~WindowBackend() = default;

    // The frame as the backend knows it when the window is made.
    virtual FrameMargins initialFrame() const = 0;

    virtual void setTitle(const std::string& text) = 0; // the title and the icon's label
    virtual void setIcon(std::span<const IconImage> images) = 0;
    // Places the hidden or normal window: outer rectangle, and the client size inside it.
    virtual void setGeometry(const RECT& outer, SIZE client) = 0;
    virtual void setState(ShowState state, bool visible) = 0;
    virtual void setTopmost(bool topmost) = 0;
    // Shows the menu bar of these pop-ups (null: none); returns its height. When one of its
    // menus opens, the core's commandState gives each item's state; a chosen item goes to the
    // core's deliver() as WM_COMMAND.
    virtual int setMenuBar(const MenuItem* bar) = 0;
    // Shows the pop-up's items at the screen point until one is chosen or the menu is left;
    // returns the chosen command, or 0.
    virtual UINT trackPopup(const MenuItem& popup, POINT screen) = 0;
    // Runs the task when the queue has nothing else to do.
    virtual void post(std::function<void()> task) = 0;
    virtual void destroy() = 0;

    // Gives the client surface pixels for width x height (their content is undefined);
    // `shown` is false for the minimised window's surface, which becomes the icon.
    virtual void resizeSurface(gdi::Surface& surface, int width, int height, bool shown) = 0;
    // Shows the boxes of the surface that hold its damage.
    virtual void present(gdi::Surface& surface, const std::vector<RECT>& boxes) = 0;
    // The core's paintDue() is to run when the queue has nothing else to do.
    virtual void schedulePaint() = 0;

    // WM_TIMER goes to the core's deliver().
    virtual bool setTimer(UINT id, UINT milliseconds) = 0;
    // One WM_TIMER at that whole second of the wall clock (seconds since 1970), or sooner when
    // the system clock is set; it replaces any timer of that id.
    virtual bool setTimerAt(UINT id, long long wallSecond) = 0;
    virtual bool killTimer(UINT id) = 0;

    virtual void setCapture(bool on) = 0;
    virtual void clipCursor(const RECT* rect) = 0; // screen coordinates; nullptr frees it
};

} // namespace mirelo::owl
