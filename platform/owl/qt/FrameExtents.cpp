/*
 * Asks the window manager how wide a frame it would draw, using a throwaway window that is never
 * mapped. RequestFrameExtents first checks that the request is supported, then sends it to the
 * root window and polls the answer property through readExtents until it appears or the deadline
 * passes. An empty result covers both "cannot ask" and "no answer in time".
 */
#include "FrameExtents.h"

#include "X11.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace mirelo::owl {

namespace {

// Window managers answer within a few milliseconds; one that has not answered by then will not.
constexpr auto kWait = std::chrono::milliseconds(300);

// The length 4096 counts 32-bit units, so up to 4096 atoms are read; the value length counts
// bytes, hence the division by 4 (400 bytes are 100 atoms).
bool supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, X11Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n && !found; ++i)
            found = atoms[i] == feature;
    }
    std::free(r);
    return found;
}

std::optional<FrameMargins> readExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<FrameMargins> m;
    // Exactly four 32-bit values make an answer; a property not yet written fails here and the
    // caller polls again. Values 4, 4, 28, 4 become {4, 28, 4, 4, true}.
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
        // left, right, top, bottom
        m = FrameMargins{int(v[0]), int(v[2]), int(v[1]), int(v[3]), true};
    }
    std::free(r);
    return m;
}

} // namespace

std::optional<FrameMargins> RequestFrameExtents() {
    xcb_connection_t* c = X11Connection();
    if (!c) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;
    const xcb_atom_t request = X11Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = X11Atom(c, "_NET_FRAME_EXTENTS");
    // Without this check, a window manager that ignores the request would cost the full wait.
    if (!supported(c, screen->root, request)) return std::nullopt;

    const xcb_window_t id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = request;
    // The two substructure masks carry the event to the client that selected them on the root,
    // which is the window manager.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    std::optional<FrameMargins> frame;
    // The property is read before the clock is looked at, so at least one read takes place. The
    // calling thread blocks meanwhile.
    while (!(frame = readExtents(c, id, extents)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    xcb_destroy_window(c, id);
    xcb_flush(c);
    return frame;
}

} // namespace mirelo::owl
