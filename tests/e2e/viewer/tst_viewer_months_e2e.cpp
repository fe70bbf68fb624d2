// The real KALMORAV in a real X session (openbox, and in further runs each other window manager the
// harness knows), its clock set to 23:59:50 on 31 January 2023 with a project of its own for
// February: at midnight the February project comes, with its picture, shape and place, and
// KALMORA.ini keeps every other line. Then the wheel over the calendar: twelve months ahead and back,
// a middle click to today's month, and the viewer idle again afterwards.
#include "temp_app_folder.h"
#include "x_session.h"

#include "store/app_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace kalmora;
using kalmora::e2e::ContextSwitches;
using kalmora::e2e::FakeTimeLibrary;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

const QString kFebruary = QStringLiteral("二月");
const QColor kFebruaryColour(20, 60, 200);
// The February project: "丸(小)" (a window of 196 x 197 pixels) at 300, 200 pixels, the calendar low on it.
const QRect kFebruaryWindow(300, 200, 196, 197);

bool Near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The settings file as a user's would be after both programs ran, hand edits included.
QByteArray IniBefore(const QString &monthLine)
{
    return QByteArrayLiteral("; 手で書いたメモ\r\n[Location]\r\nMLeft=1200\r\nMTop = 300\r\n[Settings]\r\n"
                             "LastName=空豆商店\r\nFIX=FALSE\r\n[MonthProjects]\r\n")
        + monthLine.toUtf8() + QByteArrayLiteral("\r\nMonth3=\r\n[Dir]\r\nIN=/home/u/写真/\r\n");
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestViewerMonthsE2e : public QObject
{
    Q_OBJECT
private:
    XSession m_session;
    std::unique_ptr<TempAppFolder> m_app;
    QProcess *m_viewer = nullptr;
    quint64 m_window = 0;
    QImage m_beforeMidnight;

    QImage windowShot() const { return m_session.screenshot().copy(m_session.windowGeometry(m_window)); }

private slots:
    void initTestCase()
    {
        if (FakeTimeLibrary().isEmpty())
            QSKIP("libfaketime is not installed");
        if (!e2e::MissingXTools().isEmpty())
            QSKIP(qPrintable("missing X tools: " + e2e::MissingXTools().join(", ")));
        QString error;
        if (!m_session.start(&error))
            QSKIP(qPrintable(error));
        m_app = std::make_unique<TempAppFolder>();
        QVERIFY2(m_app->populate(&error), qPrintable(error));
        const QList<QPair<const char *, int>> values
            = { { "PKA", 7 }, { "PBG", 0 }, { "CHE", 0xFFFFFF }, { "CDO", 0xFF }, { "CNI", 0xFF0000 }, { "CBG", 0 },
                  { "CXX", 600 }, { "CYY", 1500 }, { "VXX", 4500 }, { "VYY", 3000 } };
        for (const auto &[key, value] : values)
            QVERIFY(store::WriteProjectValue(
                m_app->path(), kFebruary, "Settings", QLatin1String(key), QString::number(value)));
        QImage picture(198, 198, QImage::Format_RGB32);
        picture.fill(kFebruaryColour);
        QVERIFY(picture.save(store::PictureFilePath(m_app->path(), kFebruary), "BMP"));
        QFile ini(store::IniPath(m_app->path()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(IniBefore(QStringLiteral("Month2=") + kFebruary));
        ini.close();

        // In a build with AddressSanitizer the preloaded clock library comes before the sanitizer's
        // runtime, which the sanitizer refuses unless told that the order is intended.
        QString asanOptions = QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS"));
        asanOptions += QLatin1String(asanOptions.isEmpty() ? "" : ":") + QLatin1String("verify_asan_link_order=0");
        m_viewer = m_session.launch(QStringLiteral("/usr/bin/env"),
            { QStringLiteral("ASAN_OPTIONS=") + asanOptions, QStringLiteral("LD_PRELOAD=") + FakeTimeLibrary(),
                QStringLiteral("FAKETIME=@2023-01-31 23:59:50"), QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC=1"),
                m_app->programPath(QStringLiteral("KALMORAV")) },
            m_app->path());
        QVERIFY(m_viewer);
        const std::optional<quint64> window = m_session.waitForViewableWindow(m_viewer->processId());
        QVERIFY2(window, "the viewer's window did not appear");
        m_window = *window;
    }

    void cleanupTestCase() { m_session.endPrograms(); }

    // Before midnight January's project (none of its own: the one shown last) at its place; after
    // it February's, cut to its circle, at its own place, its picture showing.
    void theNewMonthBringsItsProject()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_session.windowGeometry(m_window), QRect(40, 40, 256, 256), 5000);
        m_beforeMidnight = m_session.screenshot();
        QVERIFY2(WaitUntil([&] { return m_session.windowGeometry(m_window) == kFebruaryWindow; }, 20000),
            "February's project did not come at midnight");
        QImage shot;
        QVERIFY(WaitUntil([&] {
            shot = m_session.screenshot();
            return Near(shot.pixelColor(kFebruaryWindow.topLeft() + QPoint(99, 30)), kFebruaryColour);
        }));
        // The picture is cut to the circle: its corner is not drawn. What shows there is what lay
        // there before midnight, the desktop; fvwm3 (its default configuration) frames even a window
        // that asks for none, and its frame shows there instead.
        const QPoint corner = kFebruaryWindow.topLeft() + QPoint(3, 3);
        QVERIFY(!Near(shot.pixelColor(corner), kFebruaryColour));
        if (m_session.windowManager() != QLatin1String("fvwm3"))
            QCOMPARE(shot.pixelColor(corner), m_beforeMidnight.pixelColor(corner));
        QCOMPARE(store::ReadIni(m_app->path(), "Settings", "LastName"), kFebruary);
        // Only the shown project's name changed in the settings file.
        QByteArray expected = IniBefore(QStringLiteral("Month2=") + kFebruary);
        expected.replace(QByteArrayLiteral("LastName=空豆商店"), QByteArrayLiteral("LastName=") + kFebruary.toUtf8());
        QCOMPARE(ReadAll(store::IniPath(m_app->path())), expected);
    }

    // Each notch of the wheel towards the user shows the next month: twelve different months, and
    // the same twelve again, one by one, on the way back; a middle click from a far month comes back
    // to today's. Afterwards the viewer sleeps: no wake-ups while nothing happens.
    void monthsAtTheWheel()
    {
        const QRect at = m_session.windowGeometry(m_window);
        QCOMPARE(at, kFebruaryWindow);
        // Over the picture, above the days: no tooltip comes up there.
        QVERIFY(m_session.mouseMove(at.topLeft() + QPoint(99, 30)));
        QList<QImage> months { windowShot() };
        for (int step = 1; step <= 12; ++step) {
            QVERIFY(m_session.click(5));
            QImage now;
            QVERIFY2(WaitUntil([&] { return (now = windowShot()) != months.last(); }, 5000),
                qPrintable(QStringLiteral("step %1 changed nothing").arg(step)));
            QVERIFY2(!months.contains(now), qPrintable(QStringLiteral("step %1 shows a month again").arg(step)));
            months << now;
        }
        for (int step = 11; step >= 0; --step) {
            QVERIFY(m_session.click(4));
            QVERIFY2(WaitUntil([&] { return windowShot() == months.at(step); }, 5000),
                qPrintable(QStringLiteral("back at step %1 another month shows").arg(step)));
        }
        for (int step = 0; step < 3; ++step)
            QVERIFY(m_session.click(4));
        QVERIFY(WaitUntil([&] { return windowShot() != months.first(); }, 5000));
        QVERIFY(m_session.click(2));
        QVERIFY2(WaitUntil([&] { return windowShot() == months.first(); }, 5000), "the middle click did not return");
        // Neither the wheel nor the middle click moved the window.
        QCOMPARE(m_session.windowGeometry(m_window), kFebruaryWindow);

        // Idle: a stretch of two seconds without a single wake-up comes soon.
        const qint64 pid = m_viewer->processId();
        bool idle = false;
        for (int round = 0; round < 10 && !idle; ++round) {
            const qint64 before = ContextSwitches(pid);
            QTest::qSleep(2000);
            idle = ContextSwitches(pid) == before;
        }
        QVERIFY2(idle, "the viewer keeps waking up after the wheel");
    }
};

QTEST_GUILESS_MAIN(TestViewerMonthsE2e)
#include "tst_viewer_months_e2e.moc"
