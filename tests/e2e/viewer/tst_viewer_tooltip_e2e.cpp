// The real KALMORAV in a real X session (openbox, and in further runs each other window manager
// the harness knows) on a pinned day, 1 January 2023: a Sunday and New Year's Day, with Monday the
// 2nd its substitute holiday. Resting the pointer on a day shows a tooltip with the date, the
// holiday's name and "今日", and a drag that starts on that day still moves the window.
#include "temp_app_folder.h"
#include "viewer_under_test.h"
#include "x_session.h"

#include "store/app_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace kalmora;
using kalmora::e2e::FakeTimeLibrary;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::ViewerUnderTest;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

const QString kDefaultProject = QStringLiteral("空豆商店");
const QString kSettings = QStringLiteral("Settings");

} // namespace

class TestViewerTooltipE2e : public QObject
{
    Q_OBJECT
private:
    XSession m_session;
    std::unique_ptr<TempAppFolder> m_app;
    ViewerUnderTest m_driver { m_session };
    QProcess *m_viewer = nullptr;
    quint64 m_window = 0;
    QPoint m_origin; // the calendar's origin on the screen

    QString projectValue(const QString &key) const
    {
        return store::ReadProjectValue(m_app->path(), kDefaultProject, kSettings, key);
    }

    // The viewer's tooltip on the screen; empty while none is shown.
    QRect tooltip() const
    {
        for (const quint64 window : m_session.searchWindows(m_viewer->processId())) {
            if (window != m_window && m_session.isViewable(window))
                return m_session.windowGeometry(window);
        }
        return {};
    }

    // Rests the pointer at `at` (after leaving the window, so that any earlier tooltip is gone)
    // and returns the tooltip that appears.
    QRect restAt(QPoint at)
    {
        m_session.mouseMove(QPoint(700, 600));
        if (!WaitUntil([&] { return tooltip().isEmpty(); }, 5000))
            return {};
        m_session.mouseMove(at);
        QRect shown;
        WaitUntil([&] { return !(shown = tooltip()).isEmpty(); }, 5000);
        return shown;
    }

private slots:
    void initTestCase()
    {
        if (FakeTimeLibrary().isEmpty())
            QSKIP("libfaketime is not installed");
        QString error;
        if (!m_session.start(&error))
            QSKIP(qPrintable(error));
        m_app = std::make_unique<TempAppFolder>();
        QVERIFY2(m_app->populate(&error), qPrintable(error));
        for (const char *key : { "VXX", "VYY" }) // the window at 100, 100 pixels
            QVERIFY(store::WriteProjectValue(m_app->path(), kDefaultProject, kSettings, QLatin1String(key), "1500"));
        // In a build with AddressSanitizer the preloaded clock library comes before the sanitizer's
        // runtime, which the sanitizer refuses unless told that the order is intended.
        QString asanOptions = QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS"));
        asanOptions += QLatin1String(asanOptions.isEmpty() ? "" : ":") + QLatin1String("verify_asan_link_order=0");
        QVERIFY2(
            m_driver.start(QStringLiteral("/usr/bin/env"),
                { QStringLiteral("ASAN_OPTIONS=") + asanOptions, QStringLiteral("LD_PRELOAD=") + FakeTimeLibrary(),
                    QStringLiteral("FAKETIME=@2023-01-01 12:00:00"), QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1"),
                    m_app->programPath(QStringLiteral("KALMORAV")) },
                m_app->path(), &error),
            qPrintable(error));
        m_viewer = m_driver.process();
        m_window = m_driver.window();
        QTRY_COMPARE_WITH_TIMEOUT(m_session.windowGeometry(m_window).topLeft(), QPoint(100, 100), 5000);
        m_origin = QPoint(100 + projectValue(QStringLiteral("CXX")).toInt() / 15,
            100 + projectValue(QStringLiteral("CYY")).toInt() / 15);
    }

    void cleanupTestCase() { m_session.endPrograms(); }

    // The tooltip grows by a line for the holiday's name and one for "今日": over the 1st (today,
    // New Year's Day) three lines, over the 2nd (substitute holiday) two, over Sunday the 8th one.
    void tooltipShowsTheHolidaysName()
    {
        const QPoint first = m_origin + QPoint(4, 18);
        const QRect overFirst = restAt(first);
        QVERIFY2(!overFirst.isEmpty(), "no tooltip over the 1st");
        // Near the pointer, below it.
        QVERIFY2(QRect(first, QSize(60, 60)).contains(overFirst.topLeft()),
            qPrintable(QStringLiteral("%1,%2").arg(overFirst.x()).arg(overFirst.y())));
        const QImage shot = m_session.screenshot();
        const QString shotPath = QDir::current().filePath(QStringLiteral("viewer_tooltip_new_year.png"));
        shot.copy(overFirst.adjusted(-120, -80, 60, 20)).save(shotPath);
        qInfo("tooltip over New Year's Day: %s", qPrintable(shotPath));

        const QRect overSecond = restAt(first + QPoint(15, 0));
        const QRect overEighth = restAt(first + QPoint(0, 10));
        QVERIFY(!overSecond.isEmpty() && !overEighth.isEmpty());
        QVERIFY2(overFirst.height() > overSecond.height() && overSecond.height() > overEighth.height(),
            qPrintable(
                QStringLiteral("%1 %2 %3").arg(overFirst.height()).arg(overSecond.height()).arg(overEighth.height())));
        // Away from the days no tooltip comes. An absence has no event to wait for: the pointer rests
        // there for twice the toolkit's tooltip delay (700 ms), the time a tooltip would take.
        m_session.mouseMove(m_origin + QPoint(-40, 120));
        QTest::qWait(1500);
        QCOMPARE(tooltip(), QRect());
    }

    // A press on a day with its tooltip up still starts the window's move, and the place is stored.
    void dragFromTheHolidayMovesTheWindow()
    {
        const QPoint first = m_origin + QPoint(4, 18);
        QVERIFY(!restAt(first).isEmpty());
        QVERIFY(m_driver.dragWindow(first, QPoint(150, 80)));
        QCOMPARE(m_session.windowGeometry(m_window).topLeft(), QPoint(250, 180));
        QTRY_COMPARE_WITH_TIMEOUT(projectValue(QStringLiteral("VYY")), QStringLiteral("2700"), 5000);
        QCOMPARE(projectValue(QStringLiteral("VXX")), QStringLiteral("3750"));
    }
};

QTEST_GUILESS_MAIN(TestViewerTooltipE2e)
#include "tst_viewer_tooltip_e2e.moc"
