// The X11 connection Qt opened, for the few requests Qt has no call for.
//
// Implements: the connection (null off X11) and atoms by name.
// Does not: open connections or read events (Qt does).
#pragma once

#include <xcb/xcb.h>

namespace mirelo::owl {

xcb_connection_t* X11Connection();
xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name);

} // namespace mirelo::owl
