/*
 * Runs an X screen for end-to-end tests (an Xvfb, or an Xephyr shown inside a host Xvfb when the
 * screen must change size) with a private session bus and the window manager KALMORA_E2E_WM names,
 * then starts programs on it and drives and inspects them with command-line X tools. start() must
 * come first: it checks the tools, brings up the server, the bus and the manager, and proves with
 * a probe window that a window can be shown; stop() ends them in reverse order. Each query runs a
 * tool such as xdotool, xwininfo, xprop, wmctrl, xrandr or import with the session's environment
 * and parses its text; nothing keeps an X connection open. Every wait polls through WaitUntil,
 * which keeps the Qt event loop running between checks.
 */
#include "x_session.h"

#include "temp_app_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace kalmora::e2e
{
namespace
{

// The bound for each startup wait: a process starting, a server reporting its display, the window
// manager announcing itself.
constexpr int kStartTimeoutMs = 15000;

// "0x1a00007" or "27262983" to a window id; 0 when it is neither.
quint64 ParseWindowId(QString text)
{
    text = text.trimmed();
    bool ok = false;
    // Hex after "0x", decimal otherwise; e.g. "0xff" gives 255 and " 42\n" gives 42 after
    // trimming, while "abc" fails and gives 0, which every caller takes as no window.
    const quint64 id = text.startsWith(QLatin1String("0x")) ? text.mid(2).toULongLong(&ok, 16) : text.toULongLong(&ok);
    return ok ? id : 0;
}

} // namespace

QString WindowIdText(quint64 window)
{
    // The hex form xwininfo and xprop take after -id; e.g. 255 becomes "0xff".
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// The value after "<label>:" in xwininfo's output.
QString XwininfoField(const QString &output, const QString &label)
{
    // The label is escaped so it matches literally, and MultilineOption makes ^ and $ anchor each
    // line; e.g. the line "  Map State: IsViewable" with label "Map State" gives "IsViewable".
    // Only the first matching line counts, and a missing label gives an empty string.
    const QRegularExpression re(QStringLiteral("^\\s*%1:\\s*(.*)$").arg(QRegularExpression::escape(label)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = re.match(output);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The condition is checked before the deadline, so one that already holds returns true even with a
// timeout of 0. The deadline is only looked at between rounds, so a condition that runs a slow
// tool can overrun the timeout by one round.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        // Events are processed between checks so QProcess and other Qt objects keep working while
        // the caller waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// Collects every tool missing from PATH, including the chosen window manager, so start() can name
// all of them in one error.
QStringList MissingXTools()
{
    QStringList missing;
    // Kept in a local so the pointer from constData() stays valid for the whole loop.
    const QByteArray windowManager = WindowManagerUnderTest().toLatin1();
    for (const char *tool : { "Xvfb", windowManager.constData(), "dbus-daemon", "xdotool", "xwininfo", "xprop",
             "wmctrl", "xrandr", "import" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    }
    return missing;
}

// The names start() accepts; only some of them get arguments or settings below, and the rest start
// bare.
QStringList KnownWindowManagers()
{
    return { QStringLiteral("openbox"), QStringLiteral("xfwm4"), QStringLiteral("icewm"), QStringLiteral("fluxbox"),
        QStringLiteral("jwm"), QStringLiteral("fvwm3") };
}

QString WindowManagerUnderTest()
{
    const QString chosen = qEnvironmentVariable("KALMORA_E2E_WM");
    // openbox when the variable is unset or empty.
    return chosen.isEmpty() ? QStringLiteral("openbox") : chosen;
}

bool StartSession(XSession &session, TempAppFolder &folder, QString *error, QSize screenSize)
{
    // The folder is filled first and && skips starting the session when that fails; `error` then
    // holds the folder's reason.
    return folder.populate(error) && session.start(error, screenSize);
}

namespace
{

// How each window manager is started: no session manager, no compositor, no extra panels.
QStringList WindowManagerArguments(const QString &name)
{
    // Any manager not named here starts with no arguments.
    if (name == QLatin1String("openbox"))
        return { QStringLiteral("--sm-disable") };
    if (name == QLatin1String("xfwm4"))
        return { QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable") };
    return {};
}

// Settings a manager reads from its home folder before it starts. fluxbox snaps a window it moves
// to the edges of the screen and of other windows within 10 pixels, so a drag would not move the
// calendar by exactly the pointer's way; the tests turn snapping off, as a user may.
bool WriteWindowManagerSettings(const QString &name, const QString &home)
{
    // Only fluxbox gets a settings file; every other manager returns true without anything
    // written.
    if (name != QLatin1String("fluxbox"))
        return true;
    if (!QDir(home).mkpath(QStringLiteral(".fluxbox")))
        return false;
    QFile init(home + QStringLiteral("/.fluxbox/init"));
    if (!init.open(QIODevice::WriteOnly))
        return false;
    // WriteOnly truncates, so each start writes the file afresh; write() gives -1 on failure, so
    // only a positive count is success.
    return init.write("session.screen0.edgeSnapThreshold: 0\n") > 0;
}

} // namespace

XSession::XSession() = default;

// Stops every process the session started even when a test ends without calling stop().
XSession::~XSession()
{
    stop();
}

bool XSession::start(QString *error, QSize screenSize, Screen screen, QSize secondXScreen)
{
    // Checked first, so a manager name that is not on PATH is reported as a missing tool before
    // the name check below.
    const QStringList missing = MissingXTools();
    if (!missing.isEmpty()) {
        *error = QStringLiteral("missing X tools: ") + missing.join(QLatin1String(", "));
        return false;
    }
    // On any failure below, start() returns false and leaves what it already started running;
    // stop() or the destructor ends those processes.
    m_screenSize = screenSize;
    m_windowManagerName = WindowManagerUnderTest();
    if (!KnownWindowManagers().contains(m_windowManagerName)) {
        *error = QStringLiteral("unknown window manager %1 in KALMORA_E2E_WM").arg(m_windowManagerName);
        return false;
    }

    if (screen == Screen::Resizable) {
        // Xvfb cannot change its screen's size; Xephyr, shown on an Xvfb big enough for its largest
        // size, can.
        QString host;
        // The host's display is only handed to Xephyr as DISPLAY; tests talk to Xephyr, whose
        // process goes into m_xvfb and whose display goes into m_display.
        if (!startServer(m_hostServer, QStringLiteral("Xvfb"),
                { QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1200x24") }, {}, &host, error))
            return false;
        if (!startServer(m_xvfb, QStringLiteral("Xephyr"),
                { QStringLiteral("-screen"), QStringLiteral("%1x%2").arg(screenSize.width()).arg(screenSize.height()),
                    QStringLiteral("-resizeable") },
                host, &m_display, error))
            return false;
    } else {
        QStringList screens { QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()) };
        // A default QSize is invalid, so there is one screen; e.g. QSize(800, 600) adds "-screen 1
        // 800x600x24".
        if (secondXScreen.isValid()) {
            screens << QStringLiteral("-screen") << QStringLiteral("1")
                    << QStringLiteral("%1x%2x24").arg(secondXScreen.width()).arg(secondXScreen.height());
        }
        if (!startServer(m_xvfb, QStringLiteral("Xvfb"), screens, {}, &m_display, error))
            return false;
    }

    QString busAddress;
    if (!startBus(&busAddress, error))
        return false;
    m_windowManager = std::make_unique<QProcess>();
    // environment() reads m_display, so this must follow the server start to put the manager on
    // the new screen.
    QProcessEnvironment wmEnvironment = environment();
    // A private HOME and config folder keep the user's own settings away from the manager and are
    // where the fluxbox settings below are written.
    wmEnvironment.insert(QStringLiteral("HOME"), m_windowManagerHome.path());
    wmEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_windowManagerHome.filePath(QStringLiteral(".config")));
    // The private bus keeps the manager off any desktop session's bus.
    wmEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    wmEnvironment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    m_windowManager->setProcessEnvironment(wmEnvironment);
    // The managers' chatter about missing settings and themes is no test output.
    m_windowManager->setStandardErrorFile(m_windowManagerHome.filePath(QStringLiteral("wm.log")));
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    if (!WriteWindowManagerSettings(m_windowManagerName, m_windowManagerHome.path())) {
        *error = QStringLiteral("could not write the settings of ") + m_windowManagerName;
        return false;
    }
    m_windowManager->start(m_windowManagerName, WindowManagerArguments(m_windowManagerName));
    // This only proves the program was executed; whether it took the screen is checked next.
    if (!m_windowManager->waitForStarted(kStartTimeoutMs)) {
        *error = m_windowManagerName + QStringLiteral(" did not start: ") + m_windowManager->errorString();
        return false;
    }
    // The window manager has taken the screen once it announces itself on the root window.
    const bool managed = WaitUntil(
        [&] {
            QString out;
            // When the property is not set, xprop prints no "window id", so the check keeps
            // polling.
            return runTool(QStringLiteral("xprop"),
                       { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") }, &out)
                && out.contains(QLatin1String("window id"));
        },
        kStartTimeoutMs);
    if (!managed) {
        *error = m_windowManagerName + QStringLiteral(" did not take the screen ") + m_display;
        return false;
    }
    // Announced is not yet working: now and then the very first window mapped right after the window
    // manager came up is never shown. A small window that has shown proves the screen is ready.
    bool ready = false;
    // Up to three probes with five seconds each; endPrograms() after each round ends every
    // launched program, which at this point are only the probes.
    for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
        // The same program showBackdrop() starts, with arguments x, y, width, height, colour and
        // title, here asking for an 8 by 8 window at 0,0.
        QProcess *probe = launch(QStringLiteral(KALMORA_E2E_BACKDROP),
            { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("8"),
                QStringLiteral("#808080"), QStringLiteral("probe") });
        // A probe that could not be started counts as a failed round and is retried.
        ready = probe && waitForViewableWindow(probe->processId(), {}, 5000).has_value();
        endPrograms();
    }
    if (!ready) {
        *error = QStringLiteral("no window could be shown on ") + m_display;
        return false;
    }
    return true;
}

bool XSession::startServer(std::unique_ptr<QProcess> &server, const QString &program, QStringList arguments,
    const QString &hostDisplay, QString *display, QString *error)
{
    // -displayfd 1: the server picks a free display number and writes it to its standard output.
    arguments << QStringLiteral("-displayfd") << QStringLiteral("1") << QStringLiteral("-nolisten")
              << QStringLiteral("tcp") << QStringLiteral("-wr") << QStringLiteral("-noreset");
    server = std::make_unique<QProcess>();
    // Standard output stays readable on its own channel because it carries the display number;
    // standard error is dropped.
    server->setProcessChannelMode(QProcess::SeparateChannels);
    server->setStandardErrorFile(QProcess::nullDevice());
    // Only Xephyr gets a host display, so that its window appears on the host Xvfb; an Xvfb
    // inherits the test's environment.
    if (!hostDisplay.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), hostDisplay);
        server->setProcessEnvironment(env);
    }
    server->start(program, arguments);
    if (!server->waitForStarted(kStartTimeoutMs)) {
        *error = program + QStringLiteral(" did not start: ") + server->errorString();
        return false;
    }
    QByteArray number;
    // Reads until a full line arrives or the server exits; an exit without a newline then fails
    // below rather than waiting out the timeout.
    const bool gotDisplay = WaitUntil(
        [&] {
            server->waitForReadyRead(50);
            number += server->readAllStandardOutput();
            return number.contains('\n') || server->state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    if (!gotDisplay || !number.contains('\n')) {
        *error = program + QStringLiteral(" did not report a display number");
        return false;
    }
    *display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool XSession::startBus(QString *address, QString *error)
{
    // The bus process is kept in m_bus so stop() can end it.
    return StartSessionBus(m_bus, address, error);
}

// Nothing happens for a null or ended process; otherwise a terminate request gets graceMs, and
// only then is the process killed and given three more seconds.
void StopProcess(QProcess *process, int graceMs)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(graceMs)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

// The first of these fixed paths that exists; an empty string when libfaketime is at none of them.
QString FakeTimeLibrary()
{
    for (const char *path : { "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
             "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1" }) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return {};
}

// Sums voluntary and involuntary context switches over every thread listed in /proc/<pid>/task; a
// thread whose status cannot be opened, such as one that ended meanwhile, is skipped, and a
// missing process gives 0.
qint64 ContextSwitches(qint64 pid)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // E.g. "voluntary_ctxt_switches:\t120" adds 120; a value that does not parse adds 0.
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

bool StartSessionBus(std::unique_ptr<QProcess> &bus, QString *address, QString *error)
{
    bus = std::make_unique<QProcess>();
    bus->setStandardErrorFile(QProcess::nullDevice());
    // --nofork keeps the daemon as the child QProcess controls, so it can be stopped;
    // --print-address=1 writes the bus address to standard output.
    bus->start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    QByteArray line;
    // WaitUntil runs with its default timeout here, reading until a full line or the daemon's
    // exit.
    const bool started = bus->waitForStarted(kStartTimeoutMs) && WaitUntil([&] {
        bus->waitForReadyRead(50);
        line += bus->readAllStandardOutput();
        return line.contains('\n') || bus->state() == QProcess::NotRunning;
    });
    if (!started || !line.contains('\n')) {
        *error = QStringLiteral("no session bus: ") + bus->errorString();
        return false;
    }
    *address = QString::fromUtf8(line.trimmed());
    return true;
}

void XSession::stopProcess(QProcess *process)
{
    StopProcess(process);
}

void XSession::endPrograms()
{
    // Stops programs in launch order; after the clear, every pointer launch() returned is no
    // longer valid.
    for (auto &program : m_programs)
        stopProcess(program.get());
    m_programs.clear();
}

// Stops in reverse order of start: programs, then the manager, the bus and the display server, and
// the host Xvfb last so Xephyr ends before the server it shows on. Each pointer is reset, so a
// second call finds nothing to stop.
void XSession::stop()
{
    endPrograms();
    stopProcess(m_windowManager.get());
    m_windowManager.reset();
    stopProcess(m_bus.get());
    m_bus.reset();
    stopProcess(m_xvfb.get());
    m_xvfb.reset();
    stopProcess(m_hostServer.get());
    m_hostServer.reset();
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Removing WAYLAND_DISPLAY and forcing xcb keeps Qt programs on this X screen even when the
    // tests run inside a Wayland desktop.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Tokyo only when the caller set no TZ, so a run can choose its own zone; LC_ALL fixes the
    // locale the same way for each program and tool.
    if (!env.contains(QStringLiteral("TZ")))
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    return env;
}

QProcess *XSession::launch(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    // The program's output goes straight to the test's own output.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    process->start(program, arguments);
    // On failure the QProcess is destroyed here and nothing is kept.
    if (!process->waitForStarted(kStartTimeoutMs))
        return nullptr;
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

quint64 XSession::showBackdrop(const QRect &rect, const QString &colour, const QString &title)
{
    // Arguments are x, y, width, height, colour and title, in that order.
    QProcess *process = launch(QStringLiteral(KALMORA_E2E_BACKDROP),
        { QString::number(rect.x()), QString::number(rect.y()), QString::number(rect.width()),
            QString::number(rect.height()), colour, title });
    if (!process)
        return 0;
    const std::optional<quint64> window = waitForViewableWindow(process->processId());
    if (!window) {
        qWarning("backdrop %s: no viewable window; process %s, exit code %d, windows found %d", qPrintable(title),
            process->state() == QProcess::Running ? "running" : "ended", process->exitCode(),
            int(searchWindows(process->processId()).size()));
    }
    // 0 when the program could not start or showed no viewable window; a started program stays in
    // m_programs either way.
    return window.value_or(0);
}

QByteArray XSession::runToolRaw(const QString &tool, const QStringList &arguments, bool *ok, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, arguments);
    // Each wait gets the full timeoutMs, so a run can take up to twice that before it is killed
    // and given one more second.
    bool done = process.waitForStarted(timeoutMs) && process.waitForFinished(timeoutMs);
    if (!done) {
        process.kill();
        process.waitForFinished(1000);
    }
    // ok only for a run that started, finished, exited normally and returned 0; the output is
    // returned even when ok is false.
    if (ok)
        *ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

bool XSession::runTool(const QString &tool, const QStringList &arguments, QString *output, int timeoutMs) const
{
    bool ok = false;
    const QByteArray out = runToolRaw(tool, arguments, &ok, timeoutMs);
    if (output)
        *output = QString::fromUtf8(out);
    return ok;
}

bool XSession::xdotool(const QStringList &arguments, QString *output) const
{
    return runTool(QStringLiteral("xdotool"), arguments, output);
}

std::vector<quint64> XSession::searchWindows(qint64 pid, const QString &name) const
{
    // xdotool's --pid matches windows by their _NET_WM_PID, so a window without that property is
    // never found.
    QStringList args { QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid) };
    // Both conditions: xdotool's search takes a window matching either one by default.
    if (!name.isEmpty())
        args << QStringLiteral("--all") << QStringLiteral("--name") << name;
    QString out;
    // The exit status is ignored: an empty output simply yields no windows, and lines that are not
    // ids are skipped.
    xdotool(args, &out); // exits 1 when nothing matches
    std::vector<quint64> windows;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (const quint64 id = ParseWindowId(line))
            windows.push_back(id);
    }
    return windows;
}

std::optional<quint64> XSession::waitForViewableWindow(
    qint64 pid, const QString &name, int timeoutMs, WindowKind kind) const
{
    // The text xwininfo prints for the override-redirect state: "yes" for a popup, "no" for a
    // managed window.
    const QLatin1String overrideRedirect(kind == WindowKind::Popup ? "yes" : "no");
    std::optional<quint64> found;
    WaitUntil(
        [&] {
            // Each round runs one search and one xwininfo per window found; the first window in
            // search order that fits wins.
            for (quint64 window : searchWindows(pid, name)) {
                QString info;
                if (!runTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), WindowIdText(window) }, &info))
                    continue;
                // Popup menus are override-redirect windows; the program's own windows are managed.
                if (XwininfoField(info, QStringLiteral("Map State")) == QLatin1String("IsViewable")
                    && XwininfoField(info, QStringLiteral("Override Redirect State")) == overrideRedirect) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    if (!found) {
        // Say what there was instead, for the test's log.
        QStringList seen;
        // A second search after the timeout, so the log shows the windows as they are at the end.
        for (quint64 window : searchWindows(pid, name)) {
            QString info;
            runTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), WindowIdText(window) }, &info);
            seen << QStringLiteral("%1 %2 override-redirect %3")
                        .arg(WindowIdText(window), XwininfoField(info, QStringLiteral("Map State")),
                            XwininfoField(info, QStringLiteral("Override Redirect State")));
        }
        qWarning("no viewable window of process %lld within %d ms; its windows: %s", pid, timeoutMs,
            seen.isEmpty() ? "none" : qPrintable(seen.join(QLatin1String("; "))));
    }
    return found;
}

bool XSession::mouseMove(QPoint screenPos) const
{
    // Root coordinates of the screen, not of any window.
    return xdotool({ QStringLiteral("mousemove"), QString::number(screenPos.x()), QString::number(screenPos.y()) });
}

bool XSession::mouseDown(int button) const
{
    return xdotool({ QStringLiteral("mousedown"), QString::number(button) });
}

bool XSession::mouseUp(int button) const
{
    return xdotool({ QStringLiteral("mouseup"), QString::number(button) });
}

bool XSession::click(int button) const
{
    // Clicks wherever the pointer already is.
    return xdotool({ QStringLiteral("click"), QString::number(button) });
}

bool XSession::key(const QString &keys) const
{
    // Key names and combinations as xdotool takes them, e.g. "ctrl+a"; type() below sends literal
    // text instead.
    return xdotool({ QStringLiteral("key"), keys });
}

bool XSession::type(const QString &text) const
{
    return xdotool({ QStringLiteral("type"), text });
}

quint64 XSession::focusedWindow() const
{
    QString output;
    if (!xdotool({ QStringLiteral("getwindowfocus") }, &output))
        return 0;
    // xdotool prints the focused id in decimal; output that does not parse gives 0, as a failed
    // run does.
    return output.trimmed().toULongLong();
}

bool XSession::waitForFocusIn(quint64 window, int timeoutMs) const
{
    // Focus can sit on a child or frame of the window, so both are compared by their top level;
    // `top` is looked up once.
    const quint64 top = topLevelOf(window);
    return WaitUntil(
        [&] {
            const quint64 focus = focusedWindow();
            return focus != 0 && (focus == window || topLevelOf(focus) == top);
        },
        timeoutMs);
}

// Six steps; e.g. from (0,0) to (60,30) the pointer passes (10,5), (20,10) up to (60,30).
bool XSession::drag(QPoint from, QPoint to, int button) const
{
    bool ok = mouseMove(from) && mouseDown(button);
    constexpr int kSteps = 6;
    for (int i = 1; ok && i <= kSteps; ++i)
        ok = mouseMove(from + (to - from) * i / kSteps);
    // mouseUp comes first in the && so the button is always released, even after a failed move,
    // and any failure makes the result false.
    return mouseUp(button) && ok;
}

// Like drag(), but afterwards keeps the pointer moving near `to` until `arrived` holds, the
// timeout passes or a move fails.
bool XSession::dragUntil(QPoint from, QPoint to, const std::function<bool()> &arrived, int button, int timeoutMs) const
{
    bool ok = mouseMove(from) && mouseDown(button);
    constexpr int kSteps = 6;
    for (int i = 1; ok && i <= kSteps; ++i)
        ok = mouseMove(from + (to - from) * i / kSteps);
    // The press reaches the program, which hands the move to the window manager, while the pointer
    // may already be at `to`: a loop that starts late has seen no movement yet.
    bool moving = true;
    const bool there = ok
        && WaitUntil(
            [&] {
                if (arrived())
                    return true;
                // E.g. for `to` at (300,200) the pointer goes to (301,200) and back, so a move
                // loop that starts late still sees motion ending at `to`.
                moving = mouseMove(to + QPoint(1, 0)) && mouseMove(to);
                return !moving || arrived();
            },
            timeoutMs)
        && moving;
    // The button is released whatever happened; true only when every move worked and `arrived`
    // held.
    return mouseUp(button) && there;
}

QRect XSession::windowGeometry(quint64 window) const
{
    QString info;
    if (!runTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), WindowIdText(window) }, &info))
        return {};
    // Absolute coordinates are from the root window's corner; fields xwininfo did not print parse
    // as 0, and a window that does not exist gives an empty rectangle.
    return QRect(XwininfoField(info, QStringLiteral("Absolute upper-left X")).toInt(),
        XwininfoField(info, QStringLiteral("Absolute upper-left Y")).toInt(),
        XwininfoField(info, QStringLiteral("Width")).toInt(), XwininfoField(info, QStringLiteral("Height")).toInt());
}

bool XSession::isViewable(quint64 window) const
{
    QString info;
    // False for a window that does not exist, is unmapped, or is mapped under an unmapped ancestor
    // (IsUnviewable).
    return runTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), WindowIdText(window) }, &info)
        && XwininfoField(info, QStringLiteral("Map State")) == QLatin1String("IsViewable");
}

std::vector<quint64> XSession::stackingOrder() const
{
    QString out;
    // Under EWMH the list runs from the bottom of the stack to the top; when the property is unset
    // xprop prints no '#' and the list is empty.
    runTool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") }, &out);
    std::vector<quint64> windows;
    const int hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return windows;
    // E.g. "window id # 0x400007, 0x600003" gives two ids; ParseWindowId trims the space after
    // each comma.
    for (const QString &part : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (const quint64 id = ParseWindowId(part))
            windows.push_back(id);
    }
    return windows;
}

QStringList XSession::netWmState(quint64 window) const
{
    QString out;
    runTool(QStringLiteral("xprop"), { QStringLiteral("-id"), WindowIdText(window), QStringLiteral("_NET_WM_STATE") },
        &out);
    // E.g. "_NET_WM_STATE(ATOM) = _NET_WM_STATE_STICKY, _NET_WM_STATE_ABOVE" gives both names;
    // without '=' the property is unset and the list is empty.
    const int eq = out.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    QStringList states;
    for (const QString &part : out.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        states << part.trimmed();
    return states;
}

bool XSession::isOnAllDesktops(quint64 window) const
{
    if (netWmState(window).contains(QLatin1String("_NET_WM_STATE_STICKY")))
        return true;
    QString out;
    runTool(QStringLiteral("xprop"), { QStringLiteral("-id"), WindowIdText(window), QStringLiteral("_NET_WM_DESKTOP") },
        &out);
    // EWMH marks a window on every desktop with desktop 0xFFFFFFFF, which xprop prints in decimal.
    return out.trimmed().endsWith(QLatin1String("= 4294967295"));
}

quint64 XSession::topLevelOf(quint64 window) const
{
    quint64 current = window;
    // Walks parents until one is the root or cannot be read, so the result is the window just
    // below the root, which under a reparenting manager is its frame. A failed xwininfo at any
    // level gives 0, and after 16 levels the last window reached is returned.
    for (int depth = 0; depth < 16; ++depth) {
        QString tree;
        if (!runTool(QStringLiteral("xwininfo"),
                { QStringLiteral("-tree"), QStringLiteral("-id"), WindowIdText(current) }, &tree))
            return 0;
        const QRegularExpression rootRe(QStringLiteral("Root window id:\\s*(0x[0-9a-fA-F]+)"));
        const QRegularExpression parentRe(QStringLiteral("Parent window id:\\s*(0x[0-9a-fA-F]+)"));
        const quint64 root = ParseWindowId(rootRe.match(tree).captured(1));
        const quint64 parent = ParseWindowId(parentRe.match(tree).captured(1));
        if (parent == 0 || parent == root)
            return current;
        current = parent;
    }
    return current;
}

bool XSession::resizeScreen(QSize size)
{
    // E.g. QSize(1280, 720) runs "xrandr -s 1280x720"; m_screenSize changes only when xrandr
    // succeeds.
    if (!runTool(QStringLiteral("xrandr"),
            { QStringLiteral("-s"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) }))
        return false;
    m_screenSize = size;
    return true;
}

bool XSession::windowManagerSupports(const QString &atom) const
{
    QString out;
    runTool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTED") }, &out);
    // False when the property is unset or xprop fails; otherwise each comma-separated atom is
    // compared by its exact trimmed name.
    const int eq = out.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    for (const QString &part : out.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (part.trimmed() == atom)
            return true;
    }
    return false;
}

bool XSession::showDesktop(bool on) const
{
    // True means wmctrl ran; whether the manager acted shows in showingDesktop().
    return runTool(
        QStringLiteral("wmctrl"), { QStringLiteral("-k"), on ? QStringLiteral("on") : QStringLiteral("off") });
}

bool XSession::showingDesktop() const
{
    QString out;
    runTool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_SHOWING_DESKTOP") }, &out);
    // True only when the property's value is 1; an unset property or failed xprop gives false.
    return out.trimmed().endsWith(QLatin1String("= 1"));
}

namespace
{

int RootCardinal(const XSession &session, const QString &property)
{
    QString out;
    session.runTool(QStringLiteral("xprop"), { QStringLiteral("-root"), property }, &out);
    const int eq = out.indexOf(QLatin1Char('='));
    bool ok = false;
    // Only the first value of a list counts; e.g. "_NET_CURRENT_DESKTOP(CARDINAL) = 2" gives 2,
    // and an unset property, a failed run or text that is no number gives -1.
    const int value = eq < 0 ? -1 : out.mid(eq + 1).section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok ? value : -1;
}

} // namespace

int XSession::currentDesktop() const
{
    return RootCardinal(*this, QStringLiteral("_NET_CURRENT_DESKTOP"));
}

int XSession::desktopCount() const
{
    return RootCardinal(*this, QStringLiteral("_NET_NUMBER_OF_DESKTOPS"));
}

bool XSession::switchDesktop(int desktop) const
{
    // Desktops are numbered from 0, as currentDesktop() reports them.
    return runTool(QStringLiteral("wmctrl"), { QStringLiteral("-s"), QString::number(desktop) });
}

QImage XSession::screenshot() const
{
    bool ok = false;
    // ImageMagick's import writes the whole root window as a PNG to standard output.
    const QByteArray png = runToolRaw(
        QStringLiteral("import"), { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") }, &ok);
    if (!ok)
        return {};
    // Converting to RGB32 lets pixels compare alike whatever the PNG's depth; a PNG that does not
    // decode gives a null image, and converting it stays null.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace kalmora::e2e
