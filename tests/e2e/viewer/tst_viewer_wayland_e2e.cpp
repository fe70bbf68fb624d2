// The real KALMORAV in a Wayland session (the compositor KALMORA_E2E_COMPOSITOR names, with
// XWayland), driven by a pointer the compositor takes for a user's: a drag is stored and leaves the
// viewer idle, the calendar shows its shape and nothing outside it after a favourites switch, and as
// a native Wayland client it keeps every stored place as it was.
//
// Exits with 77 (a skip for CTest) when the compositor cannot run here.
#include "temp_app_folder.h"
#include "wayland_session.h"
#include "x_session.h"

#include "shapes/shape_region.h"
#include "shapes/window_shaping.h"
#include "store/app_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <cstdio>

using namespace kalmora;
using kalmora::e2e::ContextSwitches;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::WaylandSession;

namespace
{

const QString kDefaultProject = QStringLiteral("空豆商店");
const QString kHeart = QStringLiteral("ハート"); // sorts before the default project in the favourites
const QString kSettings = QStringLiteral("Settings");

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The bounding box of the pixels that differ between two screenshots of the same size.
QRect ChangedArea(const QImage &before, const QImage &after)
{
    QRect area;
    if (before.size() != after.size())
        return area;
    for (int y = 0; y < after.height(); y += 2) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < after.width(); x += 2) {
            if (a[x] != b[x])
                area |= QRect(x, y, 2, 2);
        }
    }
    return area;
}

} // namespace

class TestViewerWaylandE2e : public QObject
{
    Q_OBJECT
public:
    bool startSession(QString *reason)
    {
        const std::optional<WaylandSession::Compositor> compositor = WaylandSession::CompositorUnderTest();
        if (!compositor) {
            *reason = QStringLiteral("unknown compositor in KALMORA_E2E_COMPOSITOR");
            return false;
        }
        return m_session.start(*compositor, reason);
    }

private:
    WaylandSession m_session;
    std::unique_ptr<TempAppFolder> m_app;
    QProcess *m_viewer = nullptr;
    quint64 m_window = 0;
    QImage m_desktop; // the output with no window on it

    QString projectValue(const QString &project, const QString &key) const
    {
        return store::ReadProjectValue(m_app->path(), project, kSettings, key);
    }

    void startViewer(WaylandSession::Platform platform = WaylandSession::Platform::XWayland)
    {
        m_viewer = m_session.launch(m_app->programPath(QStringLiteral("KALMORAV")), platform, m_app->path());
        QVERIFY(m_viewer);
        if (platform == WaylandSession::Platform::Wayland)
            return;
        const std::optional<quint64> window = m_session.waitForWindow(m_viewer->processId());
        QVERIFY2(window,
            qPrintable(QStringLiteral("the viewer's window did not appear; its log: ") + m_session.errorLog(m_viewer)));
        m_window = *window;
    }

    // A screenshot kept in the temporary folder for a failure's report.
    void keepScreenshot(const QString &what) const
    {
        const QString path = QDir::temp().filePath(
            QStringLiteral("kalmora-%1-%2.png").arg(WaylandSession::Name(m_session.compositor()), what));
        m_session.screenshot().save(path);
        qWarning("screenshot: %s", qPrintable(path));
    }

    // A screenshot with the pointer in the output's corner: the compositor draws the pointer into
    // its screenshots, and there it is the same in each.
    QImage screenshotPointerAside() const
    {
        if (!m_session.pointerMove(QPoint(m_session.outputSize().width() - 2, m_session.outputSize().height() - 2)))
            return {};
        return m_session.screenshot();
    }

    QRect geometry() const { return m_session.windowGeometry(m_window); }

    // The window's place once it has stopped moving: the compositor's placement (some centre a new
    // window) and the viewer's own corrections of it are over.
    QRect restingGeometry()
    {
        QRect last = geometry();
        QElapsedTimer still;
        still.start();
        WaitUntil(
            [&] {
                const QRect now = geometry();
                if (now != last) {
                    last = now;
                    still.restart();
                }
                return still.elapsed() > 2500;
            },
            15000);
        return last;
    }

private slots:
    void initTestCase()
    {
        m_desktop = screenshotPointerAside();
        QVERIFY(!m_desktop.isNull());
    }

    void init()
    {
        m_app = std::make_unique<TempAppFolder>();
        QString error;
        QVERIFY2(m_app->populate(&error), qPrintable(error));
    }

    void cleanup()
    {
        m_session.endPrograms();
        // The next test starts on the empty desktop: some compositors take a moment to remove the
        // window of a program that has ended.
        WaitUntil([&] { return screenshotPointerAside() == m_desktop; }, 5000);
        m_viewer = nullptr;
        m_window = 0;
        m_app.reset();
    }

    void aDragIsStoredAndTheViewerThenSleeps()
    {
        startViewer();
        const QRect start = restingGeometry();
        QVERIFY(!start.isEmpty());
        const QPoint way(150, 80);
        QVERIFY(m_session.drag(start.center(), start.center() + way));
        QTRY_COMPARE_WITH_TIMEOUT(geometry().topLeft(), start.topLeft() + way, 5000);
        // Stored where it came to rest, though the release may never reach the viewer's X server.
        const QPoint end = start.topLeft() + way;
        QTRY_COMPARE_WITH_TIMEOUT(
            projectValue(kDefaultProject, QStringLiteral("VYY")), QString::number(end.y() * 15), 5000);
        QCOMPARE(projectValue(kDefaultProject, QStringLiteral("VXX")), QString::number(end.x() * 15));

        // Idle afterwards: a check that polled for the end of the move would switch hundreds of
        // times in these five seconds.
        const qint64 before = ContextSwitches(m_viewer->processId());
        QElapsedTimer idle;
        idle.start();
        QVERIFY(!WaitUntil([&] { return m_viewer->state() != QProcess::Running; }, 5000));
        const qint64 switches = ContextSwitches(m_viewer->processId()) - before;
        QVERIFY2(switches <= 20,
            qPrintable(QStringLiteral("%1 context switches in %2 ms idle").arg(switches).arg(idle.elapsed())));
    }

    void outsideTheShapeShowsTheDesktopAfterASwitch()
    {
        // The default project's rounded square first, then the heart, the shape with the most cut
        // away: what the square showed must not stay outside the heart.
        QVERIFY(QFile::copy(
            store::PictureFilePath(m_app->path(), kDefaultProject), store::PictureFilePath(m_app->path(), kHeart)));
        QVERIFY(QFile::copy(
            store::ProjectFilePath(m_app->path(), kDefaultProject), store::ProjectFilePath(m_app->path(), kHeart)));
        QVERIFY(store::WriteProjectValue(m_app->path(), kHeart, kSettings, QStringLiteral("PKA"), QStringLiteral("0")));
        const QImage desktop = screenshotPointerAside();
        QVERIFY(!desktop.isNull());
        startViewer();
        QRect shown = restingGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(
            m_session.screenshot().pixelColor(shown.center()) != desktop.pixelColor(shown.center()), 5000);

        const QImage before = screenshotPointerAside();
        // お気に入り, then its first item, by the pointer alone. The menu opens where the pointer is
        // (on the picture, away from the day numbers and their tooltips), the favourites beside it.
        const QPoint press = shown.topLeft() + QPoint(40, shown.height() / 2);
        const auto menuAt = [&](const QRect &r) { return r.contains(press + QPoint(2, 2)); };
        // sway now and then takes the first press on a window that has just come up for itself
        // (it passes the focus); the menu then opens at a later one, but only once the pointer has
        // moved: pressed again where it stands, the press went nowhere three times in a row.
        std::optional<quint64> menu;
        for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
            if (attempt > 0)
                QVERIFY(m_session.pointerMove(press + QPoint(20, 20)));
            QVERIFY(m_session.click(press, 3));
            menu = m_session.waitForWindow(m_viewer->processId(), WaylandSession::WindowKind::Popup, menuAt, 3000);
        }
        QVERIFY2(menu, "the popup menu did not open");
        const QRect menuRect = m_session.windowGeometry(*menu);
        QVERIFY(m_session.pointerMove(menuRect.topLeft() + QPoint(30, 12)));
        const auto besideMenu
            = [&](const QRect &r) { return r.left() >= menuRect.right() - 8 || r.right() <= menuRect.left() + 8; };
        const std::optional<quint64> favourites
            = m_session.waitForWindow(m_viewer->processId(), WaylandSession::WindowKind::Popup, besideMenu);
        QVERIFY2(favourites, "the favourites did not open");
        // Over to the item the way a hand goes: a pointer that jumps there closes the menus instead.
        const QPoint item = m_session.windowGeometry(*favourites).topLeft() + QPoint(30, 12);
        const QPoint from = menuRect.topLeft() + QPoint(30, 12);
        for (int step = 1; step <= 4; ++step) {
            QVERIFY(m_session.pointerMove(from + (item - from) * step / 4));
            QThread::msleep(150);
        }
        QVERIFY(m_session.click(item, 1));
        QTRY_COMPARE_WITH_TIMEOUT(store::ReadIni(m_app->path(), kSettings, QStringLiteral("LastName")), kHeart, 5000);
        shown = restingGeometry();
        // The pointer out of the picture: the compositor draws it into its screenshots.
        QVERIFY(m_session.pointerMove(QPoint(m_session.outputSize().width() - 2, m_session.outputSize().height() - 2)));

        const std::optional<QRegion> heart = shapes::RegionFromShape(shapes::ShapeRegions()[0]);
        QVERIFY(heart);
        const std::optional<QRegion> square = shapes::RegionFromShape(shapes::ShapeRegions()[1]);
        QVERIFY(square);
        // weston draws a shadow under a window without a frame, which shows through where the
        // window is transparent: there the desktop is not what shows, only the previous picture
        // must not.
        const bool shadowed = m_session.compositor() == WaylandSession::Compositor::Weston;
        int outside = 0;
        int oldPicture = 0;
        int notDesktop = 0;
        int inside = 0;
        int pictureInside = 0;
        // The compositor shows the new picture a little after the switch: the check is repeated
        // until it holds or the time is up, and the last count is reported.
        const auto holds = [&] {
            return oldPicture <= outside / 100 && (shadowed || notDesktop == 0) && pictureInside > inside * 9 / 10;
        };
        WaitUntil(
            [&] {
                const QImage screen = m_session.screenshot();
                outside = oldPicture = notDesktop = inside = pictureInside = 0;
                for (int y = 0; y < shown.height(); y += 4) {
                    for (int x = 0; x < shown.width(); x += 4) {
                        const QPoint at = shown.topLeft() + QPoint(x, y);
                        const bool desktopThere = screen.pixelColor(at) == desktop.pixelColor(at);
                        if (heart->contains(QPoint(x, y))) {
                            ++inside;
                            pictureInside += !desktopThere;
                        } else {
                            ++outside;
                            notDesktop += !desktopThere;
                            oldPicture
                                += square->contains(QPoint(x, y)) && screen.pixelColor(at) == before.pixelColor(at);
                        }
                    }
                }
                return holds();
            },
            5000);
        if (!holds())
            keepScreenshot(QStringLiteral("switch"));
        QVERIFY(outside > 100);
        QVERIFY2(oldPicture <= outside / 100,
            qPrintable(QStringLiteral("%1 of %2 points outside the heart show the previous picture")
                           .arg(oldPicture)
                           .arg(outside)));
        if (!shadowed) {
            QVERIFY2(notDesktop == 0,
                qPrintable(QStringLiteral("%1 of %2 points outside the heart are not the desktop")
                               .arg(notDesktop)
                               .arg(outside)));
        }
        QVERIFY2(pictureInside > inside * 9 / 10,
            qPrintable(
                QStringLiteral("%1 of %2 points inside the heart show the picture").arg(pictureInside).arg(inside)));
    }

    void nativeWaylandKeepsTheStoredPlaces()
    {
        // Places stored under X11, by both programs.
        for (const auto &[key, value] : { std::pair { "VXX", "1500" }, { "VYY", "1500" } })
            QVERIFY(store::WriteProjectValue(
                m_app->path(), kDefaultProject, kSettings, QString::fromLatin1(key), QString::fromLatin1(value)));
        for (const auto &[key, value] :
            { std::pair { "MLeft", "1500" }, { "MTop", "1200" }, { "SLeft", "9000" }, { "STop", "1200" } })
            QVERIFY(store::WriteIni(
                m_app->path(), QStringLiteral("Location"), QString::fromLatin1(key), QString::fromLatin1(value)));
        QVERIFY(store::WriteIni(m_app->path(), kSettings, QStringLiteral("LastName"), kDefaultProject));
        const QString projectFile = store::ProjectFilePath(m_app->path(), kDefaultProject);
        const QString iniFile = m_app->filePath(QStringLiteral("KALMORA.ini"));
        const QByteArray project = FileBytes(projectFile);
        const QByteArray ini = FileBytes(iniFile);

        const QImage desktop = screenshotPointerAside();
        startViewer(WaylandSession::Platform::Wayland);
        QRect area;
        QVERIFY2(WaitUntil(
                     [&] {
                         area = ChangedArea(desktop, screenshotPointerAside());
                         return area.width() >= 200 && area.height() >= 200;
                     },
                     15000),
            qPrintable(QStringLiteral("no calendar shown natively; its log: ") + m_session.errorLog(m_viewer)));
        // One line in Japanese says what this desktop cannot do.
        QTRY_VERIFY_WITH_TIMEOUT(m_session.errorLog(m_viewer).contains(QStringLiteral("ウィンドウの位置")), 5000);

        // A left press and a drag: the window moves, and nothing is written.
        const QRect before = area;
        const QPoint way(120, 60);
        QVERIFY(m_session.drag(before.center(), before.center() + way));
        // The compositor moves the window; how exactly it follows the pointer is its own business.
        const bool moved = WaitUntil(
            [&] {
                area = ChangedArea(desktop, screenshotPointerAside());
                const QPoint moved = area.topLeft() - before.topLeft();
                return moved.x() >= way.x() / 2 && moved.y() >= way.y() / 2;
            },
            5000);
        if (!moved)
            keepScreenshot(QStringLiteral("native-drag"));
        QVERIFY2(moved,
            qPrintable(QStringLiteral("the calendar did not follow the drag: at %1,%2, was at %3,%4")
                           .arg(area.x())
                           .arg(area.y())
                           .arg(before.x())
                           .arg(before.y())));
        // Longer than any check after a move takes to store a place.
        QVERIFY(!WaitUntil([&] { return FileBytes(projectFile) != project || FileBytes(iniFile) != ini; }, 3000));
        QCOMPARE(FileBytes(projectFile), project);
        QCOMPARE(FileBytes(iniFile), ini);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestViewerWaylandE2e test;
    QString reason;
    if (!test.startSession(&reason)) {
        std::fprintf(stderr, "SKIP: %s\n", qPrintable(reason));
        return 77;
    }
    return QTest::qExec(&test, argc, argv);
}

#include "tst_viewer_wayland_e2e.moc"
