#include "X11Names.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace mirelo::owl {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

} // namespace

void SetX11Names(QWindow* window, const std::string& title) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window || !window->handle()) return;
    static const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    static const xcb_atom_t netName = atom(connection, "_NET_WM_NAME");
    static const xcb_atom_t netIconName = atom(connection, "_NET_WM_ICON_NAME");
    const auto id = xcb_window_t(window->winId());
    const auto length = std::uint32_t(title.size());
    // UTF-8 in the old properties too, as Qt writes them.
    for (xcb_atom_t property :
         {netName, netIconName, xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_WM_ICON_NAME)})
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, utf8, 8, length,
                            title.data());
    xcb_flush(connection);
}

} // namespace mirelo::owl
