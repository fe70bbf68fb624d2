// The viewer's start-up: which project, the window's shape and place, the calendar of today, the
// month items, the two options, and a project whose picture cannot be read.
#include "viewer_fixture.h"

#include "calendar/calendar_labels.h"
#include "core/colour.h"
#include "store/app_files.h"
#include "viewer/frm_menu.h"
#include "x11/window_stacking.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace kalmora;
using namespace kalmora::testsupport;

class TestViewerStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartShowsTheDefaultProject()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(1, 1200, 1500, 0, 0), Qt::darkGreen);
        folder.addProject(QStringLiteral("other"), Project(0, 0, 0, 0, 0), Qt::blue);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;

        QCOMPARE(form.CurrentProjectName(), QStringLiteral("空豆商店"));
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("空豆商店"));
        QVERIFY(viewer->dialogs.calls().isEmpty());
        QVERIFY(form.isVisible());
        // With both options off, the window starts at the bottom of the stacking order, and the
        // two checks together show it is not raised.
        QVERIFY(platform::IsWindowAtBottom(&form));
        QVERIFY(!platform::IsWindowTopmost(&form));
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.windowType(), Qt::Window);
        QVERIFY(form.testAttribute(Qt::WA_ShowWithoutActivating));

        const viewer::frmMenu &menu = *form.menu();
        QVERIFY(!menu.mFIX()->isChecked());
        QVERIFY(!menu.mTemae()->isChecked());
        // One favourites item per project file, ordered so that "other" comes before "空豆商店".
        QCOMPARE(menu.mNameCount(), 2);
        QVERIFY(!menu.mName(0)->isChecked()); // "other"
        QVERIFY(menu.mName(1)->isChecked()); // "空豆商店"

        // Picture unscaled at the top-left over the shape's window, cut to the shape.
        QCOMPARE(form.size(), QSize(256, 256));
        QVERIFY(!form.mask().isEmpty());
        // (0, 0) lies outside the shape while the centre lies inside, so the mask really cuts the
        // square window rather than covering it.
        QVERIFY(!form.mask().contains(QPoint(0, 0))); // a rounded corner
        QVERIFY(form.mask().contains(QPoint(128, 128)));
        // A point near the bottom edge still shows the project's colour, so the picture reaches
        // down to the window's lower part.
        QCOMPARE(form.grab().toImage().pixelColor(128, 250), QColor(Qt::darkGreen));
    }

    void theShippedDefaultProjectStarts()
    {
        // The build's own default project, as a first start finds it.
        ViewerFolder folder;
        const QString name = QStringLiteral("空豆商店");
        // KALMORA_BUILD_APP_DIR names the build's app folder; its cprj and pict subfolders hold
        // the shipped project and picture, copied here under the paths the store expects.
        const QDir build(QStringLiteral(KALMORA_BUILD_APP_DIR));
        QVERIFY(QFile::copy(
            build.filePath(QStringLiteral("cprj/空豆商店.cpj")), store::ProjectFilePath(folder.path(), name)));
        QVERIFY(QFile::copy(
            build.filePath(QStringLiteral("pict/空豆商店.bmp")), store::PictureFilePath(folder.path(), name)));
        auto viewer = StartViewer(folder);
        QVERIFY(viewer->dialogs.calls().isEmpty());
        QCOMPARE(viewer->form->picture().size(), QSize(256, 256));
        // Shape indices run from 0 to 9; a test below uses 12 as an unknown one.
        QVERIFY(viewer->form->project().PKA >= 0 && viewer->form->project().PKA <= 9);
        // The whole calendar lies inside the window's outline.
        const calendar::CalendarLabels &labels = *viewer->form->calendarLabels();
        // 42 labels make six weeks of seven days. Labels without text fall outside the month and
        // may lie outside the outline, so only numbered days are checked, and a failure names the
        // day.
        for (int i = 0; i < 42; ++i) {
            const QLabel *day = labels.dayLabel(i);
            if (!day->text().isEmpty())
                QVERIFY2(viewer->form->mask().contains(day->geometry()), qPrintable(day->text()));
        }
        QVERIFY(viewer->form->mask().contains(labels.titleLabel(0)->geometry()));
    }

    void lastNameChoosesTheProject()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("a"), Project(0, 0, 0, 0, 0), Qt::blue);
        folder.addProject(QStringLiteral("b"), Project(2, 0, 0, 0, 0), Qt::yellow);
        // LastName overrides the default choice and is left as written.
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("b"));
        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("b"));
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("b"));
        QVERIFY(!viewer->form->menu()->mName(0)->isChecked());
        QVERIFY(viewer->form->menu()->mName(1)->isChecked());
        // Yellow at the centre shows that b's picture was loaded, not a's blue one.
        QCOMPARE(viewer->form->grab().toImage().pixelColor(128, 128), QColor(Qt::yellow));
    }

    void projectOutsideTheFavourites()
    {
        // Shown, but no favourites item checked: the list holds only the project files.
        ViewerFolder folder;
        folder.addProject(QStringLiteral("listed"), Project(0, 0, 0, 0, 0), Qt::blue);
        QImage picture(256, 256, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        // Only a picture is saved for "unlisted"; with no project file it cannot appear among the
        // favourites.
        QVERIFY(picture.save(store::PictureFilePath(folder.path(), QStringLiteral("unlisted")), "BMP"));
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("unlisted"));
        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("unlisted"));
        QVERIFY(viewer->dialogs.calls().isEmpty());
        QVERIFY(!viewer->form->menu()->mName(0)->isChecked());
        // No project file: every value 0, the heart at the top-left corner.
        QCOMPARE(viewer->form->project(), store::ProjectSettings {});
        QCOMPARE(viewer->form->pos(), QPoint(0, 0));
    }

    void monthItemsOfToday()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        // Today is expected to fall in March 2004. The three month items are the month before,
        // this month and the month after, with the middle one checked.
        QCOMPARE(menu.mMM(0)->text(), QStringLiteral("2004/02"));
        QCOMPARE(menu.mMM(1)->text(), QStringLiteral("2004/03"));
        QCOMPARE(menu.mMM(2)->text(), QStringLiteral("2004/04"));
        QVERIFY(!menu.mMM(0)->isChecked() && menu.mMM(1)->isChecked() && !menu.mMM(2)->isChecked());

        const calendar::CalendarLabels &labels = *viewer->form->calendarLabels();
        QCOMPARE(labels.titleLabel(0)->text(), QStringLiteral("2004/03"));
        // Both today boxes are shown for a calendar standing on today's month.
        QVERIFY(labels.todayBox(0)->isVisible() && labels.todayBox(1)->isVisible());
        // The calendar stands at the project's CXX, CYY: the first day row at 1200 twips = 80 pixels.
        QCOMPARE(labels.dayLabel(0)->x(), 80);
        // The project's colours: Sunday 7 March in CNI, Saturday 6 March in CDO.
        QCOMPARE(labels.dayLabel(7)->text(), QStringLiteral("07"));
        // March 2004 begins on a Monday, so with Sunday in the first column, index n holds day n:
        // index 7 is Sunday 7 March and index 6 is Saturday 6 March.
        QCOMPARE(labels.dayLabel(7)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(labels.dayLabel(6)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }

    // Only exact upper-case TRUE turns an option on; lower case, FALSE and a missing key all leave
    // it off.
    void optionsFromTheSettingsFile_data()
    {
        QTest::addColumn<QString>("fix");
        QTest::addColumn<QString>("alwaysTop");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("topmost");
        QTest::newRow("both TRUE") << "TRUE"
                                   << "TRUE" << true << true;
        QTest::newRow("lower case means off") << "true"
                                              << "true" << false << false;
        QTest::newRow("FALSE") << "FALSE"
                               << "FALSE" << false << false;
        QTest::newRow("absent") << QString() << QString() << false << false;
        QTest::newRow("only in front") << "FALSE"
                                       << "TRUE" << false << true;
    }
    void optionsFromTheSettingsFile()
    {
        QFETCH(QString, fix);
        QFETCH(QString, alwaysTop);
        QFETCH(bool, fixed);
        QFETCH(bool, topmost);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 0, 0), Qt::darkGreen);
        // A null QString stands for a key not written at all, which differs from writing an empty
        // value.
        if (!fix.isNull())
            folder.writeIni(QStringLiteral("FIX"), fix);
        if (!alwaysTop.isNull())
            folder.writeIni(QStringLiteral("AlwaysTop"), alwaysTop);
        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->form->menu()->mFIX()->isChecked(), fixed);
        QCOMPARE(viewer->form->menu()->mTemae()->isChecked(), topmost);
        QCOMPARE(platform::IsWindowTopmost(viewer->form.get()), topmost);
        // Topmost and bottom are exclusive: the window holds exactly one of the two places.
        QCOMPARE(platform::IsWindowAtBottom(viewer->form.get()), !topmost);
        QVERIFY(viewer->form->isVisible());
        QVERIFY(!viewer->form->mask().isEmpty());
    }

    // VXX and VYY are in twips, 15 per pixel, so 1500 and 3000 become (100, 200). Each axis is
    // checked on its own: a coordinate that is negative or would push the 256-pixel window past
    // the screen edge becomes 0 while the other keeps its value.
    void placeKeptOnTheScreen_data()
    {
        QTest::addColumn<int>("vxx");
        QTest::addColumn<int>("vyy");
        QTest::addColumn<QPoint>("expected");
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QTest::newRow("stored place") << 1500 << 3000 << QPoint(100, 200);
        QTest::newRow("negative left") << -300 << 3000 << QPoint(0, 200);
        // (width - 256) * 15 puts the right edge exactly on the screen's edge, which is kept. One
        // more pixel, in the next row, resets x to 0.
        QTest::newRow("right edge flush") << (screen.width() - 256) * 15 << 0 << QPoint(screen.width() - 256, 0);
        QTest::newRow("past the right edge") << (screen.width() - 255) * 15 << 0 << QPoint(0, 0);
        QTest::newRow("past the bottom edge") << 1500 << (screen.height() - 255) * 15 << QPoint(100, 0);
        // 70000 exceeds 65535, and the test expects x reset to 0 while y keeps 200.
        QTest::newRow("beyond 16 bits") << 70000 << 3000 << QPoint(0, 200);
    }
    void placeKeptOnTheScreen()
    {
        QFETCH(int, vxx);
        QFETCH(int, vyy);
        QFETCH(QPoint, expected);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, vxx, vyy), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->form->pos(), expected);
        // Placing writes nothing back.
        QCOMPARE(folder.projectValue(QStringLiteral("空豆商店"), QStringLiteral("VXX")), QString::number(vxx));
    }

    void unknownShapeIndexShowsAHeart()
    {
        ViewerFolder folder;
        // PKA 12 lies past the known shape indices, yet the window still gets a 256 x 256 size and
        // a non-empty mask.
        folder.addProject(QStringLiteral("空豆商店"), Project(12, 0, 0, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        QVERIFY(viewer->form->isVisible());
        QCOMPARE(viewer->form->size(), QSize(256, 256));
        QVERIFY(!viewer->form->mask().isEmpty());
    }

    void unreadablePictureAtStartUp()
    {
        // The message names the file; the window goes on black, and the favourites still work.
        ViewerFolder folder;
        // "gone" is added with an invalid QColor, and the test expects its picture to fail to
        // load.
        folder.addProject(QStringLiteral("gone"), Project(2, 0, 0, 1500, 1500), QColor());
        folder.addProject(QStringLiteral("kept"), Project(0, 0, 0, 0, 0), Qt::blue);
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("gone"));
        auto viewer = StartViewer(folder);

        QCOMPARE(viewer->dialogs.messages().size(), 1);
        // The message must contain the picture's path with native separators, and the failure
        // output shows the message itself.
        QVERIFY2(viewer->dialogs.messages().first().contains(
                     QDir::toNativeSeparators(store::PictureFilePath(folder.path(), QStringLiteral("gone")))),
            qPrintable(viewer->dialogs.messages().first()));
        QVERIFY(viewer->form->isVisible());
        QVERIFY(viewer->form->picture().isNull());
        QCOMPARE(viewer->form->grab().toImage().pixelColor(128, 128), QColor(Qt::black));
        // VXX and VYY of 1500 each give 1500 / 15 = 100 pixels, even though no picture was loaded.
        QCOMPARE(viewer->form->pos(), QPoint(100, 100)); // the project's values still apply

        // Item 1 is "kept", since "gone" comes first in the favourites order.
        viewer->form->menu()->mName(1)->trigger();
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("kept"));
        QCOMPARE(viewer->form->grab().toImage().pixelColor(128, 128), QColor(Qt::blue));
        // Switching through the menu stores the new choice as LastName.
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestViewerStartup)
#include "tst_viewer_startup.moc"
