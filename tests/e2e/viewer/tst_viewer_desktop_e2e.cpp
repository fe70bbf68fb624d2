// The real KALMORAV as a desktop widget, in a real X session under the window manager the harness
// was told to use (see KALMORA_E2E_WM), always with another ordinary window open and active, as on a
// user's desktop. Each user sequence is repeated many times: the faults these tests guard against
// came and went with the timing of the window manager.
//
// What each window manager does differently is said where a test allows for it; the README's table
// sums it up.
#include "temp_app_folder.h"
#include "viewer_under_test.h"
#include "x_session.h"

#include "store/app_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <map>

using namespace kalmora;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::ViewerUnderTest;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

const QString kDefaultProject = QStringLiteral("空豆商店");
const QString kStar = QStringLiteral("星");
const QString kSettings = QStringLiteral("Settings");
constexpr int kTwipsPerPixel = 15;

// The menu's items from the top, for walking it with the keyboard.
constexpr int kFavourites = 1;
constexpr int kAlwaysInFront = 5;
constexpr int kExit = 7;

// Items of the favourites submenu: the names sorted, 星 before 空豆商店.
const std::map<QString, int> kFavouriteIndex { { kStar, 0 }, { kDefaultProject, 1 } };

const QStringList kDesktopWidgetStates { QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"),
    QStringLiteral("_NET_WM_STATE_SKIP_PAGER") };

} // namespace

class TestViewerDesktopE2e : public QObject
{
    Q_OBJECT
private:
    XSession m_session;
    std::unique_ptr<TempAppFolder> m_app;
    ViewerUnderTest m_driver { m_session };
    QProcess *m_viewer = nullptr;
    quint64 m_window = 0;
    quint64 m_other = 0;

    QString projectValue(const QString &project, const QString &key) const
    {
        return store::ReadProjectValue(m_app->path(), project, kSettings, key);
    }
    void setProject(const QString &project, int shape, QPoint place)
    {
        for (const auto &[key, value] : { std::pair { "PKA", shape }, { "VXX", place.x() * kTwipsPerPixel },
                 { "VYY", place.y() * kTwipsPerPixel } })
            QVERIFY(store::WriteProjectValue(
                m_app->path(), project, kSettings, QString::fromLatin1(key), QString::number(value)));
    }
    // The place the project file holds, in pixels.
    QPoint storedPlace(const QString &project) const
    {
        return QPoint(projectValue(project, QStringLiteral("VXX")).toInt() / kTwipsPerPixel,
            projectValue(project, QStringLiteral("VYY")).toInt() / kTwipsPerPixel);
    }

    QProcess *launchViewer(const TempAppFolder &folder)
    {
        return m_session.launch(folder.programPath(QStringLiteral("KALMORAV")), {}, folder.path());
    }
    void startViewer()
    {
        QString error;
        QVERIFY2(m_driver.start(*m_app, &error), qPrintable(error));
        m_viewer = m_driver.process();
        m_window = m_driver.window();
    }
    QPoint place() const { return m_session.windowGeometry(m_window).topLeft(); }

    // Whether the window manager shows the stacking the calendar asks for in its _NET_WM_STATE.
    // fvwm3 (default configuration) stacks the window as asked but keeps both states out of the
    // property; there the stacking order must show it: the calendar below the other window, or
    // above it.
    bool reportsStackingStates() const { return m_session.windowManager() != QLatin1String("fvwm3"); }
    bool stackedAsAsked(const char *stacking) const
    {
        std::vector<quint64> order = m_session.stackingOrder();
        if (qstrcmp(stacking, "_NET_WM_STATE_ABOVE") == 0)
            std::reverse(order.begin(), order.end());
        const auto calendar = std::find(order.begin(), order.end(), m_window);
        return calendar != order.end() && std::find(calendar, order.end(), m_other) != order.end();
    }
    bool hasStacking(const char *stacking) const
    {
        return reportsStackingStates() ? m_session.netWmState(m_window).contains(QLatin1String(stacking))
                                       : stackedAsAsked(stacking);
    }

    // Every state a desktop calendar must keep (out of taskbars and pagers, on every desktop), and
    // `stacking` (above or below).
    void verifyStates(const char *stacking, const QString &when, int timeoutMs = 3000)
    {
        QStringList states;
        const bool ok = WaitUntil(
            [&] {
                states = m_session.netWmState(m_window);
                if (!m_session.isOnAllDesktops(m_window))
                    return false;
                if (!hasStacking(stacking))
                    return false;
                for (const QString &state : kDesktopWidgetStates) {
                    if (!states.contains(state))
                        return false;
                }
                return true;
            },
            timeoutMs);
        QVERIFY2(ok, qPrintable(when + QStringLiteral(": ") + states.join(QLatin1Char(' '))));
    }

    void chooseFromMenu(QPoint at, int downs, int subDowns = -1)
    {
        QVERIFY(m_driver.chooseFromMenu(at, downs, subDowns));
    }

    // A drag from the middle of the calendar by `by`; the window must move by exactly that, and the
    // project file must hold the new place as soon as the button is up.
    void dragAndCheck(const QString &project, QPoint by, const QString &when)
    {
        const QPoint from = place();
        const QPoint grip = from + QPoint(128, 128);
        QVERIFY2(m_driver.dragWindow(grip, by),
            qPrintable(QStringLiteral("%1: the window went from %2,%3 to %4,%5 for a drag of %6,%7")
                           .arg(when)
                           .arg(from.x())
                           .arg(from.y())
                           .arg(place().x())
                           .arg(place().y())
                           .arg(by.x())
                           .arg(by.y())));
        QVERIFY2(WaitUntil([&] { return storedPlace(project) == from + by; }, 3000),
            qPrintable(QStringLiteral("%1: stored %2,%3")
                           .arg(when)
                           .arg(storedPlace(project).x())
                           .arg(storedPlace(project).y())));
    }

    // The calendar's window as it shows on the screen, with the pointer away from it (no tooltip).
    QImage calendarOnScreen() const { return m_session.screenshot().copy(m_session.windowGeometry(m_window)); }
    void movePointerAway()
    {
        QVERIFY(m_session.mouseMove(QPoint(840, 600)));
        QVERIFY(WaitUntil([&] {
            for (quint64 window : m_session.searchWindows(m_viewer->processId())) {
                if (window != m_window && m_session.isViewable(window))
                    return false;
            }
            return true;
        }));
    }
    void verifyShows(const QImage &expected, const QString &when)
    {
        QImage shown;
        if (WaitUntil([&] { return (shown = calendarOnScreen()) == expected; }, 5000))
            return;
        const QString prefix
            = QDir::current().filePath(QStringLiteral("viewer_switch_%1_").arg(m_session.windowManager()));
        expected.save(prefix + QStringLiteral("expected.png"));
        shown.save(prefix + QStringLiteral("shown.png"));
        QFAIL(
            qPrintable(when + QStringLiteral(": the calendar differs from a fresh start's; see ") + prefix + "*.png"));
    }

private slots:
    void initTestCase()
    {
        if (!e2e::MissingXTools().isEmpty())
            QSKIP(qPrintable(QStringLiteral("missing X tools: ") + e2e::MissingXTools().join(QLatin1String(", "))));
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        qInfo("window manager: %s", qPrintable(m_session.windowManager()));
    }

    void init()
    {
        m_app = std::make_unique<TempAppFolder>();
        QString error;
        QVERIFY2(m_app->populate(&error), qPrintable(error));
        QVERIFY(QFile::copy(
            store::PictureFilePath(m_app->path(), kDefaultProject), store::PictureFilePath(m_app->path(), kStar)));
        setProject(kDefaultProject, 0, QPoint(100, 100));
        setProject(kStar, 4, QPoint(350, 150));
        // The same picture, but the calendar in other colours (0x00BBGGRR) and at another place on
        // it, so that a switch that kept anything of the previous calendar shows.
        for (const auto &[key, value] : { std::pair { "CHE", 0x0000FFFF }, { "CDO", 0x0000C000 }, { "CNI", 0x00FF8000 },
                 { "CBG", 0x00400080 }, { "CXX", 1500 }, { "CYY", 1350 } })
            QVERIFY(store::WriteProjectValue(
                m_app->path(), kStar, kSettings, QString::fromLatin1(key), QString::number(value)));
        // Another window, active, away from where the calendar goes.
        m_other = m_session.showBackdrop(QRect(700, 500, 280, 200), QStringLiteral("#3366cc"), "other");
        QVERIFY(m_other);
        QVERIFY(m_session.xdotool(
            { QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(m_other) }));
    }

    void cleanup()
    {
        m_session.endPrograms();
        m_driver.reset();
        m_viewer = nullptr;
        m_window = 0;
        m_app.reset();
    }

    void favouriteSwitchesThenDragsMoveByThePointerAndKeepTheStates()
    {
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        verifyStates("_NET_WM_STATE_BELOW", QStringLiteral("at the start"));
        QString current = kDefaultProject;
        for (int round = 1; round <= 20; ++round) {
            const QString when = QStringLiteral("switch %1").arg(round);
            const QString next = current == kDefaultProject ? kStar : kDefaultProject;
            const QPoint expected = storedPlace(next);
            chooseFromMenu(place() + QPoint(128, 128), kFavourites, kFavouriteIndex.at(next));
            QVERIFY2(WaitUntil([&] { return place() == expected; }, 5000),
                qPrintable(when + QStringLiteral(": not at the project's place")));
            verifyStates("_NET_WM_STATE_BELOW", when);
            current = next;
            // Back and forth, so that the calendars stay where they started, whatever the count.
            dragAndCheck(current, round % 4 < 2 ? QPoint(20, 10) : QPoint(-20, -10), when);
            verifyStates("_NET_WM_STATE_BELOW", when + QStringLiteral(" after the drag"));
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(store::ReadIni(m_app->path(), kSettings, QStringLiteral("LastName")), current);
    }

    // After a favourites switch the calendar looks as it does when its project is started afresh:
    // the new project's colours and calendar place, the today box around today.
    void switchDrawsTheCalendarAsAFreshStartDoes()
    {
        // Both calendars in the top part of the screen, clear of every other window (fluxbox leaves
        // a message about its wallpaper in the middle): what lies over them would differ with the
        // focus.
        setProject(kDefaultProject, 0, QPoint(40, 30));
        setProject(kStar, 4, QPoint(330, 20));
        const QDate day = QDate::currentDate();
        std::map<QString, QImage> fresh;
        for (const QString &project : { kStar, kDefaultProject }) {
            QVERIFY(store::WriteIni(m_app->path(), kSettings, QStringLiteral("LastName"), project));
            startViewer();
            QTRY_COMPARE_WITH_TIMEOUT(place(), storedPlace(project), 5000);
            movePointerAway();
            // Drawn once the screen shows the same twice in a row.
            QImage last;
            QVERIFY(WaitUntil([&] {
                const QImage now = calendarOnScreen();
                const bool same = !now.isNull() && now == last;
                last = now;
                return same;
            }));
            fresh[project] = last;
            if (project == kStar)
                m_session.endPrograms();
        }
        QVERIFY2(fresh[kStar].size() != fresh[kDefaultProject].size() || fresh[kStar] != fresh[kDefaultProject],
            "the two projects look the same");

        // The viewer started on 空豆商店 goes to 星 and back, twice.
        QString current = kDefaultProject;
        for (int round = 1; round <= 4; ++round) {
            const QString next = current == kDefaultProject ? kStar : kDefaultProject;
            chooseFromMenu(place() + QPoint(128, 128), kFavourites, kFavouriteIndex.at(next));
            QTRY_COMPARE_WITH_TIMEOUT(place(), storedPlace(next), 5000);
            movePointerAway();
            verifyShows(fresh[next], QStringLiteral("switch %1 to %2").arg(round).arg(next));
            if (QTest::currentTestFailed())
                return;
            current = next;
        }
        if (QDate::currentDate() != day)
            QSKIP("the day changed during the test");
    }

    // A hand that holds the button still for a while in the middle of a drag and then moves on: the
    // drag goes on to where the hand ends it, and that place is stored.
    void dragHeldStillThenMovedOnIsStoredWhereItEnds()
    {
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        const QPoint start = place();
        const QPoint grip = start + QPoint(128, 128);
        const auto moveBy = [&](QPoint from, QPoint to) {
            constexpr int kSteps = 5;
            for (int i = 1; i <= kSteps; ++i) {
                const QPoint way = from + (to - from) * i / kSteps;
                QVERIFY(m_session.mouseMove(grip + way));
                QVERIFY2(WaitUntil([&] { return place() == start + way; }, 3000),
                    qPrintable(QStringLiteral("the window is at %1,%2 for a way of %3,%4")
                                   .arg(place().x())
                                   .arg(place().y())
                                   .arg(way.x())
                                   .arg(way.y())));
            }
        };
        QVERIFY(m_session.mouseMove(grip));
        QTest::qWait(150);
        QVERIFY(m_session.mouseDown(1));
        QTest::qWait(400); // as a hand: the press reaches the program before the pointer moves
        moveBy(QPoint(0, 0), QPoint(40, 20));
        QElapsedTimer held;
        held.start();
        // Where the window manager runs the move, the place is stored while the button is still
        // down (some never let its release be seen); a window that follows the pointer itself
        // stores at the release.
        if (m_session.windowManagerSupports(QStringLiteral("_NET_WM_MOVERESIZE"))) {
            QVERIFY2(WaitUntil([&] { return storedPlace(kDefaultProject) == start + QPoint(40, 20); }, 5000),
                "not stored while held still");
        }
        QTest::qWait(int(std::max<qint64>(0, 3000 - held.elapsed()))); // held still for three seconds
        moveBy(QPoint(40, 20), QPoint(90, 50));
        QVERIFY(m_session.mouseUp(1));
        QTRY_COMPARE_WITH_TIMEOUT(storedPlace(kDefaultProject), start + QPoint(90, 50), 5000);
        QCOMPARE(place(), start + QPoint(90, 50));
    }

    void alwaysInFrontToggledAndDraggedComesBackWhereLastLeft()
    {
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        for (int round = 1; round <= 4; ++round) {
            const bool inFront = round % 2 == 1;
            const QString when = QStringLiteral("toggle %1 (%2)").arg(round).arg(inFront ? "on" : "off");
            chooseFromMenu(place() + QPoint(128, 128), kAlwaysInFront);
            QTRY_COMPARE_WITH_TIMEOUT(store::ReadIni(m_app->path(), kSettings, QStringLiteral("AlwaysTop")),
                QLatin1String(inFront ? "TRUE" : "FALSE"), 5000);
            verifyStates(inFront ? "_NET_WM_STATE_ABOVE" : "_NET_WM_STATE_BELOW", when);
            QVERIFY2(!m_session.netWmState(m_window).contains(
                         QLatin1String(inFront ? "_NET_WM_STATE_BELOW" : "_NET_WM_STATE_ABOVE")),
                qPrintable(when));
            dragAndCheck(kDefaultProject, round % 2 ? QPoint(30, 20) : QPoint(-10, 15), when);
            dragAndCheck(kDefaultProject, QPoint(15, -5), when + QStringLiteral(", second drag"));
        }
        const QPoint last = place();

        chooseFromMenu(last + QPoint(128, 128), kExit);
        QVERIFY2(m_viewer->waitForFinished(10000), "the viewer did not end");
        QCOMPARE(storedPlace(kDefaultProject), last);
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), last, 5000);
        verifyStates("_NET_WM_STATE_BELOW", QStringLiteral("after the restart"));
    }

    void secondStartShowsTheRunningViewerAndEnds()
    {
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        QProcess *second = launchViewer(*m_app);
        QVERIFY(second);
        QVERIFY2(second->waitForFinished(10000), "the second viewer did not end");
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(m_session.searchWindows(second->processId()).empty());
        // The running one comes in front of the other windows for a moment, then goes back below.
        QTRY_VERIFY_WITH_TIMEOUT(hasStacking("_NET_WM_STATE_ABOVE"), 5000);
        verifyStates("_NET_WM_STATE_BELOW", QStringLiteral("a few seconds after the second start"), 8000);
        QCOMPARE(m_viewer->state(), QProcess::Running);

        // A viewer on another folder is a calendar of its own.
        TempAppFolder otherFolder;
        QString error;
        QVERIFY2(otherFolder.populate(&error), qPrintable(error));
        QProcess *other = launchViewer(otherFolder);
        QVERIFY(other);
        QVERIFY(m_session.waitForViewableWindow(other->processId()));
        QCOMPARE(other->state(), QProcess::Running);

        // A viewer that was killed leaves its lock and socket behind; the next start is not stopped.
        m_viewer->kill();
        QVERIFY(m_viewer->waitForFinished(5000));
        startViewer();
        QCOMPARE(m_viewer->state(), QProcess::Running);
    }

    void onEveryVirtualDesktop()
    {
        const int desktops = m_session.desktopCount();
        if (desktops < 2)
            QSKIP(qPrintable(m_session.windowManager() + QStringLiteral(" has one desktop only")));
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        verifyStates("_NET_WM_STATE_BELOW", QStringLiteral("at the start"));
        for (int desktop : { 1, desktops - 1, 0 }) {
            QVERIFY(m_session.switchDesktop(desktop));
            QTRY_COMPARE_WITH_TIMEOUT(m_session.currentDesktop(), desktop, 5000);
            QTRY_VERIFY2_WITH_TIMEOUT(m_session.isViewable(m_window),
                qPrintable(QStringLiteral("not shown on desktop %1").arg(desktop)), 5000);
            QCOMPARE(place(), QPoint(100, 100));
        }
    }

    void showDesktopDoesNotHideItForGood()
    {
        if (!m_session.windowManagerSupports(QStringLiteral("_NET_SHOWING_DESKTOP")))
            QSKIP(qPrintable(m_session.windowManager() + QStringLiteral(" has no show-desktop mode")));
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        QVERIFY(m_session.showDesktop(true));
        QTRY_VERIFY_WITH_TIMEOUT(m_session.showingDesktop(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_session.isViewable(m_other), 5000);
        // Whether the calendar stays visible meanwhile is the window manager's choice.
        qInfo("%s, showing the desktop: the calendar is %s", qPrintable(m_session.windowManager()),
            m_session.isViewable(m_window) ? "shown" : "hidden");
        QVERIFY(m_session.showDesktop(false));
        QTRY_VERIFY_WITH_TIMEOUT(!m_session.showingDesktop(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_session.isViewable(m_window), 5000);
        QCOMPARE(place(), QPoint(100, 100));
        verifyStates("_NET_WM_STATE_BELOW", QStringLiteral("after showing the desktop"));
        // And it still moves as it should.
        dragAndCheck(kDefaultProject, QPoint(20, 10), QStringLiteral("after showing the desktop"));
    }

    void secondStartWhileTheDesktopIsShownBringsItBack()
    {
        if (!m_session.windowManagerSupports(QStringLiteral("_NET_SHOWING_DESKTOP")))
            QSKIP(qPrintable(m_session.windowManager() + QStringLiteral(" has no show-desktop mode")));
        startViewer();
        QTRY_COMPARE_WITH_TIMEOUT(place(), QPoint(100, 100), 5000);
        QVERIFY(m_session.showDesktop(true));
        QTRY_VERIFY_WITH_TIMEOUT(m_session.showingDesktop(), 5000);
        QProcess *second = launchViewer(*m_app);
        QVERIFY(second);
        QVERIFY2(second->waitForFinished(10000), "the second viewer did not end");
        QTRY_VERIFY2_WITH_TIMEOUT(m_session.isViewable(m_window), "the calendar stayed hidden", 5000);
        QCOMPARE(place(), QPoint(100, 100));
    }

    // Two monitors side by side on one X screen, the right one smaller, as RandR describes them.
    void calendarOnTheRightMonitorComesBackWhenItGoes()
    {
        // The placement does not depend on the window manager: one run is enough.
        if (m_session.windowManager() != QLatin1String("openbox"))
            QSKIP("placement across monitors is tested under openbox only");
        XSession session;
        QString error;
        QVERIFY2(session.start(&error, QSize(1824, 768)), qPrintable(error));
        QVERIFY(session.runTool(QStringLiteral("xrandr"),
            { QStringLiteral("--setmonitor"), QStringLiteral("LEFT"), QStringLiteral("1024/271x768/203+0+0"),
                QStringLiteral("screen") }));
        QVERIFY(session.runTool(QStringLiteral("xrandr"),
            { QStringLiteral("--setmonitor"), QStringLiteral("RIGHT"), QStringLiteral("800/212x600/159+1024+0"),
                QStringLiteral("none") }));
        setProject(kDefaultProject, 0, QPoint(1300, 200));
        const auto start = [&]() -> std::pair<QProcess *, quint64> {
            QProcess *viewer = session.launch(m_app->programPath(QStringLiteral("KALMORAV")), {}, m_app->path());
            const std::optional<quint64> window
                = viewer ? session.waitForViewableWindow(viewer->processId()) : std::nullopt;
            return { viewer, window.value_or(0) };
        };
        auto [viewer, window] = start();
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(window).topLeft(), QPoint(1300, 200), 5000);

        // The right monitor goes: back onto the left one at once (off its right edge: to the left
        // edge; the top fits and stays); the stored place is kept for when it comes back.
        QVERIFY(session.runTool(QStringLiteral("xrandr"), { QStringLiteral("--delmonitor"), QStringLiteral("RIGHT") }));
        QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(window).topLeft(), QPoint(0, 200), 5000);
        QCOMPARE(storedPlace(kDefaultProject), QPoint(1300, 200));

        // And the next start, still without it, opens on the left monitor too.
        session.endPrograms();
        std::tie(viewer, window) = start();
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(window).topLeft(), QPoint(0, 200), 5000);
    }

    // Two X screens without Xinerama: each a desktop of its own, with overlapping coordinates. Only
    // the screen the calendar opens on (the first) counts for its placement.
    void calendarOpensWhollyOnItsOwnXScreen_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("stored on the first screen")
            << QSize(1024, 768) << QSize(800, 600) << QPoint(600, 300) << QPoint(600, 300);
        // 700 + 256 fits the second screen's width, not the first's: brought onto the first.
        QTest::newRow("off the first screen, inside the second's size")
            << QSize(800, 600) << QSize(1024, 768) << QPoint(700, 300) << QPoint(0, 300);
    }
    void calendarOpensWhollyOnItsOwnXScreen()
    {
        if (m_session.windowManager() != QLatin1String("openbox"))
            QSKIP("placement across X screens is tested under openbox only");
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        XSession session;
        QString error;
        QVERIFY2(session.start(&error, first, XSession::Screen::Fixed, second), qPrintable(error));
        setProject(kDefaultProject, 0, stored);
        QProcess *viewer = session.launch(m_app->programPath(QStringLiteral("KALMORAV")), {}, m_app->path());
        QVERIFY(viewer);
        const std::optional<quint64> window = session.waitForViewableWindow(viewer->processId());
        QVERIFY(window);
        QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(*window).topLeft(), expected, 5000);
        QVERIFY(QRect(QPoint(0, 0), first).contains(session.windowGeometry(*window)));
    }

    void screenShrinkingBringsTheCalendarBackAtOnce()
    {
        // A session of its own, whose screen can shrink under the running viewer, as when the
        // monitor the calendar was on goes away.
        XSession session;
        QString error;
        QVERIFY2(session.start(&error, QSize(1280, 960), XSession::Screen::Resizable), qPrintable(error));
        setProject(kDefaultProject, 0, QPoint(1000, 100));
        ViewerUnderTest viewer(session);
        QVERIFY2(viewer.start(*m_app, &error), qPrintable(error));
        const std::optional<quint64> window = viewer.window();
        QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(*window).topLeft(), QPoint(1000, 100), 5000);

        // Off the right edge now: back to the left edge; the top still fits and stays. fluxbox
        // moves windows that a smaller screen left outside onto it itself, to the top-left corner,
        // before the viewer looks; there the calendar only has to be on the screen again.
        QVERIFY(session.resizeScreen(QSize(800, 600)));
        QTRY_VERIFY_WITH_TIMEOUT(QRect(0, 0, 800, 600).contains(session.windowGeometry(*window)), 5000);
        if (session.windowManager() != QLatin1String("fluxbox"))
            QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(*window).topLeft(), QPoint(0, 100), 5000);
        QCOMPARE(storedPlace(kDefaultProject), QPoint(1000, 100));
        // A larger screen again moves nothing.
        const QPoint back = session.windowGeometry(*window).topLeft();
        QVERIFY(session.resizeScreen(QSize(1280, 960)));
        // The menu opens once the viewer has handled the events before the press, the screen's change
        // among them.
        QVERIFY(viewer.sync(back + QPoint(128, 128)));
        QCOMPARE(session.windowGeometry(*window).topLeft(), back);
        QCOMPARE(storedPlace(kDefaultProject), QPoint(1000, 100));
    }
};

QTEST_GUILESS_MAIN(TestViewerDesktopE2e)
#include "tst_viewer_desktop_e2e.moc"
