#include "X11Move.h"

#include "X11.h"

#include <QWindow>

#include <cstdlib>

namespace mirelo::owl {

namespace {

constexpr std::uint32_t MoveDirection = 8; // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t LeftButton = 1;
constexpr std::uint32_t FromApplication = 1;

xcb_get_property_reply_t* rootProperty(xcb_connection_t* c, xcb_window_t root, const char* name,
                                       xcb_atom_t type) {
    return xcb_get_property_reply(c, xcb_get_property(c, 0, root, X11Atom(c, name), type, 0, 4096),
                                  nullptr);
}

// A window manager that has ended may leave its list of requests on the root window; the
// window it names as its own goes with it.
bool managerRuns(xcb_connection_t* c, xcb_window_t root) {
    xcb_get_property_reply_t* r =
        rootProperty(c, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    xcb_window_t check = XCB_WINDOW_NONE;
    if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
        check = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    if (check == XCB_WINDOW_NONE) return false;
    // The error of a window that is gone is taken here, not left for Qt to report.
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, check), &error);
    const bool exists = g != nullptr;
    std::free(g);
    std::free(error);
    return exists;
}

bool supported(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    if (!managerRuns(c, root)) return false;
    xcb_get_property_reply_t* r = rootProperty(c, root, "_NET_SUPPORTED", XCB_ATOM_ATOM);
    bool found = false;
    if (r && r->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n && !found; ++i)
            found = atoms[i] == request;
    }
    std::free(r);
    return found;
}

} // namespace

bool StartX11Move(QWindow& topLevel, QPoint screen) {
    xcb_connection_t* c = X11Connection();
    if (!c || !topLevel.handle()) return false;
    const auto window = xcb_window_t(topLevel.winId());
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!g) return false;
    const xcb_window_t root = g->root;
    std::free(g);
    const xcb_atom_t request = X11Atom(c, "_NET_WM_MOVERESIZE");
    if (!supported(c, root, request)) return false;
    // The window manager takes the pointer only once nobody holds it.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = request;
    e.data.data32[0] = std::uint32_t(screen.x());
    e.data.data32[1] = std::uint32_t(screen.y());
    e.data.data32[2] = MoveDirection;
    e.data.data32[3] = LeftButton;
    e.data.data32[4] = FromApplication;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    return true;
}

} // namespace mirelo::owl
