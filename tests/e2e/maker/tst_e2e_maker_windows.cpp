// The maker's two windows under a real window manager (CTest runs it under each one the harness
// knows): stored placements from a larger monitor or damaged ones still give two usable windows on
// the screen; the settings dialog stays above its main window, is minimised and comes back with it;
// a photo named on the command line (as a file manager's "Open with" passes it) opens at start;
// while a slow photo decodes, or a named pipe is named there, the windows paint and answer and the
// close box ends the maker.

#include "maker_under_test.h"
#include "pictures/jpeg_decoding.h"
#include "store/app_files.h"
#include "support/jpeg_corpus.h"
#include "temp_app_folder.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <sys/stat.h>

using namespace kalmora;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

const QSize kScreen(1280, 800);
constexpr QSize kDialogSize = e2e::kMakerDialogSize;

using e2e::MakerWindows;
using e2e::WindowName;

MakerWindows CurrentWindows(const XSession &session, qint64 pid)
{
    return e2e::CurrentMakerWindows(session, pid);
}

std::optional<MakerWindows> WaitForWindows(const XSession &session, qint64 pid)
{
    return e2e::WaitForMakerWindows(session, pid);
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

// The values of a window property as xprop prints them ("NAME(TYPE) = a, b, c"); empty when the
// window has no such property.
QStringList PropertyValues(const XSession &session, quint64 window, const QString &property)
{
    QString out;
    session.runTool("xprop", { "-id", QString::number(window), property }, &out);
    const qsizetype eq = out.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    QStringList values;
    for (const QString &part : out.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        values << part.trimmed();
    return values;
}

// The window's minimum and maximum size from WM_NORMAL_HINTS (empty sizes where not given).
std::pair<QSize, QSize> SizeLimits(const XSession &session, quint64 window)
{
    QString out;
    session.runTool("xprop", { "-id", QString::number(window), "WM_NORMAL_HINTS" }, &out);
    const auto limit = [&out](const char *which) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("%1 size: (\\d+) by (\\d+)").arg(QLatin1String(which))).match(out);
        return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    };
    return { limit("minimum"), limit("maximum") };
}

// The window the manager calls active (_NET_ACTIVE_WINDOW) and the one with the X input focus.
quint64 ActiveWindow(const XSession &session)
{
    QString out;
    return session.xdotool({ "getactivewindow" }, &out) ? out.trimmed().toULongLong() : 0;
}
quint64 FocusWindow(const XSession &session)
{
    QString out;
    return session.xdotool({ "getwindowfocus" }, &out) ? out.trimmed().toULongLong() : 0;
}

// A part of the screen once it has stopped changing (two screenshots in a row alike); a null image
// when it goes on changing.
QImage SettledArea(const XSession &session, const QRect &area)
{
    QImage last;
    QImage now;
    const bool settled = WaitUntil([&] {
        last = now;
        now = session.screenshot().copy(area);
        return !now.isNull() && now == last;
    });
    return settled ? now : QImage();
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
    void fixedSizeWindowsAreNotMaximised();
    void keysAfterClickingTheMainWindowReachIt();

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
    if (!e2e::StartSession(session, folder, &error, kScreen)) {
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
    // The activation has reached the window manager once the main window has the focus (a manager
    // that keeps the focus in the dialog is given two seconds); from then on the dialog must be on
    // top again.
    WaitUntil([&] { return session.topLevelOf(session.focusedWindow()) == session.topLevelOf(main); }, 2000);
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
    // The photo shows: red at the viewport's top-left, below the menu bar (wherever the window
    // manager has the window by then).
    QImage shot;
    QRect main;
    if (!WaitUntil([&] {
            main = session.windowGeometry(windows->main);
            shot = session.screenshot();
            const QColor c = shot.pixelColor(main.topLeft() + QPoint(60, 80));
            return std::abs(c.red() - 220) < 30 && c.green() < 60 && c.blue() < 60;
        })) {
        const QString shotPath
            = QDir::current().filePath(QStringLiteral("maker_photo_%1.png").arg(session.windowManager()));
        shot.save(shotPath);
        QFAIL(qPrintable(QStringLiteral("the photo does not show in the main window at %1,%2 %3x%4; see %5")
                             .arg(main.x())
                             .arg(main.y())
                             .arg(main.width())
                             .arg(main.height())
                             .arg(shotPath)));
    }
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

// The settings dialog and a message box have a fixed size and offer neither minimising nor
// maximising: their hints say so (Motif functions and decorations without either, the minimum size
// equal to the maximum), the manager, where it publishes what it allows, allows no maximising, and
// asked to maximise them it leaves them as they are, or (fluxbox, fvwm3) the windows put themselves
// back. (openbox draws the buttons of its title layout on every window all the same; on these
// windows its maximise button does nothing.)
void TestE2eMakerWindows::fixedSizeWindowsAreNotMaximised()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    const QString pipe = folder.filePath("pipe.jpg");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), { pipe }, folder.path());
    QVERIFY(maker);
    const std::optional<quint64> message = session.waitForViewableWindow(maker->processId(), "KALMORAM");
    QVERIFY2(message, "no message box");
    const std::optional<MakerWindows> windows = WaitForWindows(session, maker->processId());
    QVERIFY(windows);

    const std::pair<const char *, quint64> fixed[]
        = { { "settings dialog", windows->dialog }, { "message box", *message } };
    QList<QSize> sizes;
    for (const auto &[what, window] : fixed) {
        const QString where = QStringLiteral("%1 under %2: %3")
                                  .arg(QLatin1String(what), session.windowManager(),
                                      PropertyValues(session, window, "_MOTIF_WM_HINTS").join(' '));
        bool ok = true;
        QList<quint64> motif;
        for (const QString &value : PropertyValues(session, window, "_MOTIF_WM_HINTS"))
            motif << value.toULongLong(&ok, 0);
        QVERIFY2(ok && motif.size() == 5, qPrintable(where));
        QVERIFY2((motif[0] & 0x3) == 0x3, qPrintable(where)); // functions and decorations given
        // Not "all", no minimise (0x8) or maximise (0x10) function; no such buttons (0x20, 0x40).
        QVERIFY2((motif[1] & (0x1 | 0x8 | 0x10)) == 0, qPrintable(where));
        QVERIFY2((motif[2] & (0x1 | 0x20 | 0x40)) == 0, qPrintable(where));
        const QSize size = session.windowGeometry(window).size();
        const auto [minimum, maximum] = SizeLimits(session, window);
        QVERIFY2(minimum == size && maximum == size, qPrintable(where));
        const QStringList allowed = PropertyValues(session, window, "_NET_WM_ALLOWED_ACTIONS");
        // fvwm3 lists maximising among the actions of every window (and then only marks it).
        if (session.windowManager() != "fvwm3")
            QVERIFY2(
                !allowed.contains("_NET_WM_ACTION_MAXIMIZE_HORZ") && !allowed.contains("_NET_WM_ACTION_MAXIMIZE_VERT"),
                qPrintable(where + ": " + allowed.join(' ')));
        QVERIFY(session.runTool(
            "wmctrl", { "-i", "-r", QString::number(window), "-b", "add,maximized_vert,maximized_horz" }));
        sizes << size;
    }
    // The same request for the main window, which the manager carries out: once it is done, the
    // requests before it have been handled too.
    const QSize mainBefore = session.windowGeometry(windows->main).size();
    QVERIFY(session.runTool(
        "wmctrl", { "-i", "-r", QString::number(windows->main), "-b", "add,maximized_vert,maximized_horz" }));
    QVERIFY2(WaitUntil([&] {
        const QSize now = session.windowGeometry(windows->main).size();
        return now.width() > mainBefore.width() && now.height() > mainBefore.height();
    }),
        "the main window was not maximised");
    // Where a manager maximised them all the same, they are put back at once. (fvwm3 leaves them
    // at their size and only marks them maximised. The mark is asked away, but fvwm3 deletes the
    // state property to drop it, which the toolkit does not pass on, so a later mark goes unseen:
    // the mark is not checked there.)
    const bool checkMark = session.windowManager() != "fvwm3";
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const quint64 window = fixed[i].second;
        QSize size;
        QStringList state;
        QVERIFY2(WaitUntil([&] {
            size = session.windowGeometry(window).size();
            state = session.netWmState(window);
            return size == sizes[i]
                && (!checkMark
                    || (!state.contains("_NET_WM_STATE_MAXIMIZED_VERT")
                        && !state.contains("_NET_WM_STATE_MAXIMIZED_HORZ")));
        }),
            qPrintable(QStringLiteral("%1 left at %2x%3 (%4)")
                           .arg(QLatin1String(fixed[i].first))
                           .arg(size.width())
                           .arg(size.height())
                           .arg(state.join(' '))));
    }
}

// The main window clicked on its photo takes the keyboard, and keeps it: two presses of ↓ then
// scroll the photo (or move a rectangle the click left on it) and leave 型抜き in the settings
// dialog, which has the focus at the start, as it was.
void TestE2eMakerWindows::keysAfterClickingTheMainWindowReachIt()
{
    XSession session;
    TempAppFolder folder;
    QVERIFY(startSession(session, folder));
    // Larger than the window, and every row another colour: a scroll by one pixel shows.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        const QRgb colour = qRgb(y % 256, (y * 3) % 256, 255 - y % 256);
        std::fill_n(reinterpret_cast<QRgb *>(photo.scanLine(y)), photo.width(), colour);
    }
    const QString path = folder.filePath("rows.jpg");
    QVERIFY(photo.save(path, "JPEG", 95));
    QProcess *maker = session.launch(folder.programPath("KALMORAM"), { path }, folder.path());
    QVERIFY(maker);
    // Both windows (their wait says on failure what windows there were), then the photo's name in
    // the main window's title.
    const std::optional<MakerWindows> windows = WaitForWindows(session, maker->processId());
    QVERIFY2(windows, "the maker's windows did not come up");
    QString title;
    QVERIFY2(WaitUntil([&] { return (title = WindowName(session, windows->main)) == path; }, 15000),
        qPrintable(QStringLiteral("the photo was not opened (the main window's title: '%1')").arg(title)));
    const QRect main = session.windowGeometry(windows->main);
    QVERIFY(session.mouseMove(main.center()));
    QVERIFY(session.click(1));
    QVERIFY2(WaitUntil([&] { return ActiveWindow(session) == windows->main && FocusWindow(session) == windows->main; }),
        qPrintable(QStringLiteral("the main window did not take the focus (active %1, focus %2, main %3)")
                       .arg(ActiveWindow(session))
                       .arg(FocusWindow(session))
                       .arg(windows->main)));
    // 型抜き's box in the dialog (its place in the dialog's client area, pixels at 96 DPI), taken
    // once the dialog is inactive: the box of an active dialog has the focus frame around it.
    const QRect shape(session.windowGeometry(windows->dialog).topLeft() + QPoint(56, 313), QSize(82, 24));
    const QImage shapeBefore = SettledArea(session, shape);
    QVERIFY(!shapeBefore.isNull());
    // The photo's part of the main window, below the menu bar and inside the scroll bars.
    const QRect photoArea = QRect(main.topLeft() + QPoint(20, 40), main.size() - QSize(60, 80));
    const QImage before = SettledArea(session, photoArea);
    QVERIFY(!before.isNull());
    QVERIFY(session.key("Down"));
    QVERIFY(session.key("Down"));
    QVERIFY2(WaitUntil([&] { return session.screenshot().copy(photoArea) != before; }),
        "the keys did not reach the main window");
    QCOMPARE(SettledArea(session, shape), shapeBefore);
    QCOMPARE(ActiveWindow(session), windows->main);
}

QTEST_GUILESS_MAIN(TestE2eMakerWindows)
#include "tst_e2e_maker_windows.moc"
