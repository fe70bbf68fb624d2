#pragma once
// A desktop widget's window states: kept in front of ordinary windows or below them, on every
// virtual desktop, without a taskbar button or a pager entry. On X11 these are the above/below,
// sticky, skip-taskbar and skip-pager states of the window-manager hints.
//
// A window that is already on screen changes its stacking in place: it is neither hidden nor made
// anew, so the window manager keeps every other state it holds, its place and its outline, and a
// move loop started later sees the window where it is.

class QWidget;

namespace kalmora::platform
{

// Keeps the window above all ordinary windows and raises it to the top of them. A window not yet
// shown is shown (as ShowAsDesktopWidget does).
void SetWindowTopmost(QWidget *window);

// Drops the always-in-front state and puts the window below all ordinary windows. A window not yet
// shown is shown (as ShowAsDesktopWidget does).
void SendWindowToBottom(QWidget *window);

// Shows the window without taking the focus, out of taskbars and pagers and on every virtual
// desktop. The states go on the window before it is mapped, so that the window manager takes them
// when it starts managing it, and are asked for once more after, for window managers that only
// listen to requests.
void ShowAsDesktopWidget(QWidget *window);

// Ends the window manager's "show the desktop" mode (_NET_SHOWING_DESKTOP) if it is on, so that the
// windows it hid, ours among them, come back. Nothing when the mode is off or off X11.
void LeaveShownDesktop();

// Keeps a window of a fixed size out of the maximised and full-screen states. Some window managers
// carry out a request to maximise whatever the window's size hints say (fluxbox stretches a
// fixed-size dialog over the screen; fvwm3 marks it maximised): the window asks to be put back each
// time it enters either state. Minimising is left alone.
void KeepFixedSize(QWidget *window);

// Whether what a window draws outside its shape mask may show on the screen: on Wayland (the mask
// only keeps input away) and on X11 while a compositing manager runs (some show the whole window,
// such as the X window managers inside Wayland compositors). False on an X server without one,
// which cuts every window to its mask itself.
bool PixelsOutsideMaskMayShow();

// Whether the window is kept in front of, or below, ordinary windows.
bool IsWindowTopmost(const QWidget *window);
bool IsWindowAtBottom(const QWidget *window);

} // namespace kalmora::platform
