#pragma once
// The window manager's own move loop for a window without a caption bar.
//
// StartSystemMove hands the pointer to the window manager, which moves the window until the button
// is released, and returns at once. The request carries the pointer's place on the screen as the
// press event gave it, so the loop starts from where the pointer really is whatever the toolkit
// believes about the window's place (after a hide, move and show that belief can lag behind, and the
// window would jump by its own position).
//
// Nothing reaches the window when the loop ends: the window manager holds the pointer until the
// release. Ask SystemMoveEnded now and then while a move runs (a few dozen times a second is
// plenty), and call FinishSystemMove once it says so, or when a release does reach the window (a
// quick click the window manager never took over). FinishSystemMove cancels a loop that is still
// running, so no window manager goes on moving the window with the button up.

#include <QPoint>

class QWidget;

namespace kalmora::platform
{

// Starts the loop for a left press at `globalPos` (the press event's global position). False when
// the platform or the window manager has no such loop (the window then has not moved).
bool StartSystemMove(QWidget *window, QPoint globalPos);

// Whether a loop started by StartSystemMove is over: the left button is up and the window manager
// has let go of the pointer (so it has handled the release and put the window in its last place).
// True off X11.
bool SystemMoveEnded();

// Ends the loop if the window manager is still running it.
void FinishSystemMove(QWidget *window);

// The window's left and top edges on the screen in pixels as the window system has them now (the
// toolkit learns a new place only later).
QPoint WindowPosition(const QWidget *window);

} // namespace kalmora::platform
