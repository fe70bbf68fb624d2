#include "x11/window_stacking.h"

#include "x11/x11_client.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace kalmora::platform
{
namespace
{

constexpr std::uint32_t kRemove = 0;
constexpr std::uint32_t kAdd = 1;
constexpr std::uint32_t kFromApplication = 1;
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

const char *const kDesktopWidgetStates[]
    = { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY" };

// Asks the window manager to add or remove up to two states of a mapped window.
void ChangeNetWmState(QWidget *window, std::uint32_t action, const char *first, const char *second = nullptr)
{
    xcb_connection_t *connection = x11::Connection();
    if (!connection)
        return;
    const std::uint32_t data[5] = { action, x11::Atom(connection, first),
        second ? x11::Atom(connection, second) : std::uint32_t(XCB_ATOM_NONE), kFromApplication, 0 };
    x11::SendToWindowManager(connection, x11::NativeWindow(window), x11::Atom(connection, "_NET_WM_STATE"), data);
}

// Writes the desktop-widget states into the window's own _NET_WM_STATE and _NET_WM_DESKTOP before it
// is mapped; the window manager reads both when it starts managing the window. The toolkit adds its
// own states (above, below) to the property when it maps the window and keeps ours.
void PresetDesktopWidgetStates(QWidget *window)
{
    xcb_connection_t *connection = x11::Connection();
    const xcb_window_t native = x11::NativeWindow(window);
    if (!connection || !native)
        return;
    // Every atom the desktop-widget behaviour uses, asked together: one round trip instead of one each.
    x11::FetchAtoms(connection,
        { "_NET_WM_STATE", kDesktopWidgetStates[0], kDesktopWidgetStates[1], kDesktopWidgetStates[2], "_NET_WM_DESKTOP",
            "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW" });
    const xcb_atom_t stateProperty = x11::Atom(connection, "_NET_WM_STATE");
    QList<xcb_atom_t> states = x11::AtomList(connection, native, stateProperty);
    for (const char *name : kDesktopWidgetStates) {
        const xcb_atom_t atom = x11::Atom(connection, name);
        if (!states.contains(atom))
            states.push_back(atom);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, stateProperty, XCB_ATOM_ATOM, 32,
        std::uint32_t(states.size()), states.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, x11::Atom(connection, "_NET_WM_DESKTOP"),
        XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    xcb_flush(connection);
}

void RequestDesktopWidgetStates(QWidget *window)
{
    ChangeNetWmState(window, kAdd, kDesktopWidgetStates[0], kDesktopWidgetStates[1]);
    ChangeNetWmState(window, kAdd, kDesktopWidgetStates[2]);
    xcb_connection_t *connection = x11::Connection();
    if (!connection)
        return;
    const std::uint32_t data[5] = { kAllDesktops, kFromApplication, 0, 0, 0 };
    x11::SendToWindowManager(connection, x11::NativeWindow(window), x11::Atom(connection, "_NET_WM_DESKTOP"), data);
}

void Restack(QWidget *window, Qt::WindowFlags set, Qt::WindowFlags clear)
{
    const Qt::WindowFlags flags = (window->windowFlags() & ~clear) | set;
    if (!window->isVisible()) {
        // Before the first show the toolkit only records the hints and puts them on the new window.
        if (flags != window->windowFlags())
            window->setWindowFlags(flags);
        ShowAsDesktopWidget(window);
        return;
    }
    // Changing the hints through the toolkit would unmap the window and map it again: the window
    // manager then forgets its states, and for a moment nobody knows where the window is. The
    // request goes to the window manager instead; the widget only records the new hints.
    window->overrideWindowFlags(flags);
    const bool top = flags.testFlag(Qt::WindowStaysOnTopHint);
    ChangeNetWmState(window, kRemove, top ? "_NET_WM_STATE_BELOW" : "_NET_WM_STATE_ABOVE");
    ChangeNetWmState(window, kAdd, top ? "_NET_WM_STATE_ABOVE" : "_NET_WM_STATE_BELOW");
}

constexpr Qt::WindowStates kStretched = Qt::WindowMaximized | Qt::WindowFullScreen;

// Puts a fixed-size window back whenever the window manager maximised it or made it full-screen.
class FixedSizeKeeper final : public QObject
{
public:
    explicit FixedSizeKeeper(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        // A manager still busy carrying out the maximising may not take the first request: asked
        // again while the toolkit still sees the state, a few times at most. (The toolkit does not
        // hear of a state property deleted, as fvwm3 drops its last state: the state then seems
        // to stay, and the requests after the first change nothing.)
        m_again.setSingleShot(true);
        connect(&m_again, &QTimer::timeout, this, [this] {
            if (m_tries < 4)
                PutBack();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Once the toolkit has taken the new state.
        if (watched == m_window && event->type() == QEvent::WindowStateChange) {
            m_tries = 0;
            m_again.start(0);
        }
        return false;
    }

private:
    void PutBack()
    {
        const Qt::WindowStates state = m_window->windowState();
        if (!(state & kStretched))
            return;
        ++m_tries;
        if (!x11::Connection()) {
            m_window->setWindowState(state & ~kStretched);
            m_again.start(250);
            return;
        }
        // Asked of the window manager directly: the toolkit takes a state the manager set as one
        // it asked for itself, and would see nothing to change.
        if (state & Qt::WindowMaximized)
            ChangeNetWmState(m_window, kRemove, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
        if (state & Qt::WindowFullScreen)
            ChangeNetWmState(m_window, kRemove, "_NET_WM_STATE_FULLSCREEN");
        m_again.start(250);
    }

    QWidget *m_window;
    QTimer m_again;
    int m_tries = 0;
};

} // namespace

void KeepFixedSize(QWidget *window)
{
    window->installEventFilter(new FixedSizeKeeper(window));
}

void ShowAsDesktopWidget(QWidget *window)
{
    PresetDesktopWidgetStates(window);
    window->show();
    RequestDesktopWidgetStates(window);
}

namespace
{

// The toolkit only queues a raise or lower; it goes out with the next request the program flushes.
// Called from a timer in an idle program (the end of a second start's time in front), it would wait
// for the next event, and under a manager that stacks only by these requests (fvwm3) the calendar
// would stay in front until then.
void SendQueuedRequests()
{
    if (xcb_connection_t *connection = x11::Connection())
        xcb_flush(connection);
}

} // namespace

void SetWindowTopmost(QWidget *window)
{
    Restack(window, Qt::WindowStaysOnTopHint, Qt::WindowStaysOnBottomHint);
    window->raise();
    SendQueuedRequests();
}

void SendWindowToBottom(QWidget *window)
{
    Restack(window, Qt::WindowStaysOnBottomHint, Qt::WindowStaysOnTopHint);
    window->lower();
    SendQueuedRequests();
}

void LeaveShownDesktop()
{
    xcb_connection_t *connection = x11::Connection();
    const xcb_window_t root = x11::Root(connection);
    if (!root)
        return;
    const xcb_atom_t showing = x11::Atom(connection, "_NET_SHOWING_DESKTOP");
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, showing, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool shown = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4
        && *static_cast<const std::uint32_t *>(xcb_get_property_value(reply)) != 0;
    std::free(reply);
    if (!shown)
        return;
    const std::uint32_t data[5] = { 0, 0, 0, 0, 0 };
    x11::SendToWindowManager(connection, root, showing, data);
}

bool PixelsOutsideMaskMayShow()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    xcb_connection_t *connection = x11::Connection();
    if (!connection)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const xcb_atom_t selection = x11::Atom(connection, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

bool IsWindowTopmost(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool IsWindowAtBottom(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint);
}

} // namespace kalmora::platform
