#pragma once
// The few requests the desktop-widget behaviour needs from the X server that the toolkit has no call
// for: atoms, properties of a window, and client messages to the window manager through the root
// window, as the window-manager hints standard asks of clients.
//
// Every function does nothing (or returns an empty value) when the program does not run on X11.

#include <QList>
#include <QPoint>
#include <cstdint>
#include <initializer_list>
#include <xcb/xcb.h>

class QWidget;

namespace kalmora::platform::x11
{

// The toolkit's connection, or nullptr off X11.
xcb_connection_t *Connection();

// The root window of the default screen (0 without a connection).
xcb_window_t Root(xcb_connection_t *connection);

// The atom of `name`, made when missing; XCB_ATOM_NONE on failure. Each name is asked of the server
// once per process (a round trip) and kept.
xcb_atom_t Atom(xcb_connection_t *connection, const char *name);

// Asks for the atoms of all `names` not known yet in one round trip, so that the Atom() calls that
// follow need none.
void FetchAtoms(xcb_connection_t *connection, std::initializer_list<const char *> names);

// The native window of `window`, made when it has none yet; 0 off X11.
xcb_window_t NativeWindow(QWidget *window);

// The atoms in a property of type ATOM (for example _NET_WM_STATE or _NET_SUPPORTED); empty when the
// property is missing.
QList<xcb_atom_t> AtomList(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property);

// Whether the running window manager announces `name` in _NET_SUPPORTED.
bool WindowManagerSupports(xcb_connection_t *connection, const char *name);

// Sends a 32-bit client message of `type` about `window` to the root window, where the window
// manager listens for requests.
void SendToWindowManager(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type, const std::uint32_t (&data)[5]);

} // namespace kalmora::platform::x11
