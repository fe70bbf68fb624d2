/*
 * Gives the desktop-widget code the X requests it needs through the toolkit's own xcb connection.
 * Atom names go through one process-wide cache tied to a single connection: Atom asks for one
 * missing name with its own round trip, while FetchAtoms sends every missing request before it
 * reads any reply. AtomList and WindowManagerSupports read ATOM-typed window properties, and
 * SendToWindowManager posts a client message to the root window.
 */
#include "x11/x11_client.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QVarLengthArray>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace kalmora::platform::x11
{

xcb_connection_t *Connection()
{
    // qGuiApp is null when no application object exists, and the X11 native interface is null on
    // other platforms, so both cases give nullptr.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t *connection)
{
    if (!connection)
        return 0;
    // The first entry of the setup's roots list is the screen taken; its data is null only when
    // that list is empty.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : 0;
}

namespace
{

// The atoms asked so far, for one connection: an atom stays the same as long as the server runs.
struct AtomCache {
    xcb_connection_t *connection = nullptr;
    QHash<QByteArray, xcb_atom_t> atoms;
};

AtomCache &Cache(xcb_connection_t *connection)
{
    static AtomCache cache;
    // Only one connection is remembered: passing another one drops every cached atom, because
    // atoms of one server mean nothing on another.
    if (cache.connection != connection) {
        cache.connection = connection;
        cache.atoms.clear();
    }
    return cache;
}

// Blocks for the reply. A failed intern returns XCB_ATOM_NONE and is not cached, so a later call
// asks the server again.
xcb_atom_t Keep(AtomCache &cache, const char *name, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(cache.connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        cache.atoms.insert(QByteArray(name), atom);
    return atom;
}

xcb_intern_atom_cookie_t Ask(xcb_connection_t *connection, const char *name)
{
    // only_if_exists is 0, so the server creates the atom when it does not exist yet.
    return xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
}

} // namespace

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    if (!connection)
        return XCB_ATOM_NONE;
    AtomCache &cache = Cache(connection);
    // The lookup wraps the caller's string without copying it; Keep stores its own copy.
    const auto known = cache.atoms.constFind(QByteArray::fromRawData(name, qsizetype(std::strlen(name))));
    if (known != cache.atoms.cend())
        return *known;
    return Keep(cache, name, Ask(connection, name));
}

void FetchAtoms(xcb_connection_t *connection, std::initializer_list<const char *> names)
{
    if (!connection)
        return;
    AtomCache &cache = Cache(connection);
    // All cookies are collected before any reply is read, so the requests travel together and cost
    // a single wait.
    QVarLengthArray<std::pair<const char *, xcb_intern_atom_cookie_t>, 16> asked;
    for (const char *name : names) {
        if (!cache.atoms.contains(QByteArray::fromRawData(name, qsizetype(std::strlen(name)))))
            asked.append({ name, Ask(connection, name) });
    }
    for (const auto &[name, cookie] : asked)
        Keep(cache, name, cookie);
}

xcb_window_t NativeWindow(QWidget *window)
{
    // winId() creates the native window when it does not have one yet.
    return Connection() ? xcb_window_t(window->winId()) : 0;
}

QList<xcb_atom_t> AtomList(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        // The value length is in bytes: 12 bytes give 3 atoms.
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        atoms = QList<xcb_atom_t>(values, values + count);
    }
    std::free(reply);
    return atoms;
}

bool WindowManagerSupports(xcb_connection_t *connection, const char *name)
{
    const xcb_window_t root = Root(connection);
    return root && AtomList(connection, root, Atom(connection, "_NET_SUPPORTED")).contains(Atom(connection, name));
}

void SendToWindowManager(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type, const std::uint32_t (&data)[5])
{
    // Zero-initialised, so the sequence field and unused data are 0.
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, data, sizeof data);
    // Propagate is 0, and the substructure masks on the root are the ones the window manager
    // listens to for requests.
    xcb_send_event(connection, 0, Root(connection),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
    // Flushed at once rather than waiting for the toolkit's next flush.
    xcb_flush(connection);
}

} // namespace kalmora::platform::x11
