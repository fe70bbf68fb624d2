#pragma once
// A private Wayland session for end-to-end tests: a real compositor with its X server (XWayland),
// the programs shown on it either through XWayland or as native Wayland clients, a pointer the
// compositor takes for a user's, and screenshots of what the compositor shows.
//
// The compositor is KALMORA_E2E_COMPOSITOR (sway, weston or mutter; sway when unset):
// - sway runs headless (software rendering, no input devices); it refuses to run as root, so under
//   root it runs as the unprivileged user kalmora-test, made on first use. Its pointer is a virtual
//   pointer of the compositor's own (kalmora_virtual_pointer), its screenshots come from grim.
// - weston and mutter run nested in a private Xvfb, their output filling it: the pointer is moved
//   on that outer X server (XTest there reaches the compositor as a user's input, XTest into its
//   XWayland would not), and the screenshot is the outer screen.
// Every wait is bounded; the destructor stops every process the session started.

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

class WaylandSession
{
public:
    enum class Compositor { Sway, Weston, Mutter };
    // How a program is shown: on the compositor's X server, or as a Wayland client of its own.
    enum class Platform { XWayland, Wayland };

    WaylandSession();
    ~WaylandSession();
    WaylandSession(const WaylandSession &) = delete;
    WaylandSession &operator=(const WaylandSession &) = delete;

    // The compositor KALMORA_E2E_COMPOSITOR names; nothing for a name the session does not know.
    static std::optional<Compositor> CompositorUnderTest();
    static QString Name(Compositor compositor);

    // Starts the compositor and waits until its X server answers. False with the reason in `error`
    // when the compositor or a tool it needs is missing or does not come up.
    bool start(Compositor compositor, QString *error);
    void stop();
    // Ends the programs started with launch().
    void endPrograms();

    Compositor compositor() const { return m_compositor; }
    // The size of the compositor's one output; positions below are pixels in it.
    QSize outputSize() const { return QSize(1024, 768); }
    QString xDisplay() const { return m_xDisplay; }

    QProcessEnvironment environment(Platform platform) const;
    // Starts a program in the session, owned by the session; nullptr when it could not be started.
    // Its standard error goes to errorLog(process).
    QProcess *launch(const QString &program, Platform platform, const QString &workingDirectory = {});
    QString errorLog(const QProcess *process) const;

    // An X tool run against the compositor's X server, with a bounded wait.
    bool runXTool(const QString &tool, const QStringList &arguments, QString *output = nullptr) const;
    // The first viewable window of `pid` on the compositor's X server within `timeoutMs`: a managed
    // window, or a popup (override-redirect); when `where` is given, one whose geometry it accepts.
    enum class WindowKind { Managed, Popup };
    std::optional<quint64> waitForWindow(qint64 pid, WindowKind kind = WindowKind::Managed,
        const std::function<bool(const QRect &)> &where = {}, int timeoutMs = 15000) const;
    // The window's client area in the compositor's output (XWayland places windows there); empty
    // when it does not exist.
    QRect windowGeometry(quint64 window) const;

    // The pointer, as the compositor sees a user's.
    bool pointerMove(QPoint pos) const;
    bool pointerPress(int button) const;
    bool pointerRelease(int button) const;
    bool click(QPoint pos, int button) const;
    // A press of the left button at `from`, movement in steps to `to`, and the release, with the
    // pauses a hand makes.
    bool drag(QPoint from, QPoint to) const;

    // What the compositor shows on its output; a null image on failure.
    QImage screenshot() const;

private:
    bool startSway(QString *error);
    bool startNested(QString *error);
    bool startOuterServer(QString *error);
    bool startBus(QString *error);
    bool waitForXServer(QString *error);
    bool alignWestonPointer(QPoint corner) const;
    bool startVirtualPointer(QString *error);
    bool virtualPointer(const QString &command) const;
    bool outerXdotool(const QStringList &arguments) const;
    void stopProcess(QProcess *process);

    Compositor m_compositor = Compositor::Sway;
    QTemporaryDir m_runtime; // the compositor's runtime folder: sockets, settings, logs
    QTemporaryDir m_clientRuntime; // the programs' runtime folder
    QString m_waylandSocket; // absolute path
    QString m_xDisplay;
    QString m_xAuthority;
    QString m_outerDisplay; // the X server a nested compositor shows on
    QString m_busAddress;
    std::unique_ptr<QProcess> m_outerServer;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_compositorProcess;
    std::unique_ptr<QProcess> m_pointer; // sway's virtual pointer, one for the session
    std::vector<std::unique_ptr<QProcess>> m_programs;
};

} // namespace kalmora::e2e
