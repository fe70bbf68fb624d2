// Takes the screenshots that show what a change did to the look of the two programs, for
// tools/compare_screens.sh: the viewer's window on the default project and with its menu open, the
// maker as it starts and with a photo open. The programs come from the application folder named by
// KALMORA_E2E_PROGRAMS (another revision's build) or from this build's; the clock of the programs
// is fixed, so two runs differ only where the programs draw differently.
//
// Usage: take_screens <folder for the PNG files>

#include "maker_under_test.h"
#include "temp_app_folder.h"
#include "viewer_under_test.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <cstdio>

using namespace kalmora::e2e;

namespace
{

int Fail(const QString &what)
{
    std::fprintf(stderr, "take_screens: %s\n", qPrintable(what));
    return 1;
}

// The screen once it has stopped changing: three shots in a row alike, 100 ms apart (the maker
// refines its picture on a worker after the first paint). A null image when it never settles.
QImage SettledScreen(const XSession &session, int timeoutMs = 15000)
{
    QImage last;
    int alike = 0;
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        const QImage shot = session.screenshot();
        alike = (!shot.isNull() && shot == last) ? alike + 1 : 0;
        if (alike == 2)
            return shot;
        last = shot;
        QThread::msleep(100);
    }
    return {};
}

// A photo with gradients, edges and flat areas, so that any change of scaling or cutting shows.
QImage TestPhoto()
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 1600, 1200);
    sky.setColorAt(0, QColor(30, 90, 200));
    sky.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(i * 30, 200, 230));
        painter.drawEllipse(QPoint(130 * i + 60, 600 + (i % 3) * 150), 90, 60);
    }
    return photo;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return Fail(QStringLiteral("usage: take_screens <folder for the PNG files>"));
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return Fail(QStringLiteral("cannot make ") + out.path());
    if (FakeTimeLibrary().isEmpty())
        return Fail(QStringLiteral("libfaketime is not installed"));

    XSession session;
    QString error;
    TempAppFolder folder;
    if (!StartSession(session, folder, &error))
        return Fail(error);
    // Every program started from here on sees the same moment (the programs inherit this).
    qputenv("LD_PRELOAD", FakeTimeLibrary().toLocal8Bit());
    qputenv("FAKETIME", "@2026-12-13 10:00:00");
    qputenv("FAKETIME_DONT_FAKE_MONOTONIC", "1");

    auto save = [&](const QImage &shot, const QString &name) {
        return !shot.isNull() && shot.save(out.filePath(name), "PNG");
    };

    ViewerUnderTest viewer(session);
    if (!viewer.start(folder, &error))
        return Fail(error);
    const QImage viewerScreen = SettledScreen(session);
    if (!save(viewerScreen.copy(viewer.geometry()), QStringLiteral("viewer.png")))
        return Fail(QStringLiteral("no screenshot of the viewer"));
    const QPoint inside = viewer.geometry().center();
    if (!session.mouseMove(inside) || !session.click(3)
        || !session.waitForViewableWindow(viewer.process()->processId(), {}, 10000, XSession::WindowKind::Popup))
        return Fail(QStringLiteral("the viewer's menu did not open"));
    if (!save(SettledScreen(session), QStringLiteral("viewer_menu.png")))
        return Fail(QStringLiteral("no screenshot of the viewer's menu"));
    session.key(QStringLiteral("Escape"));
    session.endPrograms();

    // The photo's path is in the maker's title: the same folder in every run.
    const QString photoDir = QDir::temp().filePath(QStringLiteral("kalmora-take-screens"));
    const QString photoPath = photoDir + QStringLiteral("/photo.jpg");
    if (!QDir().mkpath(photoDir) || !TestPhoto().save(photoPath, "JPEG", 92))
        return Fail(QStringLiteral("cannot write the photo"));
    MakerUnderTest maker(session);
    if (!maker.start(folder))
        return Fail(QStringLiteral("the maker did not start"));
    const auto windows = maker.waitForWindows();
    if (!windows)
        return Fail(QStringLiteral("the maker's windows did not appear"));
    if (!save(SettledScreen(session), QStringLiteral("maker_start.png")))
        return Fail(QStringLiteral("no screenshot of the maker"));
    if (!maker.openPhoto(*windows, photoPath, &error))
        return Fail(error);
    if (!save(SettledScreen(session), QStringLiteral("maker_photo.png")))
        return Fail(QStringLiteral("no screenshot of the maker with the photo"));
    session.endPrograms();
    std::printf("%s\n", qPrintable(out.path()));
    return 0;
}
