#include "session/focus_tracking.h"

#include <QGuiApplication>
#include <QWindow>

namespace kalmora::platform
{

namespace
{

// The application's slot the toolkit connects the active window's focusObjectChanged to; looked up
// so that a toolkit that follows the focus without it gets no warning of a missing slot.
bool ToolkitFollowsFocusBySlot()
{
    static const bool bySlot = QGuiApplication::staticMetaObject.indexOfSlot("_q_updateFocusObject(QObject*)") >= 0
        && QWindow::staticMetaObject.indexOfSignal("focusObjectChanged(QObject*)") >= 0;
    return bySlot;
}

} // namespace

int ReleaseInactiveFocusTracking()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (app == nullptr || !ToolkitFollowsFocusBySlot())
        return 0;
    const QWindow *active = QGuiApplication::focusWindow();
    int released = 0;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window != active
            && QObject::disconnect(
                window, SIGNAL(focusObjectChanged(QObject *)), app, SLOT(_q_updateFocusObject(QObject *))))
            ++released;
    }
    return released;
}

} // namespace kalmora::platform
