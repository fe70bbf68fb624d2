#include "x11/owner_stacking.h"

#include "x11/x11_client.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <xcb/xcb.h>

namespace kalmora::platform
{

namespace
{

bool ShownAndNotMinimised(const QWidget *w)
{
    return w && w->isVisible() && !w->isMinimized() && w->testAttribute(Qt::WA_WState_Created);
}

// Whether the X server shows the window now. The toolkit learns of a minimising a little later
// than the window manager publishes its new order, and raising a minimised window makes some
// managers restore it.
bool Viewable(xcb_connection_t *connection, const QWidget *w)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(w->winId())), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

} // namespace

OwnerStacking::OwnerStacking(QWidget *dialog, QWidget *owner)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_owner(owner)
{
    xcb_connection_t *connection = x11::Connection();
    if (!connection)
        return;
    m_stackingAtom = x11::Atom(connection, "_NET_CLIENT_LIST_STACKING");
    m_root = x11::Root(connection);
    // Property changes of the root window reach this client only if it asks for them; the toolkit's
    // own event mask on the root is kept.
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root), nullptr);
    const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

OwnerStacking::~OwnerStacking()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool OwnerStacking::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_stackingAtom == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
    if (property->window != m_root || property->atom != m_stackingAtom || m_pending)
        return false;
    // Several changes come in a burst; the order is read once they have settled.
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        restack();
    });
    return false;
}

void ShowOwnedDialog(QWidget *dialog)
{
    dialog->show();
    xcb_connection_t *connection = x11::Connection();
    if (!connection)
        return;
    // Add (1) both states, as asked by an application (1).
    const std::uint32_t data[5] = { 1, x11::Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        x11::Atom(connection, "_NET_WM_STATE_SKIP_PAGER"), 1, 0 };
    x11::SendToWindowManager(connection, x11::NativeWindow(dialog), x11::Atom(connection, "_NET_WM_STATE"), data);
    xcb_flush(connection);
}

bool OwnerStacking::restack()
{
    xcb_connection_t *connection = x11::Connection();
    if (!connection || m_stackingAtom == 0 || !ShownAndNotMinimised(m_dialog) || !ShownAndNotMinimised(m_owner))
        return false;
    // A modal box or dialog stands above both; raising the dialog would cover it.
    if (QApplication::activeModalWidget() || !Viewable(connection, m_dialog) || !Viewable(connection, m_owner))
        return false;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, m_root, m_stackingAtom, XCB_ATOM_WINDOW, 0, 65536), nullptr);
    if (!reply)
        return false;
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t));
    const auto dialog = xcb_window_t(m_dialog->winId());
    const auto owner = xcb_window_t(m_owner->winId());
    int dialogAt = -1;
    int ownerAt = -1;
    for (int i = 0; i < count; ++i) {
        if (windows[i] == dialog)
            dialogAt = i;
        else if (windows[i] == owner)
            ownerAt = i;
    }
    std::free(reply);
    // Bottom first: the owner above the dialog has the higher index.
    if (dialogAt < 0 || ownerAt < dialogAt)
        return false;
    // A manager that does not follow a raise publishes no new order, so nothing comes back; one
    // that puts the owner back above each time would: a few raises a second at most.
    if (!m_raiseWindow.isValid() || m_raiseWindow.elapsed() > 1000) {
        m_raiseWindow.start();
        m_raisesInWindow = 0;
    }
    if (m_raisesInWindow >= 4)
        return false;
    ++m_raisesInWindow;
    m_dialog->raise();
    return true;
}

} // namespace kalmora::platform
