/*
 * Keeps the pointer inside a screen rectangle by grabbing it with an invisible window as the
 * boundary. confine() creates that window or moves the one it has, then takes the grab; release()
 * ends the confinement and destroys the window. A nonzero area_ means that the window exists, and
 * both functions keep to that.
 */
#include "PointerConfinement.h"

#include "X11.h"

#include <algorithm>
#include <cstdlib>

namespace mirelo::owl {

namespace {

constexpr std::uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

bool grab(xcb_connection_t* c, std::uint32_t window, std::uint32_t confineTo) {
    // owner_events 0: every pointer event goes to the window, whatever lies under the pointer.
    xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, 0, window, kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         confineTo, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    // The reply can be null as well as carry a refusal; both count as failure. Waiting for it also
    // sends the queued requests, so confine() needs no flush on success.
    const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    return ok;
}

} // namespace

PointerConfinement::~PointerConfinement() {
    if (xcb_connection_t* c = X11Connection(); c && area_) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        xcb_destroy_window(c, area_);
        xcb_flush(c);
    }
}

bool PointerConfinement::confine(std::uint32_t grabWindow, const RECT& rect) {
    xcb_connection_t* c = X11Connection();
    if (!c || !grabWindow) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    // X refuses windows without width or height, so an empty rectangle, such as left 100 and right
    // 100, becomes one pixel wide.
    const int w = std::max(1, int(rect.right - rect.left));
    const int h = std::max(1, int(rect.bottom - rect.top));
    if (!area_) {
        area_ = xcb_generate_id(c);
        // Override-redirect keeps the window manager out of the mapping. The window has to be
        // viewable by the time of the grab, or the server refuses it.
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(c, 0, area_, screen->root, std::int16_t(rect.left),
                          std::int16_t(rect.top), std::uint16_t(w), std::uint16_t(h), 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        xcb_map_window(c, area_);
    } else {
        const std::uint32_t values[] = {std::uint32_t(rect.left), std::uint32_t(rect.top),
                                        std::uint32_t(w), std::uint32_t(h)};
        xcb_configure_window(c, area_,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    }
    if (grab(c, grabWindow, area_)) return true;
    xcb_destroy_window(c, area_);
    area_ = 0;
    xcb_flush(c);
    return false;
}

void PointerConfinement::release(std::uint32_t grabWindow, bool captured) {
    xcb_connection_t* c = X11Connection();
    if (!c || !area_) return;
    // A new grab by the same client replaces the confined one, so a captured mouse is not let go
    // in between. This comes before the window is destroyed, because a grab ends when its
    // confining window goes away. If the new grab fails, the pointer is freed altogether.
    if (!captured || !grab(c, grabWindow, XCB_NONE)) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_destroy_window(c, area_);
    area_ = 0;
    xcb_flush(c);
}

} // namespace mirelo::owl
