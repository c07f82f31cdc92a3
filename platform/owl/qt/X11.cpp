/*
 * Asks Qt for its xcb connection, which stays Qt's to close, and resolves atom names with one
 * blocking round trip each.
 */
#include "X11.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace mirelo::owl {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    // No reply, as on a broken connection, gives XCB_ATOM_NONE.
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

} // namespace mirelo::owl
