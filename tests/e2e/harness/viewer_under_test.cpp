#include "viewer_under_test.h"

#include "temp_app_folder.h"

#include <cstdlib>

namespace kalmora::e2e
{

ViewerUnderTest::ViewerUnderTest(XSession &session)
    : m_session(session)
{
}

bool ViewerUnderTest::start(const TempAppFolder &folder, QString *error, const QStringList &arguments)
{
    return start(folder.programPath(QStringLiteral("KALMORAV")), arguments, folder.path(), error);
}

bool ViewerUnderTest::start(
    const QString &program, const QStringList &arguments, const QString &workingDirectory, QString *error)
{
    reset();
    m_process = m_session.launch(program, arguments, workingDirectory);
    if (m_process == nullptr) {
        if (error)
            *error = QStringLiteral("%1 could not be started").arg(program);
        return false;
    }
    const std::optional<quint64> window = m_session.waitForViewableWindow(m_process->processId());
    if (!window) {
        if (error)
            *error = QStringLiteral("the viewer's window did not appear");
        return false;
    }
    m_window = *window;
    return true;
}

QRect ViewerUnderTest::geometry() const
{
    const QRect rect = m_session.windowGeometry(m_window);
    if (rect.isEmpty())
        qWarning("the viewer's window %llx is gone; the viewer is %s", m_window,
            m_process && m_process->state() == QProcess::Running ? "running" : "not running");
    return rect;
}

void ViewerUnderTest::reset()
{
    m_process = nullptr;
    m_window = 0;
}

bool ViewerUnderTest::findWindow()
{
    if (m_process == nullptr)
        return false;
    const std::optional<quint64> window = m_session.waitForViewableWindow(m_process->processId());
    if (window)
        m_window = *window;
    return window.has_value();
}

std::optional<quint64> ViewerUnderTest::openMenu(QPoint at) const
{
    if (m_process == nullptr)
        return std::nullopt;
    // A press can go unanswered: once, under fluxbox just after the screen had changed its size, no
    // menu came within ten seconds. A press with no menu after four is made again, a pixel further
    // (sway, for one, passes on a press again only once the pointer has moved).
    std::optional<quint64> menu;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        const QPoint press = at + QPoint(attempt, attempt);
        if (!m_session.mouseMove(press) || !m_session.click(3))
            return std::nullopt;
        menu = m_session.waitForViewableWindow(m_process->processId(), {}, 4000, XSession::WindowKind::Popup);
        if (!menu)
            qWarning("no popup menu after a press at %d,%d on the window at %d,%d", press.x(), press.y(), place().x(),
                place().y());
    }
    if (!menu)
        qWarning("the popup menu did not open");
    return menu;
}

bool ViewerUnderTest::chooseFromMenu(QPoint at, int downs, int subDowns) const
{
    const std::optional<quint64> menu = openMenu(at);
    if (!menu)
        return false;
    for (int i = 0; i < downs; ++i) {
        if (!m_session.key(QStringLiteral("Down")))
            return false;
    }
    if (subDowns >= 0) {
        // Into the submenu, which opens on its first item.
        if (!m_session.key(QStringLiteral("Right")))
            return false;
        for (int i = 0; i < subDowns; ++i) {
            if (!m_session.key(QStringLiteral("Down")))
                return false;
        }
    }
    // Chosen, the menu (and its submenu with it) closes.
    return m_session.key(QStringLiteral("Return")) && WaitUntil([&] { return !m_session.isViewable(*menu); });
}

bool ViewerUnderTest::sync(QPoint at) const
{
    const std::optional<quint64> menu = openMenu(at);
    return menu && m_session.key(QStringLiteral("Escape")) && WaitUntil([&] { return !m_session.isViewable(*menu); });
}

bool ViewerUnderTest::dragWindow(QPoint grip, QPoint by, int timeoutMs) const
{
    const QPoint from = place();
    const QPoint target = from + by;
    if (!m_session.mouseMove(grip) || !m_session.mouseDown(1))
        return false;
    // The press goes through the viewer to the window manager, whose move loop counts from where
    // the pointer is when the loop starts. The pointer rocks by one pixel until the window follows
    // (the loop runs), so the loop starts at the grip or one pixel right of it, never further.
    const QPoint rocked = grip + QPoint(1, 0);
    bool atRocked = false;
    bool ok = WaitUntil(
        [&] {
            atRocked = !atRocked;
            return !m_session.mouseMove(atRocked ? rocked : grip) || place() != from;
        },
        timeoutMs);
    constexpr int kSteps = 6;
    for (int i = 1; ok && i <= kSteps; ++i)
        ok = m_session.mouseMove(grip + by * i / kSteps);
    // Once the window is at rest, it is where the drag meant, or short by the one pixel the loop
    // may have started late by: the pointer makes that up. Anything else is a fault.
    // (At rest: the same place in five readings in a row.)
    QPoint settled = from;
    int same = 0;
    ok = ok && WaitUntil([&] {
        const QPoint now = place();
        same = now == settled ? same + 1 : 0;
        settled = now;
        return settled == target || same >= 5;
    });
    const QPoint lag = target - settled;
    if (ok && lag != QPoint(0, 0) && lag.y() == 0 && std::abs(lag.x()) == 1)
        ok = m_session.mouseMove(grip + by + lag) && WaitUntil([&] { return place() == target; }, timeoutMs);
    return m_session.mouseUp(1) && ok && place() == target;
}

} // namespace kalmora::e2e
