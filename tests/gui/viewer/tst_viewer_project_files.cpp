// The viewer and project files it cannot take as its own: a remembered name that leads out of the
// project folders, and a project whose file is gone while the viewer shows it.

#include "store/app_files.h"
#include "viewer/frm_menu.h"
#include "viewer_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kalmora;
using namespace kalmora::testsupport;

class TestViewerProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    // LastName "../outside" names app/outside.bmp and app/outside.cpj: neither is read; the viewer
    // reports a missing picture and shows the values of a missing project.
    void rememberedNameOutsideTheFolders()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("listed"), Project(0, 0, 0, 0, 0), Qt::blue);
        QImage picture(256, 256, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        QVERIFY(picture.save(QDir(folder.path()).filePath("outside.bmp"), "BMP"));
        QFile project(QDir(folder.path()).filePath("outside.cpj"));
        QVERIFY(project.open(QIODevice::WriteOnly));
        project.write("[Settings]\r\nPKA=4\r\nVXX=1500\r\n");
        project.close();
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("../outside"));

        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->dialogs.messages().size(), 1);
        QCOMPARE(viewer->form->project(), store::ProjectSettings {});
        QCOMPARE(viewer->form->pos(), QPoint(0, 0));
    }

    // A picture with no project file (deleted, or never made): storing the window position after a
    // press must not create a project file, which would then be listed as a favourite.
    void positionWriteCreatesNoProjectFile()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("listed"), Project(0, 0, 0, 0, 0), Qt::blue);
        QImage picture(256, 256, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        QVERIFY(picture.save(store::PictureFilePath(folder.path(), QStringLiteral("gone")), "BMP"));
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("gone"));
        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("gone"));

        QTest::mousePress(viewer->form.get(), Qt::MiddleButton, {}, QPoint(128, 128));
        QTest::mouseRelease(viewer->form.get(), Qt::MiddleButton, {}, QPoint(128, 128));
        QVERIFY(!QFile::exists(store::ProjectFilePath(folder.path(), QStringLiteral("gone"))));
        QCOMPARE(store::ListProjectNames(folder.path()), QStringList { "listed" });

        // The listed project's file does take the position.
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("listed"));
        auto listed = StartViewer(folder);
        listed->form->move(40, 30);
        QTest::mousePress(listed->form.get(), Qt::MiddleButton, {}, QPoint(128, 128));
        QTest::mouseRelease(listed->form.get(), Qt::MiddleButton, {}, QPoint(128, 128));
        QCOMPARE(folder.projectValue(QStringLiteral("listed"), QStringLiteral("VXX")), QStringLiteral("600"));
    }
};

QTEST_MAIN(TestViewerProjectFiles)
#include "tst_viewer_project_files.moc"
