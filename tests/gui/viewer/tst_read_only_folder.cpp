// Both programs in an application folder that cannot be written (a read-only file system): the
// viewer starts and runs on what is there; the maker's project creation says that it failed.

#include "image_canvas.h"
#include "maker_fixture.h"
#include "maker_texts.h"
#include "pictures/image_files.h"
#include "store/app_files.h"
#include "support/tmpfs_mount.h"
#include "viewer/frm_menu.h"
#include "viewer_fixture.h"

#include <QAction>
#include <QTest>

using namespace kalmora;
using namespace kalmora::testsupport;

// Each test lays a 4 MB tmpfs over the application folder and writes what it needs while the mount
// is writable. It then remounts it read-only before starting a program, and makes it writable
// again only after that program has been destroyed.
class TestReadOnlyFolder : public QObject
{
    Q_OBJECT

private slots:
    // Image reading is configured once, before either program reads a picture.
    void initTestCase() { platform::ConfigureImageReading(); }

    void viewerRuns()
    {
        ViewerFolder folder;
        TmpfsMount mount(folder.path(), "size=4m,mode=0755");
        if (!mount.mounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1)").arg(mount.error())));
        // A fresh tmpfs starts empty, so cprj and pict are made on it before addProject writes the
        // files.
        QDir(folder.path()).mkpath(QStringLiteral("cprj"));
        QDir(folder.path()).mkpath(QStringLiteral("pict"));
        folder.addProject(QStringLiteral("a"), Project(2, 300, 300, 120, 90), QColor(Qt::darkRed));
        folder.addProject(QStringLiteral("b"), Project(4, 300, 300, 0, 0), QColor(Qt::darkCyan));
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("a"));
        folder.writeIni(QStringLiteral("FIX"), QStringLiteral("FALSE"));
        // From here on every write into the folder fails, while everything written above can still
        // be read.
        QVERIFY(mount.setReadOnly(true));

        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->dialogs.messages(), QStringList());
        QVERIFY(viewer->form->isVisible());
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("a"));
        // Project a stores 120 and 90 for the window's place, at fifteen units per pixel: 120 / 15
        // = 8 and 90 / 15 = 6.
        QCOMPARE(viewer->form->pos(), QPoint(8, 6));
        QCOMPARE(viewer->form->picture().toImage().pixelColor(5, 5), QColor(Qt::darkRed));

        // Index 1 is b because the names are sorted; the switch shows b's picture although
        // LastName cannot be stored.
        viewer->form->menu()->mName(1)->trigger();
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("b"));
        QCOMPARE(viewer->form->picture().toImage().pixelColor(5, 5), QColor(Qt::darkCyan));
        viewer->form->menu()->mFIX()->trigger();
        QVERIFY(viewer->form->menu()->mFIX()->isChecked());
        // Nothing could be written; the viewer goes on all the same.
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("a"));
        QCOMPARE(folder.ini(QStringLiteral("FIX")), QStringLiteral("FALSE"));
        // Another month still draws and takes its check mark with the folder read-only.
        viewer->form->menu()->mMM(0)->trigger();
        QVERIFY(viewer->form->menu()->mMM(0)->isChecked());
        QCOMPARE(viewer->dialogs.messages(), QStringList());
        viewer.reset();
        QVERIFY(mount.setReadOnly(false));
    }

    void makerReportsFailedCreation()
    {
        MakerFixture maker;
        TmpfsMount mount(maker.app.path(), "size=4m,mode=0755");
        if (!mount.mounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1)").arg(mount.error())));
        // The photo is written before the mount turns read-only.
        const QString photo = maker.writeImage("photo.png", QuadrantImage(QSize(640, 480), 320, 240));
        QVERIFY(mount.setReadOnly(true));

        maker.start();
        maker.loadImage(photo);
        QCOMPARE(maker.dialogs.messages(), QStringList());
        // The name is queued so that the prompt shown during CreateCalendarProject is answered
        // with it.
        maker.dialogs.queueInput(QStringLiteral("読めるだけ"));
        maker.window->CreateCalendarProject();
        const QStringList messages = maker.dialogs.messages();
        QCOMPARE(messages.size(), 1);
        // There must be exactly one message, and it must not be the success text: the failure is
        // reported.
        QVERIFY2(messages[0] != maker::texts::kCreated, qPrintable(messages[0]));
        // The system's reason in Japanese, whatever language the C library speaks.
        QVERIFY2(messages[0].contains(QStringLiteral("読み取り専用のファイルシステム")), qPrintable(messages[0]));
        // The failed creation leaves no project file under that name behind.
        QVERIFY(!QFileInfo::exists(store::ProjectFilePath(maker.app.path(), QStringLiteral("読めるだけ"))));
        maker.window.reset();
        QVERIFY(mount.setReadOnly(false));
    }
};

QTEST_MAIN(TestReadOnlyFolder)
#include "tst_read_only_folder.moc"
