#pragma once
// A private X session for end-to-end tests: Xvfb on a free display number, a real window manager,
// and the X tools that drive and inspect it (xdotool, xwininfo, xprop, wmctrl, xrandr, ImageMagick's
// import). Every wait is bounded; the destructor stops every process the session started.
//
// The window manager is openbox unless the environment variable KALMORA_E2E_WM names another of
// KnownWindowManagers(); CTest runs the desktop tests once per manager that way. Each manager runs
// with a private, empty home folder and a private session bus (xfwm4 reads its settings through
// one), so its defaults, not a user's settings, are what is tested.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kalmora::e2e
{

// Polls `condition` every few milliseconds, handling events in between, until it holds or
// `timeoutMs` passes. Returns whether it held.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

// Ends a program of the session: asked to end, then killed when it has not within `graceMs`.
void StopProcess(QProcess *process, int graceMs = 3000);

// The library that makes a program see a given wall-clock time (its timers keep the real clock);
// empty when it is not installed.
QString FakeTimeLibrary();

// A window's id as the X tools take it ("0x..."), and the value after "<label>:" in xwininfo's
// output.
QString WindowIdText(quint64 window);
QString XwininfoField(const QString &output, const QString &label);

// The context switches of every thread of process `pid` so far (voluntary and involuntary): each
// is a wake-up, so an idle program's count stands still.
qint64 ContextSwitches(qint64 pid);

// Starts a session bus of its own in `bus`; its address in `address`.
bool StartSessionBus(std::unique_ptr<QProcess> &bus, QString *address, QString *error);

// The X tools the harness needs that are not on this machine (empty when all are there).
QStringList MissingXTools();

// The window managers the session can start: openbox, xfwm4, icewm, fluxbox, jwm (no
// _NET_WM_MOVERESIZE), fvwm3 (its default configuration frames even a window that asks for none).
QStringList KnownWindowManagers();

// The window manager the tests of this process run under: KALMORA_E2E_WM, or openbox.
QString WindowManagerUnderTest();

class TempAppFolder;
class XSession;

// The start of most end-to-end cases: `folder` filled with the built programs, then `session`
// started with a screen of `screenSize`. False with a reason in `error`.
bool StartSession(XSession &session, TempAppFolder &folder, QString *error, QSize screenSize = QSize(1024, 768));

class XSession
{
public:
    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts Xvfb (a screen of `screenSize`, 24 bits, white root window) and the window manager under
    // test, and waits until the manager has taken the screen. False with a reason in `error` otherwise.
    // A resizable screen is a nested Xephyr server (on an Xvfb of 1600 x 1200) whose size
    // resizeScreen() changes while programs run, as when a monitor is unplugged.
    // A valid `secondXScreen` gives a fixed server a second X screen of that size (:N.1) beside the
    // first, without Xinerama: a desktop of its own, whose coordinates overlap the first's. Programs
    // and the window manager use the first.
    enum class Screen { Fixed, Resizable };
    bool start(QString *error, QSize screenSize = QSize(1024, 768), Screen screen = Screen::Fixed,
        QSize secondXScreen = QSize());
    void stop();
    // Ends the programs started with launch() (the X server and the window manager go on).
    void endPrograms();

    QString display() const { return m_display; }
    QString windowManager() const { return m_windowManagerName; }
    QSize screenSize() const { return m_screenSize; }

    // The environment for programs shown in this session: DISPLAY set, the xcb platform, a UTF-8
    // locale, the time zone of the tests.
    QProcessEnvironment environment() const;

    // Starts a program in the session; the session keeps it and ends it when it stops. The program
    // stays owned by the session; nullptr when it could not be started.
    QProcess *launch(const QString &program, const QStringList &arguments = {}, const QString &workingDirectory = {});

    // A plain decorated window of one colour with its client area at `rect`, shown and mapped.
    // Returns its X window id, or 0 on failure.
    quint64 showBackdrop(const QRect &rect, const QString &colour, const QString &title);

    // Runs an X tool in the session with a bounded wait; its standard output in `output`.
    bool runTool(
        const QString &tool, const QStringList &arguments, QString *output = nullptr, int timeoutMs = 10000) const;
    QByteArray runToolRaw(
        const QString &tool, const QStringList &arguments, bool *ok = nullptr, int timeoutMs = 10000) const;

    // xdotool.
    bool xdotool(const QStringList &arguments, QString *output = nullptr) const;
    // The windows of `pid`; of those, with `name` given, the ones whose name matches it (a regular
    // expression).
    std::vector<quint64> searchWindows(qint64 pid, const QString &name = {}) const;
    // The first window of `pid` (named `name` when given) that is viewable, within `timeoutMs`:
    // a window the window manager manages, or a popup (override-redirect: menus, tooltips).
    enum class WindowKind { Managed, Popup };
    std::optional<quint64> waitForViewableWindow(
        qint64 pid, const QString &name = {}, int timeoutMs = 15000, WindowKind kind = WindowKind::Managed) const;
    bool mouseMove(QPoint screenPos) const;
    bool mouseDown(int button) const;
    bool mouseUp(int button) const;
    bool click(int button) const;
    bool key(const QString &keys) const;
    bool type(const QString &text) const;
    // The window that has the keyboard focus (it may be inside a top-level window); 0 for none.
    quint64 focusedWindow() const;
    // Waits until the keyboard focus is in `window` (or in another window of the same top-level
    // window): keys typed before then would go elsewhere.
    bool waitForFocusIn(quint64 window, int timeoutMs = 10000) const;
    // A press of `button` at `from`, movement in steps to `to`, and the release. A program that
    // follows the pointer itself gets the events in order and needs no pause between them.
    bool drag(QPoint from, QPoint to, int button = 1) const;
    // The same for a drag that another client takes over (a window manager's move loop, started by
    // the program at the press): at `to` the pointer keeps nudging one pixel and back until
    // `arrived` holds, so that the loop sees movement whenever it starts, then releases. False
    // when `arrived` did not hold within `timeoutMs`.
    bool dragUntil(
        QPoint from, QPoint to, const std::function<bool()> &arrived, int button = 1, int timeoutMs = 5000) const;

    // xwininfo: the window's client area on the screen (absolute position, size), whether it is
    // mapped and viewable; an empty rectangle when the window does not exist.
    QRect windowGeometry(quint64 window) const;
    bool isViewable(quint64 window) const;
    // The window manager's stacking order of its client windows, bottom first (_NET_CLIENT_LIST_STACKING).
    std::vector<quint64> stackingOrder() const;
    // The names in _NET_WM_STATE of the window, such as "_NET_WM_STATE_BELOW".
    QStringList netWmState(quint64 window) const;
    // Whether the window shows on every virtual desktop: the sticky state, or the desktop number
    // 0xFFFFFFFF in _NET_WM_DESKTOP (openbox and others know only the latter).
    bool isOnAllDesktops(quint64 window) const;
    // The top-level ancestor of `window` below the root (the window manager's frame, or the window).
    quint64 topLevelOf(quint64 window) const;

    // A screenshot of the whole screen; a null image on failure.
    QImage screenshot() const;

    // A resizable screen takes a new size (one of its RandR sizes, such as 800x600 or 1280x960).
    bool resizeScreen(QSize size);

    // Whether the window manager lists `atom` in _NET_SUPPORTED.
    bool windowManagerSupports(const QString &atom) const;

    // Asks the window manager to show the desktop (hide every window) or to leave that mode
    // (_NET_SHOWING_DESKTOP); whether the manager says it is in the mode.
    bool showDesktop(bool on) const;
    bool showingDesktop() const;

    // The virtual desktop the window manager shows (_NET_CURRENT_DESKTOP), switching it, and how
    // many there are.
    int currentDesktop() const;
    bool switchDesktop(int desktop) const;
    int desktopCount() const;

private:
    void stopProcess(QProcess *process);
    bool startBus(QString *address, QString *error);
    bool startServer(std::unique_ptr<QProcess> &server, const QString &program, QStringList arguments,
        const QString &hostDisplay, QString *display, QString *error);

    QString m_display;
    QSize m_screenSize;
    QString m_windowManagerName;
    QTemporaryDir m_windowManagerHome;
    std::unique_ptr<QProcess> m_hostServer; // under a nested server
    std::unique_ptr<QProcess> m_xvfb; // the server the tests use
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_windowManager;
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace kalmora::e2e
