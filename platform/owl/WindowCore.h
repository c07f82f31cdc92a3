// The life of a top-level window, once for every backend: its outer rectangle and the normal
// rectangle kept in Attr, the client size from the outer size and the frame, WM_SIZE (first
// show, size change, minimised 32 x 32, restore with a place set while minimised), the surface
// erased at every size change, merged paint requests and the icon. The title is the window
// object's own text; the core passes each change of it on.
//
// Requests (the USER calls of TWindow) change the model at once, so that the caller reads back
// what it asked for before the desktop has answered, and are passed to the backend; facts from the
// backend (the desktop moved, sized, minimised or uncovered the window) change the model only where
// it differs, so a backend's echo of a request is nothing new.
#pragma once

#include "WindowBackend.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/WinDef.h"

#include <memory>
#include <string>

class TWindow;

namespace mirelo::owl {

class Platform;

class WindowCore {
  public:
    static constexpr int IconSize = 32;

    // Makes the backend's window (hidden) at the window's Attr, or the platform's default place.
    WindowCore(TWindow& window, Platform& platform);
    ~WindowCore();
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;

    TWindow& window() { return window_; }
    WindowBackend& backend() { return *backend_; }
    gdi::Surface& surface() { return surface_; }
    bool frameless() const { return frameless_; }
    const FrameMargins& frame() const { return frame_; }

    // Requests.
    void setTitle(const std::string& text);
    void moveWindow(const RECT& outer);
    void show(int showCmd);
    void setTopmost(bool topmost);
    void setMenuBar(const MenuItem* bar);
    // The command chosen in the pop-up reaches the window as WM_COMMAND once the menu closed.
    void trackPopup(const MenuItem& popup, POINT screen);
    void invalidate(bool erase);
    void destroy();

    RECT windowRect() const; // the normal rectangle while minimised
    RECT clientRect() const { return {0, 0, surface_.width(), surface_.height()}; }
    POINT clientOrigin() const;
    bool isIconic() const { return state_ == ShowState::Minimized; }
    bool isZoomed() const { return state_ == ShowState::Maximized; }
    bool isVisible() const { return visible_; }
    bool isDestroyed() const { return destroyed_; }
    bool paintPending() const { return paintPending_; }
    int systemMetric(int index) const;

    // Facts.
    void frameKnown(const FrameMargins& frame);
    void moved(POINT outerTopLeft);
    void resized(SIZE client);
    void stateChanged(ShowState state);
    void exposed();
    // The native window the pixels go into changed: made anew, or raised over one that covered
    // it. What was shown went with the old one.
    void targetChanged();
    void paintDue();
    // A message from the desktop (input, timer, close): sent to the window, then what it drew
    // is shown.
    void deliver(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Shows what drawing damaged; runs after every message.
    void presentDamage();
    // Asks the window's command enabler of a menu item whether it is enabled and checked.
    struct CommandState {
        bool enabled = true;
        bool checkable = false;
        bool checked = false;
    };
    CommandState commandState(UINT id);

  private:
    SIZE clientFor(const RECT& outer) const;
    RECT limited(const RECT& outer) const;
    void recordNormal();
    void resizeClient(SIZE client, UINT sizeType);
    // The client size after a change of the frame or the menu bar around it.
    void clientChanged();
    UINT sizeType() const; // of a size change in the current state
    void enterState(ShowState state);
    void showProgramIcon();

    TWindow& window_;
    Platform& platform_;
    std::unique_ptr<WindowBackend> backend_;
    gdi::Surface surface_;
    FrameMargins frame_;
    bool frameless_ = false;
    int menuHeight_ = 0;
    RECT outer_{};  // where the window is, in any state but minimised
    RECT normal_{}; // the place a restore goes back to
    ShowState state_ = ShowState::Normal;
    ShowState beforeMinimize_ = ShowState::Normal;
    bool visible_ = false;
    bool destroyed_ = false;
    bool sizeDelivered_ = false;
    bool placeOnRestore_ = false;
    bool paintPending_ = false;
    bool eraseQueued_ = false;
    bool everExposed_ = false;
};

// Sends a message to the window as the desktop would: through its core, so that what it drew is
// shown afterwards.
void DeliverMessage(TWindow& window, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace mirelo::owl
