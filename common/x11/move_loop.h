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
// release, and some (through XWayland) never let the release be seen at all. So the end of a move
// is found from the window's moves: once the window has stopped moving for a moment, ask
// SystemMoveEnded, and call FinishSystemMove once it says so, or when a release does reach the
// window (a quick click the window manager never took over). FinishSystemMove cancels a loop that is
// still running, so no window manager goes on moving the window with the button up; it is no way to
// end a wait for the end that went on too long: a hand may still hold the button, and a cancelled
// loop puts the window back where the move began.

#include <QPoint>

class QWidget;

namespace kalmora::platform
{

// Starts the loop for a left press at `globalPos` (the press event's global position). False when
// the platform or the window manager has no such loop (the window then has not moved, and a program
// that wants it moved moves it itself, by the pointer's way). On X11 the loop is the window
// manager's _NET_WM_MOVERESIZE, which some managers do not have; elsewhere it is the toolkit's
// system move (a Wayland compositor's).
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
