// The maker on a real X server with a real window manager, driven only through its user interface:
// where its windows open, the preview cut to the shape, and a calendar made from a photo (open
// dialog, a drag on the image, the shape list, the create button, the name typed), which a viewer
// running all the while lists at once; a photo named on the command line; and "はい" to showing the
// new calendar now, with a viewer running and without.

#include "maker_under_test.h"
#include "store/app_files.h"
#include "store/project_settings.h"
#include "temp_app_folder.h"
#include "viewer_under_test.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <csignal>

using namespace kalmora;
using kalmora::e2e::MakerUnderTest;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::ViewerUnderTest;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

using e2e::MakerWindows;
using e2e::ViewableWindowNamed;
using e2e::WindowName;

std::optional<MakerWindows> FindMakerWindows(const XSession &session, qint64 pid)
{
    return e2e::WaitForMakerWindows(session, pid);
}

constexpr QPoint kPreviewOrigin = e2e::kMakerPreviewOrigin;
constexpr QPoint kShapeList = e2e::kMakerShapeList;
constexpr QPoint kCreateButton = e2e::kMakerCreateButton;

bool Near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The viewable windows of every viewer in the session (whoever started it).
std::vector<quint64> ViewerWindows(const XSession &session)
{
    QString out;
    session.xdotool({ "search", "--name", QStringLiteral("^かるもら～表示$") }, &out);
    std::vector<quint64> windows;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const quint64 id = line.trimmed().toULongLong();
        if (id && session.isViewable(id))
            windows.push_back(id);
    }
    return windows;
}

qint64 WindowPid(const XSession &session, quint64 window)
{
    QString out;
    session.xdotool({ "getwindowpid", QString::number(window) }, &out);
    return out.trimmed().toLongLong();
}

} // namespace

class TestE2eMaker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowsOpenBesideEachOtherWithShapedPreview();
    void calendarFromPhotoToDesktop();
    void photoNamedOnTheCommandLine();
    void showTheNewCalendarNow_data();
    void showTheNewCalendarNow();

private:
    bool startSession(XSession &session, TempAppFolder &folder);
};

void TestE2eMaker::init()
{
    if (!e2e::MissingXTools().isEmpty())
        QSKIP(qPrintable("missing X tools: " + e2e::MissingXTools().join(", ")));
}

bool TestE2eMaker::startSession(XSession &session, TempAppFolder &folder)
{
    QString error;
    if (!e2e::StartSession(session, folder, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return QFile::exists(folder.programPath("KALMORAM"));
}

void TestE2eMaker::windowsOpenBesideEachOtherWithShapedPreview()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), {}, folder.path());
    QVERIFY(maker);
    const auto windows = FindMakerWindows(session, maker->processId());
    QVERIFY2(windows, "the maker's two windows did not appear");

    // First start: the dialog's frame at the screen's top-left corner, the main window's frame
    // right beside it, both at the top.
    const QRect dialogFrame = session.windowGeometry(session.topLevelOf(windows->dialog));
    const QRect mainFrame = session.windowGeometry(session.topLevelOf(windows->main));
    QCOMPARE(dialogFrame.topLeft(), QPoint(0, 0));
    QCOMPARE(mainFrame.left(), dialogFrame.right() + 1);
    QCOMPARE(mainFrame.top(), 0);
    QCOMPARE(WindowName(session, windows->main), QStringLiteral("かるもら～"));

    // The preview is cut to the heart: its corner shows the dialog behind it, its lower middle
    // the white background.
    const QPoint preview = windows->dialogRect.topLeft() + kPreviewOrigin;
    QImage shot;
    QVERIFY(WaitUntil([&] {
        shot = session.screenshot();
        return shot.pixelColor(preview + QPoint(128, 200)) == QColor(Qt::white);
    }));
    const QColor behind = shot.pixelColor(preview + QPoint(5, 240));
    QVERIFY(behind != QColor(Qt::white));
    QCOMPARE(shot.pixelColor(preview + QPoint(250, 250)), behind);

    // The preview calendar is drawn: dark shadow pixels in the rows of the day numbers.
    int dark = 0;
    for (int y = 80; y < 180; ++y)
        for (int x = 80; x < 200; ++x)
            dark += shot.pixelColor(preview + QPoint(x, y)).lightness() < 80;
    QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
}

void TestE2eMaker::calendarFromPhotoToDesktop()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    if (!QFile::exists(folder.programPath("KALMORAV")))
        QSKIP("the viewer is not built");
    // A viewer on its default calendar runs while the calendar is made.
    QString error;
    ViewerUnderTest viewer(session);
    QVERIFY2(viewer.start(folder, &error), qPrintable(error));
    const std::optional<quint64> calendarWindow = viewer.window();
    QVERIFY(calendarWindow);

    // An 800 x 600 photo: red top-left quarter, the rest other colours.
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(0, 128, 255));
    QPainter(&photo).fillRect(0, 0, 400, 300, QColor(220, 30, 30));
    QDir().mkpath(folder.filePath("photos"));
    const QString photoPath = folder.filePath("photos/photo.jpg");
    QVERIFY(photo.save(photoPath, "JPEG", 95));

    MakerUnderTest makerUnderTest(session);
    QVERIFY(makerUnderTest.start(folder));
    QProcess *maker = makerUnderTest.process();
    const auto windows = makerUnderTest.waitForWindows();
    QVERIFY2(windows, "the maker's two windows did not appear");
    const QPoint viewport = makerUnderTest.viewportOrigin(*windows);

    // Open the photo: a right click on the empty viewport, "開く", the path typed into the dialog.
    QVERIFY2(makerUnderTest.openPhoto(*windows, photoPath, &error), qPrintable(error));
    QVERIFY(WaitUntil(
        [&] { return store::ReadIni(folder.path(), "Dir", "IN") == folder.filePath("photos") + QLatin1Char('/'); }));

    // Mark a 256 x 256 rectangle inside the red quarter with the mouse; at the release the preview
    // shows it (still cut to the heart, whose left lobe covers the preview's point 40, 60).
    const QPoint preview = windows->dialogRect.topLeft() + kPreviewOrigin;
    const QColor red(220, 30, 30);
    QImage shot;
    QVERIFY(session.drag(viewport + QPoint(40, 20), viewport + QPoint(296, 276)));
    QVERIFY2(WaitUntil([&] {
        shot = session.screenshot();
        return Near(shot.pixelColor(preview + QPoint(128, 200)), red)
            && Near(shot.pixelColor(preview + QPoint(40, 60)), red);
    }),
        "the preview does not show the marked part of the photo");

    // Choose "星" (star), four items down the shape list, with the mouse wheel.
    QVERIFY(session.mouseMove(windows->dialogRect.topLeft() + kShapeList));
    for (int i = 0; i < 4; ++i)
        QVERIFY(session.click(5));
    QVERIFY2(WaitUntil([&] {
        shot = session.screenshot();
        return Near(shot.pixelColor(preview + QPoint(128, 200)), red)
            && !Near(shot.pixelColor(preview + QPoint(40, 60)), red);
    }),
        "the preview is not cut to the star");
    QVERIFY(!Near(shot.pixelColor(preview + QPoint(128, 252)), red));

    // Register it: the create button, a name typed over the proposed one, OK on the message.
    // "いいえ" to showing it now: no viewer is started, the running one is the only one.
    QVERIFY2(makerUnderTest.registerAs(*windows, QStringLiteral("star-calendar"), &error), qPrintable(error));
    QCOMPARE(ViewerWindows(session), std::vector<quint64> { *calendarWindow });

    const QString name = QStringLiteral("star-calendar");
    QVERIFY2(WaitUntil([&] { return store::ListProjectNames(folder.path()).contains(name); }),
        qPrintable(store::ListProjectNames(folder.path()).join("|")));
    const store::ProjectSettings values = store::ReadProjectSettings(folder.path(), name);
    QCOMPARE(values.PKA, 4);
    QCOMPARE(values.PBG, 16777215);
    QCOMPARE(values.CHE, 16777215);
    QCOMPARE(values.CDO, 16711680);
    QCOMPARE(values.CNI, 255);
    QCOMPARE(values.CBG, 0);
    QCOMPARE(values.CXX, 1200);
    QCOMPARE(values.CYY, 1200);
    QCOMPARE(store::ReadProjectValue(folder.path(), name, "Settings", "VXX"), QStringLiteral("0"));

    QFile bmp(store::PictureFilePath(folder.path(), name));
    QVERIFY(bmp.open(QIODevice::ReadOnly));
    const QByteArray header = bmp.read(30);
    QVERIFY(header.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<qint32>(header.constData() + 18), 256);
    QCOMPARE(qFromLittleEndian<qint32>(header.constData() + 22), 256);
    QCOMPARE(qFromLittleEndian<quint16>(header.constData() + 28), quint16(24));
    bmp.close();
    // The picture is the marked part alone: no calendar on it.
    const QImage picture(store::PictureFilePath(folder.path(), name));
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x += 5)
            QVERIFY2(
                Near(picture.pixelColor(x, y), QColor(220, 30, 30)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));

    // Closing the settings dialog with its close box ends the maker and stores both windows' places.
    const QRect dialogFrame = session.windowGeometry(session.topLevelOf(windows->dialog));
    QVERIFY(session.mouseMove(QPoint(dialogFrame.right() - 11, dialogFrame.top() + 9)));
    QVERIFY(session.click(1));
    QVERIFY(WaitUntil([&] { return maker->state() == QProcess::NotRunning; }));
    QCOMPARE(store::ReadIni(folder.path(), "Location", "SLeft"), QStringLiteral("0"));
    QVERIFY(!store::ReadIni(folder.path(), "Location", "MLeft").isEmpty());

    // The viewer that ran all the while lists the new calendar in its favourites menu at once
    // (first, by name); chosen there, it shows it cut to the star with the month on it.
    // "お気に入り", then its list's first name.
    QVERIFY(viewer.chooseFromMenu(viewer.geometry().center(), 1, 0));
    QRect at;
    QVERIFY(WaitUntil([&] {
        at = session.windowGeometry(*calendarWindow);
        return at.size() == QSize(256, 256);
    }));
    QVERIFY(WaitUntil([&] {
        shot = session.screenshot();
        return Near(shot.pixelColor(at.topLeft() + QPoint(128, 200)), QColor(220, 30, 30));
    }));
    // Outside the star the screen behind the window shows (the white root window).
    QCOMPARE(shot.pixelColor(at.topLeft() + QPoint(20, 20)), QColor(Qt::white));
    // The calendar at CXX, CYY = 1200, 1200 twips (80, 80 pixels): text over the red picture in
    // the rows of the days, plain picture below them.
    int text = 0;
    for (int y = 80; y < 180; ++y)
        for (int x = 80; x < 200; ++x)
            text += !Near(shot.pixelColor(at.topLeft() + QPoint(x, y)), QColor(220, 30, 30), 40);
    QVERIFY2(text > 100, qPrintable(QString::number(text)));
    for (int x = 100; x < 160; x += 4)
        QVERIFY(Near(shot.pixelColor(at.topLeft() + QPoint(x, 205)), QColor(220, 30, 30), 40));

    // Dragged elsewhere, it remembers the place in the project.
    const QPoint grip = at.topLeft() + QPoint(128, 190);
    QVERIFY(viewer.dragWindow(grip, QPoint(300, 200)));
    QVERIFY(WaitUntil([&] { return store::ReadProjectValue(folder.path(), name, "Settings", "VXX") != "0"; }));
    const QRect moved = session.windowGeometry(*calendarWindow);
    QCOMPARE(store::ReadProjectValue(folder.path(), name, "Settings", "VXX").toInt(), moved.left() * 15);
}

void TestE2eMaker::photoNamedOnTheCommandLine()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(220, 30, 30));
    QDir().mkpath(folder.filePath("photos"));
    QVERIFY(photo.save(folder.filePath("photos/photo.jpg"), "JPEG", 95));

    // Named relative to the working folder, with a further argument that is ignored: opened as the
    // open command opens it, under its full path.
    QProcess *maker = session.launch(folder.programPath("KALMORAM"),
        { QStringLiteral("photos/photo.jpg"), QStringLiteral("other.jpg") }, folder.path());
    QVERIFY(maker);
    const auto windows = FindMakerWindows(session, maker->processId());
    QVERIFY2(windows, "the maker's two windows did not appear");
    const QString photoPath = folder.filePath("photos/photo.jpg");
    QVERIFY2(WaitUntil([&] { return WindowName(session, windows->main) == photoPath; }), "the photo was not opened");
    const QPoint viewport
        = windows->mainRect.topLeft() + QPoint(0, windows->mainRect.height() - e2e::kMakerViewportSize.height());
    QVERIFY2(WaitUntil([&] {
        return Near(session.screenshot().pixelColor(viewport + QPoint(100, 100)), QColor(220, 30, 30));
    }),
        "the photo is not shown");
    QCOMPARE(store::ReadIni(folder.path(), "Dir", "IN"), folder.filePath("photos") + QLatin1Char('/'));
}

void TestE2eMaker::showTheNewCalendarNow_data()
{
    QTest::addColumn<bool>("viewerRuns");
    QTest::newRow("no viewer runs") << false;
    QTest::newRow("a viewer runs") << true;
}

// "はい" after the registration: a viewer running on the folder switches to the new calendar; where
// none runs, one starts on it. Either way one calendar is on the desktop, the new one.
void TestE2eMaker::showTheNewCalendarNow()
{
    QFETCH(bool, viewerRuns);
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    if (!QFile::exists(folder.programPath("KALMORAV")))
        QSKIP("the viewer is not built");
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(QColor(220, 30, 30));
    QDir().mkpath(folder.filePath("photos"));
    QVERIFY(photo.save(folder.filePath("photos/photo.jpg"), "JPEG", 95));

    std::optional<quint64> running;
    ViewerUnderTest viewer(session);
    QString error;
    if (viewerRuns) {
        QVERIFY2(viewer.start(folder, &error), qPrintable(error));
        running = viewer.window();
        QVERIFY(running);
    }

    MakerUnderTest makerUnderTest(session);
    QVERIFY(makerUnderTest.start(folder, { QStringLiteral("photos/photo.jpg") }));
    const auto windows = makerUnderTest.waitForWindows();
    QVERIFY2(windows, "the maker's two windows did not appear");
    QVERIFY2(WaitUntil([&] { return makerUnderTest.windowName(windows->main) == folder.filePath("photos/photo.jpg"); }),
        "the photo was not opened");
    // A rectangle marked on the photo enables the create button.
    const QPoint viewport = makerUnderTest.viewportOrigin(*windows);
    QVERIFY(WaitUntil(
        [&] { return Near(session.screenshot().pixelColor(viewport + QPoint(100, 100)), QColor(220, 30, 30)); }));
    QVERIFY(session.drag(viewport + QPoint(40, 20), viewport + QPoint(296, 276)));
    const QString name = QStringLiteral("now-calendar");
    QVERIFY2(makerUnderTest.registerAs(*windows, name, &error, MakerUnderTest::ShowNow::Yes), qPrintable(error));
    QVERIFY2(WaitUntil([&] { return store::ReadIni(folder.path(), "Settings", "LastName") == name; }),
        qPrintable(QStringLiteral("not shown; projects: %1, LastName: %2")
                       .arg(store::ListProjectNames(folder.path()).join(QLatin1Char('|')),
                           store::ReadIni(folder.path(), "Settings", "LastName"))));

    // One calendar on the desktop, the new one: the heart at the top-left of the screen, in red.
    std::vector<quint64> shown;
    QVERIFY2(WaitUntil([&] {
        shown = ViewerWindows(session);
        return shown.size() == 1
            && Near(session.screenshot().pixelColor(session.windowGeometry(shown[0]).topLeft() + QPoint(40, 60)),
                QColor(220, 30, 30));
    }),
        qPrintable(QStringLiteral("%1 viewer windows").arg(shown.size())));
    if (viewerRuns)
        QCOMPARE(shown[0], *running);
    QCOMPARE(session.windowGeometry(shown[0]).size(), QSize(256, 256));
    if (!viewerRuns) {
        // Started by the maker, not by this test: ended here.
        const qint64 pid = WindowPid(session, shown[0]);
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(WaitUntil([&] { return ViewerWindows(session).empty(); }));
    }
}

QTEST_GUILESS_MAIN(TestE2eMaker)
#include "tst_e2e_maker.moc"
