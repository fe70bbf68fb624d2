/*
 * Starts and drives a Wayland compositor with XWayland for the end-to-end tests: sway runs
 * headless and is steered by the virtual pointer helper, while weston or mutter run nested in an
 * Xvfb server and are steered by xdotool on that outer display. start picks the path by compositor
 * and then waitForXServer waits until the XWayland display answers and parks the pointer in a
 * corner. Programs launched into the session get environment() for XWayland or native Wayland and
 * are owned in m_programs. stop, also run by the destructor, ends them first and then the pointer,
 * compositor, bus and outer server.
 */
#include "wayland_session.h"

#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace kalmora::e2e
{
namespace
{

// Bounds each wait for a compositor, Xvfb, the virtual pointer, XWayland or a launched program to
// start or come up.
constexpr int kStartTimeoutMs = 20000;
// Bounds each of RunRaw's two waits, so a hung tool costs at most twice this; also bounds useradd
// and the wait for each virtual pointer answer.
constexpr int kToolTimeoutMs = 10000;
// The unprivileged user a compositor that refuses root runs as.
constexpr char kTestUser[] = "kalmora-test";

// Runs a tool with `env` and its standard error discarded, and returns its standard output. `ok`
// is true only when it started and finished in time with a normal exit and code 0.
QByteArray RunRaw(const QString &tool, const QStringList &arguments, const QProcessEnvironment &env, bool *ok)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, arguments);
    const bool done = process.waitForStarted(kToolTimeoutMs) && process.waitForFinished(kToolTimeoutMs);
    // A tool that hangs is killed; whatever it printed by then is still returned, and callers
    // decide by `ok`.
    if (!done) {
        process.kill();
        process.waitForFinished(1000);
    }
    *ok = done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// Returns "missing: " followed by the tools not found on PATH, comma-joined, or an empty string
// when all are found. Callers use a non-empty result directly as their error text.
QString Missing(const QStringList &tools)
{
    QStringList missing;
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing.isEmpty() ? QString() : QStringLiteral("missing: ") + missing.join(QLatin1String(", "));
}

// The text of a log file the compositor writes, as far as it has come.
QString ReadLog(const QString &path)
{
    // A missing or not yet written log reads as empty, so a caller polling it simply finds no
    // match and keeps waiting.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The user a compositor that refuses root runs as, made when missing; its ids in `uid` and `gid`.
bool TestUser(uid_t *uid, gid_t *gid, QString *error)
{
    // useradd's exit is not checked: the second lookup below decides whether the user now exists.
    if (getpwnam(kTestUser) == nullptr) {
        QProcess add;
        add.start(QStringLiteral("useradd"),
            { QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(kTestUser) });
        add.waitForFinished(kToolTimeoutMs);
    }
    const passwd *user = getpwnam(kTestUser);
    if (user == nullptr) {
        *error = QStringLiteral("no user %1 to run the compositor as (useradd failed)").arg(QLatin1String(kTestUser));
        return false;
    }
    *uid = user->pw_uid;
    *gid = user->pw_gid;
    return true;
}

} // namespace

WaylandSession::WaylandSession() = default;

WaylandSession::~WaylandSession()
{
    stop();
}

// Reads KALMORA_E2E_COMPOSITOR, defaulting to "sway", and matches it exactly against each Name:
// "weston" gives Weston, while "Weston" or an unknown name gives nullopt.
std::optional<WaylandSession::Compositor> WaylandSession::CompositorUnderTest()
{
    const QString name = qEnvironmentVariable("KALMORA_E2E_COMPOSITOR", QStringLiteral("sway"));
    for (Compositor c : { Compositor::Sway, Compositor::Weston, Compositor::Mutter }) {
        if (Name(c) == name)
            return c;
    }
    return std::nullopt;
}

QString WaylandSession::Name(Compositor compositor)
{
    switch (compositor) {
    case Compositor::Sway:
        return QStringLiteral("sway");
    case Compositor::Weston:
        return QStringLiteral("weston");
    case Compositor::Mutter:
        return QStringLiteral("mutter");
    }
    // Reached only for a value outside the three listed, which gets an empty name.
    return {};
}

bool WaylandSession::start(Compositor compositor, QString *error)
{
    // Set before anything else, because startNested, waitForXServer and every pointer and
    // screenshot call branch on it.
    m_compositor = compositor;
    if (!m_runtime.isValid() || !m_clientRuntime.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // sway runs headless on its own; weston and mutter need an outer X server to draw into.
    const bool started = compositor == Compositor::Sway ? startSway(error) : startNested(error);
    if (!started)
        return false;
    return waitForXServer(error);
}

bool WaylandSession::startSway(QString *error)
{
    // All tools are checked before anything starts, so one error names every missing tool at once.
    const QString missing = Missing({ QStringLiteral("sway"), QStringLiteral("Xwayland"), QStringLiteral("grim"),
        QStringLiteral("xhost"), QStringLiteral("setpriv"), QStringLiteral("xdotool"), QStringLiteral("xwininfo") });
    if (!missing.isEmpty()) {
        *error = missing;
        return false;
    }
    // The helper's path is built in; an empty path means it was not built.
    const QString pointer = QStringLiteral(KALMORA_E2E_VIRTUAL_POINTER);
    if (pointer.isEmpty() || !QFile::exists(pointer)) {
        *error = QStringLiteral("the virtual pointer client was not built (no wayland-client or wayland-scanner)");
        return false;
    }
    QStringList command;
    const QString dir = m_runtime.path();
    const passwd *me = getpwuid(geteuid());
    // The user that xhost lets into XWayland: the one running the tests, or "root" when the lookup
    // fails.
    const QString myName = me ? QString::fromLocal8Bit(me->pw_name) : QStringLiteral("root");
    if (geteuid() == 0) {
        // sway refuses to run as root: the unprivileged test user runs it, in a runtime folder of
        // its own; the programs under test (root's) may use its X server by xhost.
        uid_t uid = 0;
        gid_t gid = 0;
        if (!TestUser(&uid, &gid, error))
            return false;
        // sway, running as the test user, writes its socket, log and display file into this
        // folder, so the folder must be that user's.
        if (chown(QFile::encodeName(dir).constData(), uid, gid) != 0) {
            *error = QStringLiteral("could not give %1 to the test user").arg(dir);
            return false;
        }
        // setpriv becomes the program and sway its arguments when takeFirst splits the command
        // list below.
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(uid)
                << QStringLiteral("--regid=%1").arg(gid) << QStringLiteral("--clear-groups");
    }
    // A green background to tell what the calendar leaves uncovered; XWayland at once, not on the
    // first X client; the X display written out once the X server lets this user in.
    const QString config = dir + QStringLiteral("/sway.config");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("could not write ") + config;
        return false;
    }
    // The display is written to display.new and then renamed, so the poll below never reads a
    // half-written file; %1 is the user let in, %2 the runtime folder.
    file.write(QStringLiteral("xwayland force\n"
                              "output HEADLESS-1 resolution 1024x768 bg #00ff00 solid_color\n"
                              "exec sh -c 'xhost +si:localuser:%1 >/dev/null 2>&1; echo \"$DISPLAY\" > %2/display.new "
                              "&& mv %2/display.new %2/display'\n")
                   .arg(myName, dir)
                   .toUtf8());
    file.close();

    // Built from nothing rather than the system environment, so only PATH from the caller reaches
    // sway.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    env.insert(QStringLiteral("HOME"), dir);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    // The wlroots headless back end with the pixman software renderer and no input devices: only
    // the virtual pointer moves anything.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    m_compositorProcess = std::make_unique<QProcess>();
    m_compositorProcess->setProcessEnvironment(env);
    m_compositorProcess->setWorkingDirectory(dir);
    m_compositorProcess->setStandardOutputFile(dir + QStringLiteral("/sway.log"));
    // Standard output truncates sway.log and standard error appends to it, so both streams end up
    // in one file.
    m_compositorProcess->setStandardErrorFile(dir + QStringLiteral("/sway.log"), QIODevice::Append);
    command << QStringLiteral("sway") << QStringLiteral("-c") << config;
    m_compositorProcess->start(command.takeFirst(), command);
    if (!m_compositorProcess->waitForStarted(kStartTimeoutMs)) {
        *error = QStringLiteral("sway did not start: ") + m_compositorProcess->errorString();
        return false;
    }
    QString display;
    // Polls until the display file has content or sway has exited; an exit ends the wait early and
    // is reported with the last 600 characters of the log.
    const bool up = WaitUntil(
        [&] {
            QFile out(dir + QStringLiteral("/display"));
            if (out.open(QIODevice::ReadOnly))
                display = QString::fromLatin1(out.readAll().trimmed());
            return !display.isEmpty() || m_compositorProcess->state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    if (!up || display.isEmpty()) {
        *error = QStringLiteral("sway did not come up: ") + ReadLog(dir + QStringLiteral("/sway.log")).right(600);
        return false;
    }
    m_xDisplay = display;
    // Sockets are listed with QDir::System, and the pattern keeps names such as wayland-1 while
    // dropping their wayland-1.lock files.
    const QStringList sockets = QDir(dir)
                                    .entryList({ QStringLiteral("wayland-*") }, QDir::System | QDir::Files)
                                    .filter(QRegularExpression(QStringLiteral("^wayland-\\d+$")));
    if (sockets.isEmpty()) {
        *error = QStringLiteral("sway has no Wayland socket in ") + dir;
        return false;
    }
    // The first matching socket in the listed order is the one the programs and the helper connect
    // to.
    m_waylandSocket = dir + QLatin1Char('/') + sockets.first();
    // Only sway gets the virtual pointer; the nested compositors take input through the outer X
    // server.
    return startVirtualPointer(error);
}

bool WaylandSession::startOuterServer(QString *error)
{
    m_outerServer = std::make_unique<QProcess>();
    m_outerServer->setStandardErrorFile(QProcess::nullDevice());
    // With -displayfd 1 Xvfb picks a free display number itself and prints it on standard output;
    // -noreset keeps it from resetting when its last client leaves.
    m_outerServer->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(outputSize().width()).arg(outputSize().height()),
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset") });
    QByteArray number;
    // Output is accumulated in 50 ms reads until a newline arrives, since the number may come in
    // pieces.
    const bool up = m_outerServer->waitForStarted(kStartTimeoutMs) && WaitUntil([&] {
        m_outerServer->waitForReadyRead(50);
        number += m_outerServer->readAllStandardOutput();
        return number.contains('\n') || m_outerServer->state() == QProcess::NotRunning;
    });
    if (!up || !number.contains('\n')) {
        *error = QStringLiteral("no X server to nest the compositor in");
        return false;
    }
    // Output such as "5\n" becomes ":5".
    m_outerDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool WaylandSession::startBus(QString *error)
{
    return StartSessionBus(m_bus, &m_busAddress, error);
}

bool WaylandSession::startNested(QString *error)
{
    const bool weston = m_compositor == Compositor::Weston;
    const QString program = weston ? QStringLiteral("weston") : QStringLiteral("mutter");
    const QString missing
        = Missing({ program, QStringLiteral("Xwayland"), QStringLiteral("Xvfb"), QStringLiteral("dbus-daemon"),
            QStringLiteral("xdotool"), QStringLiteral("xwininfo"), QStringLiteral("import") });
    if (!missing.isEmpty()) {
        *error = missing;
        return false;
    }
    // The outer server and the bus come first, because the compositor's environment below needs
    // m_outerDisplay and m_busAddress.
    if (!startOuterServer(error) || !startBus(error))
        return false;
    const QString dir = m_runtime.path();
    const QString log = dir + QLatin1Char('/') + program + QStringLiteral(".log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With WAYLAND_DISPLAY removed and DISPLAY set to Xvfb, the only display the compositor is
    // given is the outer X server.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), m_outerDisplay);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    env.insert(QStringLiteral("HOME"), dir);
    // Configuration is read from under the runtime folder, so no settings of the account running
    // the tests take part.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    QStringList arguments;
    if (weston) {
        // A green background, no panel and no animations: the calendar is all there is to see,
        // and a window that has gone is gone from the screen at once.
        const QString ini = dir + QStringLiteral("/weston.ini");
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("could not write ") + ini;
            return false;
        }
        file.write("[shell]\nbackground-color=0xff00ff00\npanel-position=none\nanimation=none\n"
                   "close-animation=none\nstartup-animation=none\nfocus-animation=none\n");
        file.close();
        // The X11 back end draws into Xvfb; the fixed socket name is the one m_waylandSocket is
        // set to below, and --log sends the log that is polled for the X display.
        arguments << QStringLiteral("--backend=x11-backend.so") << QStringLiteral("--use-pixman")
                  << QStringLiteral("--xwayland") << QStringLiteral("--socket=wayland-kalmora")
                  << QStringLiteral("--width=%1").arg(outputSize().width())
                  << QStringLiteral("--height=%1").arg(outputSize().height()) << QStringLiteral("--config=") + ini
                  << QStringLiteral("--log=") + log;
    } else {
        // mutter takes its output size from this variable, matching the Xvfb screen.
        env.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
            QStringLiteral("%1x%2").arg(outputSize().width()).arg(outputSize().height()));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        arguments << QStringLiteral("--nested") << QStringLiteral("--wayland")
                  << QStringLiteral("--wayland-display=wayland-kalmora");
    }
    m_compositorProcess = std::make_unique<QProcess>();
    m_compositorProcess->setProcessEnvironment(env);
    m_compositorProcess->setWorkingDirectory(dir);
    m_compositorProcess->setStandardOutputFile(QProcess::nullDevice());
    // weston logs through --log, so its standard error is dropped; mutter's standard error is the
    // log that is polled.
    if (!weston)
        m_compositorProcess->setStandardErrorFile(log);
    else
        m_compositorProcess->setStandardErrorFile(QProcess::nullDevice());
    m_compositorProcess->start(program, arguments);
    if (!m_compositorProcess->waitForStarted(kStartTimeoutMs)) {
        *error = program + QStringLiteral(" did not start: ") + m_compositorProcess->errorString();
        return false;
    }
    // Each says which X display its XWayland listens on.
    const QRegularExpression announced(weston ? QStringLiteral("xserver listening on display (:\\d+)")
                                              : QStringLiteral("Using public X11 display (:\\d+)"));
    QString display;
    const bool up = WaitUntil(
        [&] {
            const QRegularExpressionMatch match = announced.match(ReadLog(log));
            if (match.hasMatch())
                display = match.captured(1);
            return !display.isEmpty() || m_compositorProcess->state() == QProcess::NotRunning;
        },
        kStartTimeoutMs);
    if (!up || display.isEmpty()) {
        *error = program + QStringLiteral(" did not come up: ") + ReadLog(log).right(600);
        return false;
    }
    m_xDisplay = display;
    m_waylandSocket = dir + QStringLiteral("/wayland-kalmora");
    if (!weston) {
        // mutter's X server wants the cookie it wrote.
        const QStringList cookies
            = QDir(dir).entryList({ QStringLiteral(".mutter-Xwaylandauth.*") }, QDir::Files | QDir::Hidden);
        if (!cookies.isEmpty())
            m_xAuthority = dir + QLatin1Char('/') + cookies.first();
    }
    return true;
}

bool WaylandSession::waitForXServer(QString *error)
{
    // XWayland counts as up once xwininfo -root succeeds on the display with the programs'
    // environment.
    const bool answers
        = WaitUntil([&] { return runXTool(QStringLiteral("xwininfo"), { QStringLiteral("-root") }); }, kStartTimeoutMs);
    if (!answers) {
        *error = QStringLiteral("the X server %1 of %2 does not answer").arg(m_xDisplay, Name(m_compositor));
        return false;
    }
    // The pointer starts in a corner, away from where windows appear.
    const QPoint corner(outputSize().width() - 2, outputSize().height() - 2);
    if (m_compositor == Compositor::Weston && !alignWestonPointer(corner)) {
        *error = QStringLiteral("weston's pointer does not follow the pointer of the X server it is nested in");
        return false;
    }
    // For weston this repeats the last move of the alignment and leaves the pointer where it
    // already is.
    pointerMove(corner);
    return true;
}

bool WaylandSession::alignWestonPointer(QPoint corner) const
{
    // weston's X11 back end moves its pointer by the differences between the motions it is told
    // of. When the first ones come before its output is set up, its pointer stays at 0,0 and from
    // then on lags the outer pointer by a fixed offset: in about one start in four on a loaded
    // machine no click of a test reached the window it aimed at. Both pointers stop at the same
    // edges, so pushing the outer one to opposite corners brings weston's to it; the screen shows
    // where weston's pointer is (its picture over the empty desktop).
    const QSize size = outputSize();
    // The centre pixel is taken as the desktop colour; the pointer counts as shown at `at` when
    // some pixel within 3 px of it differs from that colour and none within 3 px of 0,0 does.
    auto pointerShownAt = [&](QPoint at) {
        const QImage shot = screenshot();
        if (shot.isNull())
            return false;
        const QRgb desktop = shot.pixel(size.width() / 2, size.height() / 2);
        auto drawnNear = [&](QPoint p) {
            // The 7x7 box is clipped at the screen's edges: at 1022,766 on 1024x768 it covers x
            // 1019 to 1023 and y 763 to 767.
            for (int y = std::max(0, p.y() - 3); y <= std::min(size.height() - 1, p.y() + 3); ++y) {
                for (int x = std::max(0, p.x() - 3); x <= std::min(size.width() - 1, p.x() + 3); ++x) {
                    if (shot.pixel(x, y) != desktop)
                        return true;
                }
            }
            return false;
        };
        // Requiring 0,0 to be clear rejects the case of a pointer left stuck at the origin.
        return drawnNear(at) && !drawnNear(QPoint(0, 0));
    };
    // Up to five rounds, each waiting two seconds for the picture, so a pointer that never follows
    // fails after about ten seconds plus the moves.
    for (int attempt = 0; attempt < 5; ++attempt) {
        pointerMove(QPoint(0, 0));
        pointerMove(QPoint(size.width() - 1, size.height() - 1));
        pointerMove(corner);
        if (WaitUntil([&] { return pointerShownAt(corner); }, 2000))
            return true;
    }
    return false;
}

void WaylandSession::stopProcess(QProcess *process)
{
    StopProcess(process, 5000);
}

void WaylandSession::endPrograms()
{
    // Programs go first, while the compositor they are clients of still runs.
    for (auto &program : m_programs)
        stopProcess(program.get());
    m_programs.clear();
}

void WaylandSession::stop()
{
    endPrograms();
    if (m_pointer) {
        // Closing its standard input ends the helper's read loop, so it destroys its pointer and
        // disconnects itself; it is stopped by force only after three seconds.
        m_pointer->closeWriteChannel(); // the pointer goes away before the compositor
        if (!m_pointer->waitForFinished(3000))
            stopProcess(m_pointer.get());
        m_pointer.reset();
    }
    // Then the remaining processes go in the reverse of the order startNested starts them:
    // compositor, bus, outer server.
    stopProcess(m_compositorProcess.get());
    m_compositorProcess.reset();
    stopProcess(m_bus.get());
    m_bus.reset();
    stopProcess(m_outerServer.get());
    m_outerServer.reset();
}

QProcessEnvironment WaylandSession::environment(Platform platform) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Programs get their own runtime folder, separate from the compositor's, and WAYLAND_DISPLAY
    // as the socket's full path.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_clientRuntime.path());
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A TZ the caller set is kept; otherwise Asia/Tokyo, so the time zone is the same from one run
    // to the next.
    if (!env.contains(QStringLiteral("TZ")))
        env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    if (platform == Platform::XWayland) {
        env.insert(QStringLiteral("DISPLAY"), m_xDisplay);
        // Only mutter's XWayland needs a cookie; for sway and weston m_xAuthority stays empty.
        if (!m_xAuthority.isEmpty())
            env.insert(QStringLiteral("XAUTHORITY"), m_xAuthority);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        // A native Wayland client, as on a desktop without XWayland.
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    }
    return env;
}

QProcess *WaylandSession::launch(const QString &program, Platform platform, const QString &workingDirectory)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment(platform));
    process->setStandardOutputFile(QProcess::nullDevice());
    if (!workingDirectory.isEmpty())
        process->setWorkingDirectory(workingDirectory);
    // Named by the count of programs before this one: the third launched writes program-2.log.
    const QString log = m_clientRuntime.filePath(QStringLiteral("program-%1.log").arg(m_programs.size()));
    process->setStandardErrorFile(log);
    // The log's path travels with the process, where errorLog reads it back.
    process->setProperty("errorLog", log);
    process->start(program, QStringList());
    // A program that fails to start is not kept, and the caller gets null; a started one is owned
    // here until endPrograms or stop.
    if (!process->waitForStarted(kStartTimeoutMs))
        return nullptr;
    m_programs.push_back(std::move(process));
    return m_programs.back().get();
}

QString WaylandSession::errorLog(const QProcess *process) const
{
    // A null process gives an empty log.
    return process ? ReadLog(process->property("errorLog").toString()) : QString();
}

bool WaylandSession::runXTool(const QString &tool, const QStringList &arguments, QString *output) const
{
    bool ok = false;
    // Every X tool runs against XWayland with the programs' environment, so it sees the same
    // display and cookie they do.
    const QByteArray out = RunRaw(tool, arguments, environment(Platform::XWayland), &ok);
    if (output)
        *output = QString::fromUtf8(out);
    return ok;
}

// Polls xdotool for the windows of `pid`, checks each with xwininfo, and returns the first, in
// xdotool's order, that is viewable, override-redirect exactly when `kind` is Popup, and accepted
// by `where` (a null `where` accepts any); nullopt after `timeoutMs`.
std::optional<quint64> WaylandSession::waitForWindow(
    qint64 pid, WindowKind kind, const std::function<bool(const QRect &)> &where, int timeoutMs) const
{
    std::optional<quint64> found;
    WaitUntil(
        [&] {
            QString list;
            runXTool(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid) }, &list);
            for (const QString &line : list.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const quint64 window = line.trimmed().toULongLong();
                // Lines that do not parse as a number give 0 and are skipped.
                if (window == 0)
                    continue;
                QString info;
                // A window that has gone between the search and this query fails xwininfo and is
                // skipped.
                if (!runXTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), WindowIdText(window) }, &info))
                    continue;
                const bool popup
                    = XwininfoField(info, QStringLiteral("Override Redirect State")) == QLatin1String("yes");
                const QRect geometry(XwininfoField(info, QStringLiteral("Absolute upper-left X")).toInt(),
                    XwininfoField(info, QStringLiteral("Absolute upper-left Y")).toInt(),
                    XwininfoField(info, QStringLiteral("Width")).toInt(),
                    XwininfoField(info, QStringLiteral("Height")).toInt());
                if (XwininfoField(info, QStringLiteral("Map State")) == QLatin1String("IsViewable")
                    && popup == (kind == WindowKind::Popup) && (!where || where(geometry))) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QRect WaylandSession::windowGeometry(quint64 window) const
{
    QString info;
    // An empty rectangle when xwininfo fails, as it does for a window that no longer exists.
    if (!runXTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), WindowIdText(window) }, &info))
        return {};
    return QRect(XwininfoField(info, QStringLiteral("Absolute upper-left X")).toInt(),
        XwininfoField(info, QStringLiteral("Absolute upper-left Y")).toInt(),
        XwininfoField(info, QStringLiteral("Width")).toInt(), XwininfoField(info, QStringLiteral("Height")).toInt());
}

bool WaylandSession::startVirtualPointer(QString *error)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
    m_pointer = std::make_unique<QProcess>();
    m_pointer->setProcessEnvironment(env);
    m_pointer->setStandardErrorFile(m_runtime.path() + QStringLiteral("/pointer.log"));
    // The helper gets the output size as its layout, so its positions are screen pixels.
    m_pointer->start(QStringLiteral(KALMORA_E2E_VIRTUAL_POINTER),
        { QString::number(outputSize().width()), QString::number(outputSize().height()) });
    QByteArray line;
    const bool ready = m_pointer->waitForStarted(kStartTimeoutMs) && WaitUntil([&] {
        m_pointer->waitForReadyRead(50);
        line += m_pointer->readAllStandardOutput();
        return line.contains('\n') || m_pointer->state() == QProcess::NotRunning;
    });
    // The first line must be exactly "ready"; the helper's exit with 2 when sway has no virtual
    // pointers shows up here as a missing line, with pointer.log as the reason.
    if (!ready || line.trimmed() != "ready") {
        *error = QStringLiteral("no virtual pointer in sway: ")
            + ReadLog(m_runtime.path() + QStringLiteral("/pointer.log"));
        return false;
    }
    return true;
}

// Sends one command line and waits up to kToolTimeoutMs for one answer line; "failed", a timeout
// or an exited helper all give false.
bool WaylandSession::virtualPointer(const QString &command) const
{
    if (!m_pointer || m_pointer->state() != QProcess::Running)
        return false;
    m_pointer->write(command.toLatin1() + '\n');
    QByteArray line;
    WaitUntil(
        [&] {
            m_pointer->waitForReadyRead(50);
            line += m_pointer->readAllStandardOutput();
            return line.contains('\n') || m_pointer->state() == QProcess::NotRunning;
        },
        kToolTimeoutMs);
    return line.trimmed() == "ok";
}

bool WaylandSession::outerXdotool(const QStringList &arguments) const
{
    // xdotool acts on the outer Xvfb display, through whose pointer the nested compositor is
    // steered.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_outerDisplay);
    bool ok = false;
    RunRaw(QStringLiteral("xdotool"), arguments, env, &ok);
    return ok;
}

bool WaylandSession::pointerMove(QPoint pos) const
{
    if (m_compositor == Compositor::Sway)
        return virtualPointer(QStringLiteral("move %1 %2").arg(pos.x()).arg(pos.y()));
    // No --sync: it waits for a motion that never comes when the pointer is there already.
    return outerXdotool({ QStringLiteral("mousemove"), QString::number(pos.x()), QString::number(pos.y()) });
}

bool WaylandSession::pointerPress(int button) const
{
    if (m_compositor == Compositor::Sway)
        return virtualPointer(QStringLiteral("press %1").arg(button));
    return outerXdotool({ QStringLiteral("mousedown"), QString::number(button) });
}

bool WaylandSession::pointerRelease(int button) const
{
    if (m_compositor == Compositor::Sway)
        return virtualPointer(QStringLiteral("release %1").arg(button));
    return outerXdotool({ QStringLiteral("mouseup"), QString::number(button) });
}

bool WaylandSession::click(QPoint pos, int button) const
{
    // Stops at the first step that fails, so no release is sent when the press failed.
    return pointerMove(pos) && pointerPress(button) && pointerRelease(button);
}

bool WaylandSession::drag(QPoint from, QPoint to) const
{
    // The pauses give the program and the compositor the time a hand would.
    bool ok = pointerMove(from);
    QThread::msleep(150);
    ok = ok && pointerPress(1);
    QThread::msleep(400);
    // Six even steps: from 100,100 to 160,130 the pointer passes 110,105, 120,110 and so on up to
    // 160,130.
    constexpr int kSteps = 6;
    for (int i = 1; ok && i <= kSteps; ++i) {
        ok = pointerMove(from + (to - from) * i / kSteps);
        QThread::msleep(60);
    }
    QThread::msleep(150);
    // The release is sent even after a failed step, so the button is not left down; the result is
    // still false.
    return pointerRelease(1) && ok;
}

QImage WaylandSession::screenshot() const
{
    bool ok = false;
    QByteArray png;
    // sway is captured by grim over Wayland, the nested compositors by ImageMagick's import of the
    // outer root window.
    if (m_compositor == Compositor::Sway) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
        png = RunRaw(QStringLiteral("grim"), { QStringLiteral("-") }, env, &ok);
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_outerDisplay);
        png = RunRaw(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") }, env, &ok);
    }
    if (!ok)
        return {};
    // Decoded as PNG and converted to RGB32 so pixel comparisons see no alpha; any failure gives a
    // null image.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

} // namespace kalmora::e2e
