// The maker's two windows under a real window manager (CTest runs it under each one the harness
// knows): stored placements from a larger monitor or damaged ones still give two usable windows on
// the screen; the settings dialog stays above its main window, is minimised and comes back with it;
// a photo named on the command line (as a file manager's "Open with" passes it) opens at start;
// while a slow photo decodes, or a named pipe is named there, the windows paint and answer and the
// close box ends the maker.

#include "pictures/jpeg_decoding.h"
#include "store/app_files.h"
#include "support/jpeg_corpus.h"
#include "temp_app_folder.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <sys/stat.h>

using namespace kalmora;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

const QSize kScreen(1280, 800);
// The settings dialog's client area, pixels at 96 DPI; it has a fixed size.
const QSize kDialogSize(288, 465);

struct MakerWindows {
    quint64 dialog = 0;
    quint64 main = 0;
};

QString WindowName(const XSession &session, quint64 window)
{
    QString name;
    session.xdotool({ "getwindowname", QString::number(window) }, &name);
    return name.trimmed();
}

// The dialog is the viewable window of the dialog's size, the main window the one captioned
// "かるもら～" or with a picture's path (or saying it is still reading one).
MakerWindows CurrentWindows(const XSession &session, qint64 pid)
{
    MakerWindows windows;
    for (quint64 w : session.searchWindows(pid)) {
        if (!session.isViewable(w))
            continue;
        const QString name = WindowName(session, w);
        if (session.windowGeometry(w).size() == kDialogSize)
            windows.dialog = w;
        else if (name == QStringLiteral("かるもら～") || name.startsWith(QLatin1Char('/'))
            || name.startsWith(QStringLiteral("読み込み中")))
            windows.main = w;
    }
    return windows;
}

std::optional<MakerWindows> WaitForWindows(const XSession &session, qint64 pid)
{
    MakerWindows found;
    if (!WaitUntil(
            [&] {
                found = CurrentWindows(session, pid);
                return found.dialog && found.main;
            },
            15000))
        return std::nullopt;
    return found;
}

// Whether the dialog shows on top where it and the main window overlap: the middle of the preview,
// inside the heart, is white in the dialog and not in the main window (the viewport is grey, an
// image has other colours). Read from the screen, since not every window manager publishes its
// stacking order bottom first.
bool DialogOnTop(const XSession &session, quint64 dialog)
{
    const QPoint previewMiddle = session.windowGeometry(dialog).topLeft() + QPoint(8 + 128, 18 + 200);
    return session.screenshot().pixelColor(previewMiddle) == QColor(Qt::white);
}

void WriteLocation(const TempAppFolder &folder, const QStringList &keysAndValues)
{
    for (qsizetype i = 0; i + 1 < keysAndValues.size(); i += 2)
        store::WriteIni(folder.path(), "Location", keysAndValues[i], keysAndValues[i + 1]);
}

} // namespace

class TestE2eMakerWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void damagedPlacementGivesUsableWindows_data();
    void damagedPlacementGivesUsableWindows();
    void dialogStaysWithItsMainWindow();
    void photoNamedOnTheCommandLineOpens();
    void closeBoxWhileSlowPhotoDecodes();
    void namedPipeOnTheCommandLine();

private:
    bool startSession(XSession &session, TempAppFolder &folder);
};

void TestE2eMakerWindows::init()
{
    if (!e2e::MissingXTools().isEmpty())
        QSKIP(qPrintable("missing X tools: " + e2e::MissingXTools().join(", ")));
}

bool TestE2eMakerWindows::startSession(XSession &session, TempAppFolder &folder)
{
    QString error;
    if (!folder.populate(&error) || !session.start(&error, kScreen)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return QFile::exists(folder.programPath("KALMORAM"));
}

void TestE2eMakerWindows::damagedPlacementGivesUsableWindows_data()
{
    QTest::addColumn<QStringList>("stored");
    const QString max = QStringLiteral("2147483647");
    const QString min = QStringLiteral("-2147483648");
    // Twips: 28800 x 16200 is a 1920 x 1080 window of a larger monitor; the screen is 1280 x 800.
    QTest::newRow("size from a larger monitor")
        << QStringList { "MLeft", "4380", "MTop", "0", "MWidth", "28800", "MHeight", "16200" };
    QTest::newRow("int max everywhere") << QStringList { "MLeft", max, "MTop", max, "MWidth", max, "MHeight", max,
        "SLeft", max, "STop", max };
    QTest::newRow("15 x 15") << QStringList { "MLeft", "4500", "MTop", "300", "MWidth", "15", "MHeight", "15" };
    QTest::newRow("negative sizes") << QStringList { "MLeft", "4500", "MTop", "300", "MWidth", "-6000", "MHeight",
        "-4000", "SLeft", "-500", "STop", "-500" };
    QTest::newRow("int min everywhere") << QStringList { "MLeft", min, "MTop", min, "MWidth", min, "MHeight", min,
        "SLeft", min, "STop", min };
}

void TestE2eMakerWindows::damagedPlacementGivesUsableWindows()
{
    QFETCH(QStringList, stored);
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    WriteLocation(folder, stored);
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), {}, folder.path());
    QVERIFY(maker);
    const auto windows = WaitForWindows(session, maker->processId());
    QVERIFY2(windows, "the maker's two windows did not both appear");

    // Both whole windows, frames and title bars included, lie on the screen.
    const QRect screen(QPoint(0, 0), kScreen);
    QRect mainFrame;
    QVERIFY(WaitUntil([&] {
        mainFrame = session.windowGeometry(session.topLevelOf(windows->main));
        return screen.contains(mainFrame);
    }));
    const QRect dialogFrame = session.windowGeometry(session.topLevelOf(windows->dialog));
    QVERIFY2(screen.contains(dialogFrame),
        qPrintable(QStringLiteral("dialog frame %1,%2 %3x%4")
                       .arg(dialogFrame.x())
                       .arg(dialogFrame.y())
                       .arg(dialogFrame.width())
                       .arg(dialogFrame.height())));
    const QRect main = session.windowGeometry(windows->main);
    // At least the smallest window (240 x 180 pixels with its frame; frames differ by manager).
    QVERIFY2(main.width() >= 200 && main.height() >= 120,
        qPrintable(QStringLiteral("%1x%2").arg(main.width()).arg(main.height())));
    QVERIFY(WaitUntil([&] { return DialogOnTop(session, windows->dialog); }, 5000));

    // The menu bar answers: "ﾌｧｲﾙ" opens its menu.
    QVERIFY(session.mouseMove(main.topLeft() + QPoint(14, 10)));
    QVERIFY(session.click(1));
    QVERIFY2(session.waitForViewableWindow(maker->processId(), {}, 5000, XSession::WindowKind::Popup),
        "the file menu did not open");
    QVERIFY(session.key("Escape"));
}

void TestE2eMakerWindows::dialogStaysWithItsMainWindow()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    // The main window stored as large as the screen, over the place where the dialog opens.
    WriteLocation(folder, { "MLeft", "0", "MTop", "0", "MWidth", "19200", "MHeight", "12000" });
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), {}, folder.path());
    QVERIFY(maker);
    const auto windows = WaitForWindows(session, maker->processId());
    QVERIFY2(windows, "the maker's two windows did not both appear");
    const quint64 main = windows->main;
    const quint64 dialog = windows->dialog;
    const auto both
        = [&] { return session.isViewable(main) && session.isViewable(dialog) && DialogOnTop(session, dialog); };
    QVERIFY2(WaitUntil(both, 5000), "the dialog starts behind its main window");

    // The main window activated and raised: the dialog stays above it.
    QVERIFY(session.xdotool({ "windowactivate", QString::number(main) }));
    QVERIFY(session.xdotool({ "windowraise", QString::number(main) }));
    QThread::msleep(300);
    QVERIFY2(WaitUntil(both, 5000), "the main window covers the dialog");

    // Minimised and restored: the dialog goes and comes back with it.
    QVERIFY(session.xdotool({ "windowminimize", QString::number(main) }));
    QVERIFY(WaitUntil([&] { return !session.isViewable(main) && !session.isViewable(dialog); }, 5000));
    QVERIFY(session.xdotool({ "windowactivate", QString::number(main) }));
    QVERIFY2(WaitUntil(both, 5000), "the dialog did not come back with its main window");

    // The dialog minimised on its own (from the window manager's menu or keys): the main window
    // goes with it, and bringing the main window back brings both back.
    // (Some managers do not minimise a dialog that belongs to a window; then nothing goes.)
    QVERIFY(session.xdotool({ "windowminimize", QString::number(dialog) }));
    WaitUntil([&] { return !session.isViewable(dialog) && !session.isViewable(main); }, 2000);
    QVERIFY(session.isViewable(dialog) == session.isViewable(main));
    QVERIFY(session.xdotool({ "windowactivate", QString::number(main) }));
    QVERIFY2(WaitUntil(both, 5000), "the minimised dialog did not come back");
}

void TestE2eMakerWindows::photoNamedOnTheCommandLineOpens()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(0, 128, 255));
    QPainter(&photo).fillRect(0, 0, 320, 240, QColor(220, 30, 30));
    QDir().mkpath(folder.filePath("photos"));
    QVERIFY(photo.save(folder.filePath("photos/photo.jpg"), "JPEG", 95));

    // A relative name, as a shell passes it, from the photo's folder.
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), { "photo.jpg" }, folder.filePath("photos"));
    QVERIFY(maker);
    const QString path = QDir(folder.filePath("photos")).absoluteFilePath("photo.jpg");
    std::optional<MakerWindows> windows;
    QVERIFY2(WaitUntil([&] {
        windows = CurrentWindows(session, maker->processId());
        return windows->main && WindowName(session, windows->main) == path;
    }),
        "the photo was not opened");
    // The photo shows: red at the viewport's top-left, below the menu bar.
    const QRect main = session.windowGeometry(windows->main);
    QVERIFY(WaitUntil([&] {
        const QColor c = session.screenshot().pixelColor(main.topLeft() + QPoint(60, 80));
        return std::abs(c.red() - 220) < 30 && c.green() < 60 && c.blue() < 60;
    }));
    QCOMPARE(store::ReadIni(folder.path(), "Dir", "IN"), folder.filePath("photos") + QLatin1Char('/'));
    session.endPrograms();

    // A damaged file named there: the usual message, and the maker stays without an image.
    QFile cut(folder.filePath("photos/cut.jpg"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QFile whole(folder.filePath("photos/photo.jpg"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    cut.write(whole.readAll().chopped(4000));
    cut.close();
    QProcess *second
        = session.launch(folder.programPath("KALMORAM"), { folder.filePath("photos/cut.jpg") }, folder.path());
    QVERIFY(second);
    QVERIFY2(WaitUntil([&] {
        for (quint64 w : session.searchWindows(second->processId())) {
            if (session.isViewable(w) && WindowName(session, w) == QStringLiteral("KALMORAM"))
                return true;
        }
        return false;
    }),
        "no message about the damaged photo");
    const MakerWindows after = CurrentWindows(session, second->processId());
    QVERIFY(after.main);
    QCOMPARE(WindowName(session, after.main), QStringLiteral("かるもら～"));
    session.endPrograms();

    // A toolkit option before the photo: the toolkit takes it, and the photo still opens.
    QProcess *third = session.launch(
        folder.programPath("KALMORAM"), { "-style", "Fusion", "photo.jpg" }, folder.filePath("photos"));
    QVERIFY(third);
    QVERIFY2(WaitUntil([&] {
        const MakerWindows w = CurrentWindows(session, third->processId());
        return w.main && WindowName(session, w.main) == path;
    }),
        "the photo after a toolkit option was not opened");
}

// A photo whose decoding takes seconds (a progressive file with as many scans as allowed): the
// windows come up painted at once, the caption says the photo is being read, and the main window's
// close box (the window manager's close request) ends the maker without waiting for the decoding.
void TestE2eMakerWindows::closeBoxWhileSlowPhotoDecodes()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    const QString slow = folder.filePath("slow.jpg");
    QVERIFY(testing::WriteFile(slow, testing::JpegRepeatedScans(QSize(3000, 2000), platform::kMaxJpegScans)));

    QProcess *maker = session.launch(folder.programPath("KALMORAM"), { slow }, folder.path());
    QVERIFY(maker);
    std::optional<MakerWindows> windows;
    QVERIFY2(WaitUntil([&] {
        windows = CurrentWindows(session, maker->processId());
        return windows->main && windows->dialog && WindowName(session, windows->main).startsWith("読み込み中");
    }),
        "the windows did not come up saying the photo is being read");
    // Painted: the dialog's preview is white inside the heart.
    QVERIFY2(WaitUntil([&] { return DialogOnTop(session, windows->dialog); }), "the settings dialog is not painted");
    QVERIFY(maker->state() == QProcess::Running);
    QVERIFY(session.runTool("wmctrl", { "-i", "-c", QStringLiteral("0x%1").arg(windows->main, 0, 16) }));
    QVERIFY2(WaitUntil([&] { return maker->state() == QProcess::NotRunning; }), "the maker did not end");
    QCOMPARE(maker->exitStatus(), QProcess::NormalExit);
    QCOMPARE(maker->exitCode(), 0);
}

// A named pipe given as the photo: refused with the message at once, never opened for reading
// (which would wait for a writer); the maker goes on without a photo and closes normally.
void TestE2eMakerWindows::namedPipeOnTheCommandLine()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    const QString pipe = folder.filePath("pipe.jpg");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), { pipe }, folder.path());
    QVERIFY(maker);
    QVERIFY2(session.waitForViewableWindow(maker->processId(), QStringLiteral("KALMORAM")), "no message");
    const std::optional<MakerWindows> windows = WaitForWindows(session, maker->processId());
    QVERIFY(windows);
    QCOMPARE(WindowName(session, windows->main), QStringLiteral("かるもら～"));
    QCOMPARE(maker->state(), QProcess::Running);
    session.endPrograms(); // (the process object goes with it)
}

QTEST_GUILESS_MAIN(TestE2eMakerWindows)
#include "tst_e2e_maker_windows.moc"
