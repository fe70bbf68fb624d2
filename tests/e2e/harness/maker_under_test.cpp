/*
 * Drives the maker in an X session for end-to-end tests. start launches the program from a
 * temporary application folder, the free functions find its windows by viewability, size and
 * caption, and the member methods bind those functions to the launched process id. openPhoto and
 * registerAs send mouse and key input through XSession and wait after each step for a window to
 * map, take the focus or go. They stop at the first step that fails and report its reason through
 * Fail. Both use m_process without checking it, so start must have succeeded first.
 */
#include "maker_under_test.h"

#include "temp_app_folder.h"

namespace kalmora::e2e
{

namespace
{

// Writes the reason only when the caller passed somewhere to put it, and returns false so each
// step can end in one `return Fail(...)`.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

MakerUnderTest::MakerUnderTest(XSession &session)
    : m_session(session)
{
}

bool MakerUnderTest::start(const TempAppFolder &folder, const QStringList &arguments, const QString &workingDirectory)
{
    // launch yields nullptr when the program cannot be started, which start reports as false.
    m_process = m_session.launch(folder.programPath(QStringLiteral("KALMORAM")), arguments,
        workingDirectory.isEmpty() ? folder.path() : workingDirectory);
    return m_process != nullptr;
}

QString WindowName(const XSession &session, quint64 window)
{
    QString name;
    // The call's own result is not checked; callers compare the trimmed text against exact
    // captions.
    session.xdotool({ QStringLiteral("getwindowname"), QString::number(window) }, &name);
    return name.trimmed();
}

std::optional<quint64> ViewableWindowNamed(const XSession &session, qint64 pid, const QString &name)
{
    // The first match in search order wins; any later window of the same name is ignored.
    for (quint64 w : session.searchWindows(pid)) {
        if (session.isViewable(w) && WindowName(session, w) == name)
            return w;
    }
    return std::nullopt;
}

MakerWindows CurrentMakerWindows(const XSession &session, qint64 pid)
{
    MakerWindows windows;
    // Later matches overwrite earlier ones, so with several candidates the last in search order is
    // kept.
    for (quint64 w : session.searchWindows(pid)) {
        if (!session.isViewable(w))
            continue;
        const QRect rect = session.windowGeometry(w);
        // The dialog is recognised by its size alone, before its caption is read.
        if (rect.size() == kMakerDialogSize) {
            windows.dialog = w;
            windows.dialogRect = rect;
            continue;
        }
        const QString name = WindowName(session, w);
        // The size limits keep out the name box, which shares the caption "かるもら～" but is under 200
        // high.
        if (rect.width() > 300 && rect.height() > 250
            && (name == QStringLiteral("かるもら～") || name.startsWith(QLatin1Char('/'))
                || name.startsWith(QStringLiteral("読み込み中")))) {
            windows.main = w;
            windows.mainRect = rect;
        }
    }
    return windows;
}

std::optional<MakerWindows> WaitForMakerWindows(const XSession &session, qint64 pid, int timeoutMs)
{
    MakerWindows found;
    // found keeps the last scan; it is returned only once both ids are nonzero.
    if (!WaitUntil(
            [&] {
                found = CurrentMakerWindows(session, pid);
                return found.dialog && found.main;
            },
            timeoutMs)) {
        // What there was instead, for the log.
        QStringList seen;
        // Every window of the process is listed, viewable or not, e.g. "'かるもら～' 335x300 viewable".
        for (quint64 w : session.searchWindows(pid)) {
            const QRect g = session.windowGeometry(w);
            seen << QStringLiteral("'%1' %2x%3%4")
                        .arg(WindowName(session, w))
                        .arg(g.width())
                        .arg(g.height())
                        .arg(session.isViewable(w) ? QStringLiteral(" viewable") : QString());
        }
        qWarning("the maker's windows: %s", qPrintable(seen.join(QLatin1String("; "))));
        return std::nullopt;
    }
    return found;
}

QString MakerUnderTest::windowName(quint64 window) const
{
    return WindowName(m_session, window);
}

MakerWindows MakerUnderTest::currentWindows() const
{
    // With no started process this gives zero ids instead of searching.
    return m_process ? CurrentMakerWindows(m_session, m_process->processId()) : MakerWindows {};
}

std::optional<MakerWindows> MakerUnderTest::waitForWindows(int timeoutMs) const
{
    return m_process ? WaitForMakerWindows(m_session, m_process->processId(), timeoutMs) : std::nullopt;
}

std::optional<quint64> MakerUnderTest::viewableWindowNamed(const QString &name) const
{
    return m_process ? ViewableWindowNamed(m_session, m_process->processId(), name) : std::nullopt;
}

QPoint MakerUnderTest::viewportOrigin(const MakerWindows &windows) const
{
    // The viewport sits at the bottom of the main window's client area. A main rect at (10,20) and
    // 300 high gives (10, 20+300-277) = (10,43).
    return windows.mainRect.topLeft() + QPoint(0, windows.mainRect.height() - kMakerViewportSize.height());
}

bool MakerUnderTest::openPhoto(const MakerWindows &windows, const QString &path, QString *error) const
{
    const QPoint viewport = viewportOrigin(windows);
    // A right click inside the viewport opens its menu.
    if (!m_session.mouseMove(viewport + QPoint(100, 80)) || !m_session.click(3))
        return Fail(error, QStringLiteral("no click on the viewport"));
    if (!m_session.waitForViewableWindow(m_process->processId(), {}, 10000, XSession::WindowKind::Popup))
        return Fail(error, QStringLiteral("the viewport's menu did not open"));
    // The left click lands 30 pixels right of and 10 below the right click, inside the menu that
    // has just opened.
    if (!m_session.mouseMove(viewport + QPoint(130, 90)) || !m_session.click(1))
        return Fail(error, QStringLiteral("no click on 開く"));
    std::optional<quint64> dialog;
    // The assignment inside the lambda keeps the id for the focus wait.
    if (!WaitUntil([&] { return (dialog = viewableWindowNamed(QStringLiteral("画像ファイルを開く"))).has_value(); }))
        return Fail(error, QStringLiteral("the file dialog did not open"));
    // Keys typed before the dialog has the focus would go to another window.
    if (!m_session.waitForFocusIn(*dialog))
        return Fail(error, QStringLiteral("the file dialog did not get the keyboard"));
    if (!m_session.type(path) || !m_session.key(QStringLiteral("Return")))
        return Fail(error, QStringLiteral("typing into the file dialog failed"));
    // Success means the caption equals the typed path exactly. A caption starting with '/' still
    // lets CurrentMakerWindows recognise the main window.
    if (!WaitUntil([&] { return windowName(windows.main) == path; }))
        return Fail(error, QStringLiteral("the photo was not opened"));
    return true;
}

bool MakerUnderTest::registerAs(const MakerWindows &windows, const QString &name, QString *error, ShowNow showNow) const
{
    if (!m_session.mouseMove(windows.dialogRect.topLeft() + kMakerCreateButton) || !m_session.click(1))
        return Fail(error, QStringLiteral("no click on the create button"));
    // The name box: a small window captioned like the main window.
    quint64 nameBox = 0;
    // The height under 200 is what tells the name box from the main window of the same caption.
    if (!WaitUntil([&] {
            for (quint64 w : m_session.searchWindows(m_process->processId())) {
                if (m_session.isViewable(w) && m_session.windowGeometry(w).height() < 200
                    && windowName(w) == QStringLiteral("かるもら～")) {
                    nameBox = w;
                    return true;
                }
            }
            return false;
        }))
        return Fail(error, QStringLiteral("the name box did not open"));
    if (!m_session.waitForFocusIn(nameBox))
        return Fail(error, QStringLiteral("the name box did not get the keyboard"));
    // ctrl+a selects the proposed name so the typed one replaces it.
    if (!m_session.key(QStringLiteral("ctrl+a")) || !m_session.type(name) || !m_session.key(QStringLiteral("Return")))
        return Fail(error, QStringLiteral("typing the name failed"));
    // The message that says it is done; OK by Enter once it has the keyboard.
    std::optional<quint64> message;
    if (!WaitUntil([&] { return (message = viewableWindowNamed(QStringLiteral("KALMORAM"))).has_value(); }))
        return Fail(error, QStringLiteral("no message after registering"));
    if (!m_session.waitForFocusIn(*message))
        return Fail(error, QStringLiteral("the message did not get the keyboard"));
    if (!m_session.key(QStringLiteral("Return")))
        return Fail(error, QStringLiteral("no Enter on the message"));
    // The question that follows: another box of the same caption.
    std::optional<quint64> question;
    // The question has the same caption as the message, so only a different window id counts. If
    // the message's window were reused, this times out.
    if (!WaitUntil([&] {
            question = viewableWindowNamed(QStringLiteral("KALMORAM"));
            return question.has_value() && *question != *message;
        }))
        return Fail(error, QStringLiteral("no question whether to show the calendar now"));
    if (!m_session.waitForFocusIn(*question))
        return Fail(error, QStringLiteral("the question did not get the keyboard"));
    if (!m_session.key(showNow == ShowNow::Yes ? QStringLiteral("Return") : QStringLiteral("Escape")))
        return Fail(error, QStringLiteral("no answer to the question"));
    // Waiting until no window of that caption is viewable makes sure neither the message nor the
    // question lingers.
    if (!WaitUntil([&] { return !viewableWindowNamed(QStringLiteral("KALMORAM")).has_value(); }))
        return Fail(error, QStringLiteral("the question stayed"));
    return true;
}

} // namespace kalmora::e2e
