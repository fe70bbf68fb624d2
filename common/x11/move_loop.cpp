#include "x11/move_loop.h"

#include "x11/x11_client.h"

#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>

namespace kalmora::platform
{
namespace
{

// _NET_WM_MOVERESIZE directions.
constexpr std::uint32_t kMoveResizeMove = 8;
constexpr std::uint32_t kMoveResizeCancel = 11;
constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kFromApplication = 1;

void SendMoveResize(QWidget *window, QPoint rootPos, std::uint32_t direction)
{
    xcb_connection_t *connection = x11::Connection();
    const std::uint32_t data[5]
        = { std::uint32_t(rootPos.x()), std::uint32_t(rootPos.y()), direction, kLeftButton, kFromApplication };
    x11::SendToWindowManager(connection, x11::NativeWindow(window), x11::Atom(connection, "_NET_WM_MOVERESIZE"), data);
}

} // namespace

bool StartSystemMove(QWidget *window, QPoint globalPos)
{
    xcb_connection_t *connection = x11::Connection();
    if (!window->windowHandle())
        return false;
    // Off X11 the toolkit asks the window system itself (a Wayland compositor's move); it says
    // whether that platform has such a move.
    if (!connection)
        return window->windowHandle()->startSystemMove();
    if (!x11::WindowManagerSupports(connection, "_NET_WM_MOVERESIZE"))
        return false;
    // The press gave this program the pointer until the release; the window manager can only take
    // it once that grab is given up.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    const qreal ratio = window->devicePixelRatioF();
    SendMoveResize(window, QPoint(int(std::lround(globalPos.x() * ratio)), int(std::lround(globalPos.y() * ratio))),
        kMoveResizeMove);
    return true;
}

bool SystemMoveEnded()
{
    xcb_connection_t *connection = x11::Connection();
    if (!connection)
        return true;
    const xcb_window_t root = x11::Root(connection);
    xcb_query_pointer_reply_t *pointer
        = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    const bool buttonDown = pointer && (pointer->mask & XCB_BUTTON_MASK_1);
    std::free(pointer);
    if (buttonDown)
        return false;
    // The window manager's loop holds the pointer until it has handled the release: a grab of our
    // own succeeds only once it has let go. Our grab is given back at once.
    xcb_grab_pointer_reply_t *grab = xcb_grab_pointer_reply(connection,
        xcb_grab_pointer(
            connection, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool held
        = grab && (grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED || grab->status == XCB_GRAB_STATUS_FROZEN);
    const bool grabbed = grab && grab->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(grab);
    if (grabbed) {
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_flush(connection);
    }
    return !held;
}

void FinishSystemMove(QWidget *window)
{
    if (!x11::Connection() || !window->windowHandle())
        return;
    SendMoveResize(window, QPoint(), kMoveResizeCancel);
}

QPoint WindowPosition(const QWidget *window)
{
    xcb_connection_t *connection = x11::Connection();
    if (connection && window->windowHandle() && window->testAttribute(Qt::WA_WState_Created)) {
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(connection,
            xcb_translate_coordinates(connection, xcb_window_t(window->winId()), x11::Root(connection), 0, 0), nullptr);
        if (reply) {
            const QPoint position(reply->dst_x, reply->dst_y);
            std::free(reply);
            // The toolkit counts in device-independent pixels.
            return position / window->devicePixelRatioF();
        }
    }
    return window->geometry().topLeft();
}

} // namespace kalmora::platform
