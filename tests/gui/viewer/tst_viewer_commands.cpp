// The viewer's popup menu commands, its mouse presses and the date changing while it runs.
#include "viewer_fixture.h"

#include "calendar/calendar_labels.h"
#include "core/colour.h"
#include "pictures/image_files.h"
#include "store/app_files.h"
#include "ui/frm_version.h"
#include "viewer/day_change_notifier.h"
#include "viewer/frm_menu.h"
#include "x11/window_stacking.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kalmora;
using namespace kalmora::testsupport;

namespace
{

// The colour a label's text is drawn in, read from its palette; the tests compare it with the
// project's colours.
QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each test builds its own folder and starts a viewer on it. Today falls in March 2004 for these
// viewers: mMM(1) shows 2004/03 with the today boxes, and mMM(0) and mMM(2) show the months on
// either side. A clock set to 31 March 23:59 still counts as the same day.
class TestViewerCommands : public QObject
{
    Q_OBJECT
private slots:
    void menuItemsInOrder()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        QStringList items;
        // Each top-level item is recorded as objectName=text, with separators as a dash, so order,
        // names and captions are checked together.
        for (const QAction *action : menu.mpop()->actions())
            items << action->objectName() + QLatin1Char('=') + (action->isSeparator() ? "-" : action->text());
        QCOMPARE(items,
            QStringList(
                { "mOkiniiri=お気に入り", "mmonth=表示月", "mMonthPhotos=月ごとの写真", "sepq=-", "mFIX=位置固定",
                    "mTemae=常に手前に表示", "sep0000=-", "mver=バージョン情報", "sep001=-", "mend=終了" }));
        QCOMPARE(menu.mmonth()->actions().size(), 5); // the three months, a separator, "今月に戻る"
        // One photo item for each month of the year.
        QCOMPARE(menu.mMonthPhotos()->actions().size(), 12);
        // Month items are named mMM_ followed by their index.
        QCOMPARE(menu.mMM(2)->objectName(), QStringLiteral("mMM_2"));
    }

    void favouritesSortedAndOnlyProjects()
    {
        ViewerFolder folder;
        // The names are added out of order, with an ampersand in one of them, to check sorting and
        // escaping.
        for (const char *name : { "c", "a", "b&w" })
            folder.addProject(QString::fromUtf8(name), Project(0, 0, 0, 0, 0), Qt::blue);
        // A text file lying in cprj must not become a favourite.
        QFile memo(QDir(folder.path()).filePath(QStringLiteral("cprj/memo.txt")));
        QVERIFY(memo.open(QIODevice::WriteOnly));
        memo.close();
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("b&w"));
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        QStringList names;
        for (int i = 0; i < menu.mNameCount(); ++i)
            names << menu.ProjectName(i);
        QCOMPARE(names, QStringList({ "a", "b&w", "c" })); // memo.txt is no project the viewer can open
        QCOMPARE(menu.mName(1)->text(), QStringLiteral("b&&w")); // shown as "b&w", not as an accelerator
        // Checked because LastName names b&w.
        QVERIFY(menu.mName(1)->isChecked());
        // Three names are few enough to stay a flat list, one action each.
        QCOMPARE(menu.mOkiniiri()->actions().size(), 3);
    }

    void emptyProjectFolderGivesOneDisabledItem()
    {
        // The folder holds only a picture for 空豆商店 and no project file. With no LastName written,
        // the viewer still shows that name, and the favourites hold the one placeholder item.
        ViewerFolder folder;
        QImage picture(256, 256, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(store::PictureFilePath(folder.path(), QStringLiteral("空豆商店")), "BMP"));
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        QCOMPARE(menu.mNameCount(), 1);
        QCOMPARE(menu.mName(0)->text(), QStringLiteral("(なし)"));
        QVERIFY(!menu.mName(0)->isEnabled());
        QVERIFY(!menu.mName(0)->isChecked());
        menu.mName(0)->trigger(); // disabled: nothing happens
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("空豆商店"));
    }

    void choosingAnotherMonth()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        const calendar::CalendarLabels &labels = *viewer->form->calendarLabels();

        // Item 2 is the month after today's, April 2004; today is not in it, so neither today box
        // shows.
        menu.mMM(2)->trigger();
        QCOMPARE(labels.titleLabel(0)->text(), QStringLiteral("2004/04"));
        // The two today boxes are shown and hidden together.
        QVERIFY(!labels.todayBox(0)->isVisible() && !labels.todayBox(1)->isVisible());
        QVERIFY(!menu.mMM(0)->isChecked() && !menu.mMM(1)->isChecked() && menu.mMM(2)->isChecked());

        menu.mMM(2)->trigger(); // the checked item again keeps its check mark
        QVERIFY(menu.mMM(2)->isChecked());

        // Back to the current month: both boxes return around today's number and the check mark
        // moves to item 1.
        menu.mMM(1)->trigger();
        QCOMPARE(labels.titleLabel(0)->text(), QStringLiteral("2004/03"));
        QVERIFY(labels.todayBox(0)->isVisible() && labels.todayBox(1)->isVisible());
        QVERIFY(!menu.mMM(2)->isChecked() && menu.mMM(1)->isChecked());
    }

    void projectSwitch()
    {
        ViewerFolder folder;
        // Project takes the shape, the calendar's place (CXX, CYY) and the window's place (VXX,
        // VYY), all in stored units of 15 per pixel: red's window at 1500, 1500 lands at 100, 100.
        store::ProjectSettings red = Project(0, 1200, 1500, 1500, 1500);
        store::ProjectSettings green = Project(5, 2400, 1800, 3000, 4500);
        // Green overrides CNI; the check below finds it as the text colour of day cell 7.
        green.CNI = std::int32_t(platform::Bgr(0, 160, 0));
        folder.addProject(QStringLiteral("red"), red, Qt::darkRed);
        // Green's picture is 198×198, so the window shrinks to that size.
        folder.addProject(QStringLiteral("green"), green, Qt::darkGreen, QSize(198, 198));
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("red"));
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        const calendar::CalendarLabels &labels = *form.calendarLabels();
        // Red's outline, the place of cell 7 and the today box are kept to compare after the
        // switch.
        const QRegion redMask = form.mask();
        const QPoint sundayBefore = labels.dayLabel(7)->pos();
        const QRect boxBefore = labels.todayBox(1)->geometry();

        form.menu()->mName(0)->trigger(); // "green"
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("green"));
        QVERIFY(form.isVisible());
        QCOMPARE(form.size(), QSize(198, 198)); // the small heart
        // Shape 5 cuts a different outline than red's shape 0.
        QVERIFY(form.mask() != redMask);
        // 3000 / 15 = 200 and 4500 / 15 = 300.
        QCOMPARE(form.pos(), QPoint(200, 300));
        QCOMPARE(form.grab().toImage().pixelColor(100, 100), QColor(Qt::darkGreen));
        QVERIFY(form.menu()->mName(0)->isChecked() && !form.menu()->mName(1)->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("green"));

        // The month shown is drawn anew at the new place, in the new project's colours, with the
        // today boxes around today's number; the month check marks stay.
        QCOMPARE(labels.dayLabel(7)->pos(), sundayBefore + QPoint((2400 - 1200) / 15, (1800 - 1500) / 15));
        // CNI given as Bgr(0, 160, 0) reads back as the colour (0, 160, 0).
        QCOMPARE(TextColour(labels.dayLabel(7)), QColor(0, 160, 0));
        // The today box moves with the calendar by the same 80, 20 pixels as the day cells: (2400
        // − 1200) / 15 = 80 and (1800 − 1500) / 15 = 20.
        QCOMPARE(labels.todayBox(1)->geometry(), boxBefore.translated((2400 - 1200) / 15, (1800 - 1500) / 15));
        QVERIFY(form.menu()->mMM(1)->isChecked());

        // Back to "red" with next month shown: its own place, size and colours; the month stays,
        // without today boxes.
        form.menu()->mMM(2)->trigger();
        // Index 1 is red because the names are sorted.
        form.menu()->mName(1)->trigger();
        QCOMPARE(form.pos(), QPoint(100, 100));
        // 256×256 is the picture size addProject gives when none is passed, as was the case for
        // red.
        QCOMPARE(form.size(), QSize(256, 256));
        QCOMPARE(form.mask(), redMask);
        QCOMPARE(labels.titleLabel(0)->text(), QStringLiteral("2004/04"));
        QVERIFY(form.menu()->mMM(2)->isChecked());
        QVERIFY(!labels.todayBox(0)->isVisible() && !labels.todayBox(1)->isVisible());
        // Red's own colours come back with it, and cell 7 loses green's CNI.
        QCOMPARE(TextColour(labels.dayLabel(7)), QColor(255, 0, 0));
    }

    void switchToAProjectWithoutPicture()
    {
        // The message names the missing file and says what the reader found; the project shown
        // stays, and so does LastName.
        ViewerFolder folder;
        // Added with an invalid colour, broken ends up with no picture the reader can open, as the
        // check on ReadImageFile below shows.
        folder.addProject(QStringLiteral("broken"), Project(2, 0, 0, 4500, 4500), QColor());
        folder.addProject(QStringLiteral("fine"), Project(0, 0, 0, 1500, 1500), Qt::blue);
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("fine"));
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        const QRegion mask = form.mask();

        // Index 0 is broken because the names are sorted.
        form.menu()->mName(0)->trigger();
        QCOMPARE(viewer->dialogs.messages().size(), 1);
        const QString picture = store::PictureFilePath(folder.path(), QStringLiteral("broken"));
        // The path in the message uses the platform's native separators.
        QVERIFY(viewer->dialogs.messages().first().contains(QDir::toNativeSeparators(picture)));
        QString reason;
        // The reader is asked for the same file again to get the reason text it gives; the message
        // must contain that text word for word.
        QVERIFY(platform::ReadImageFile(picture, &reason).isNull());
        QVERIFY(!reason.isEmpty());
        QVERIFY2(viewer->dialogs.messages().first().contains(reason), qPrintable(viewer->dialogs.messages().first()));
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("fine"));
        QVERIFY(form.isVisible());
        // Nothing of broken's settings is applied: fine's window stays at 1500 / 15 = 100 with its
        // own outline.
        QCOMPARE(form.pos(), QPoint(100, 100));
        QCOMPARE(form.mask(), mask);
        QVERIFY(!form.menu()->mName(0)->isChecked());
        QVERIFY(form.menu()->mName(1)->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("fine"));
    }

    void fixPositionToggles()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        QAction *fix = viewer->form->menu()->mFIX();
        // Each trigger flips the check mark and writes the new state to FIX as TRUE or FALSE.
        fix->trigger();
        QVERIFY(fix->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("FIX")), QStringLiteral("TRUE"));
        fix->trigger();
        QVERIFY(!fix->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("FIX")), QStringLiteral("FALSE"));
    }

    void alwaysInFrontToggles()
    {
        ViewerFolder folder;
        // Shape 4's outline is kept to check that it survives the flag changes.
        folder.addProject(QStringLiteral("空豆商店"), Project(4, 0, 0, 1500, 1500), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        const QRegion mask = form.mask();
        QAction *temae = form.menu()->mTemae();

        temae->trigger();
        QVERIFY(temae->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("AlwaysTop")), QStringLiteral("TRUE"));
        // In front means topmost and not at the bottom; when turned off, the window goes to the
        // bottom of the stack.
        QVERIFY(platform::IsWindowTopmost(&form) && !platform::IsWindowAtBottom(&form));
        // Changing the flags hid the window: it is shown again, in its place, with its outline.
        QVERIFY(form.isVisible());
        QCOMPARE(form.pos(), QPoint(100, 100));
        QCOMPARE(form.mask(), mask);
        // The window stays a plain frameless top-level window after its flags are rebuilt.
        QCOMPARE(form.windowType(), Qt::Window);
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));

        temae->trigger();
        QVERIFY(!temae->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("AlwaysTop")), QStringLiteral("FALSE"));
        QVERIFY(!platform::IsWindowTopmost(&form) && platform::IsWindowAtBottom(&form));
        QVERIFY(form.isVisible());
        QCOMPARE(form.mask(), mask);
    }

    void versionDialogIsModal()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        bool seen = false;
        // The dialog runs its own event loop inside trigger, so this zero-delay timer fires while
        // the dialog is open. It checks the dialog and closes it with its button.
        QTimer::singleShot(0, this, [&] {
            ui::frm_Version *dialog = form.versionDialog();
            QVERIFY(dialog);
            seen = true;
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->Label2(0)->text(), QStringLiteral("かるもら～表示"));
            QCOMPARE(dialog->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
            QTest::mouseClick(dialog->Command1(), Qt::LeftButton);
        });
        form.menu()->mver()->trigger(); // returns when the dialog is closed
        QVERIFY(seen);
        // The form forgets the dialog once it has closed.
        QVERIFY(!form.versionDialog());
    }

    void exitAndCloseRequestEndTheProgram_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("終了") << true;
        QTest::newRow("close request") << false;
    }
    void exitAndCloseRequestEndTheProgram()
    {
        QFETCH(bool, fromMenu);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        // Either way of ending must emit ended exactly once and hide the window.
        QSignalSpy ended(viewer->form.get(), &viewer::Form1::ended);
        if (fromMenu)
            viewer->form->menu()->mend()->trigger();
        else
            viewer->form->close();
        QCOMPARE(ended.size(), 1);
        QVERIFY(!viewer->form->isVisible());
    }

    void pressesStoreThePlace_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("written");
        // Offscreen there is no move loop: a left press is a click that moves nothing.
        QTest::newRow("left click") << Qt::LeftButton << false << true;
        QTest::newRow("middle press") << Qt::MiddleButton << false << true;
        // With FIX set to TRUE, a press stores nothing.
        QTest::newRow("left click, fixed") << Qt::LeftButton << true << false;
        QTest::newRow("middle press, fixed") << Qt::MiddleButton << true << false;
    }
    void pressesStoreThePlace()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, fixed);
        QFETCH(bool, written);
        ViewerFolder folder;
        // VXX -300 is -20 pixels, off the left edge, so the window is kept on the screen at x 0;
        // VYY 1515 gives y 101.
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, -300, 1515), Qt::darkGreen);
        folder.writeIni(QStringLiteral("FIX"), fixed ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        QCOMPARE(form.pos(), QPoint(0, 101));
        // On a day number: the labels let the press through to the window.
        const QLabel *day = form.calendarLabels()->dayLabel(10);
        // childAt finds no widget there, so the day labels let mouse presses through to the form
        // itself.
        QWidget *target = form.childAt(day->geometry().center());
        QCOMPARE(target, nullptr);
        QTest::mousePress(&form, button, {}, day->geometry().center());
        QTest::mouseRelease(&form, button, {}, day->geometry().center());
        // A stored press writes the place as it is: 0 × 15 = 0 and 101 × 15 = 1515, the latter
        // matching what the file held.
        QCOMPARE(folder.projectValue(QStringLiteral("空豆商店"), QStringLiteral("VXX")),
            written ? QStringLiteral("0") : QStringLiteral("-300"));
        QCOMPARE(folder.projectValue(QStringLiteral("空豆商店"), QStringLiteral("VYY")), QStringLiteral("1515"));
    }

    // Where no move loop is to be had (this platform has none), a left drag moves the window by the
    // pointer's way itself; a place the window comes to rest at is stored, whoever moved it, and a
    // placement of the program's own is not.
    void placeStoredWhenTheWindowComesToRest()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, -300, 1500), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        // The timer that waits for the window to settle, looked up by its object name.
        const QTimer *restCheck = form.findChild<QTimer *>(QStringLiteral("restCheck"));
        QVERIFY(restCheck);
        const auto stored = [&] {
            // The place as the project file holds it now, read back on each call.
            return QPoint(folder.projectValue(QStringLiteral("空豆商店"), QStringLiteral("VXX")).toInt(),
                folder.projectValue(QStringLiteral("空豆商店"), QStringLiteral("VYY")).toInt());
        };
        // Kept on the screen at the start, but the file keeps what it held.
        QCOMPARE(form.pos(), QPoint(0, 100));
        // Waiting until the timer is idle makes sure no late store of the start-up place is
        // pending before the file is read.
        QTRY_VERIFY(!restCheck->isActive());
        QCOMPARE(stored(), QPoint(-300, 1500));

        const QPoint grip(128, 128);
        // The pointer's global place at the press, from which each move's way is measured.
        const QPoint pressed = form.mapToGlobal(grip);
        QTest::mousePress(&form, Qt::LeftButton, {}, grip);
        QCOMPARE(stored(), QPoint(0, 1500)); // a press stores the place as it is
        // Each move puts the window where the pointer's way from the press says, however many
        // moves came before (no creep from rounding or late geometry).
        for (const QPoint way : { QPoint(5, 3), QPoint(40, 17), QPoint(-3, 60), QPoint(37, 21) }) {
            // Each move carries the pointer's global place as pressed plus way. The window must
            // sit at its start plus that way, not at the sum of all the ways.
            QMouseEvent move(QEvent::MouseMove, QPointF(grip + way), QPointF(pressed + way), Qt::NoButton,
                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &move);
            QCOMPARE(form.pos(), QPoint(0, 100) + way);
        }
        QTest::mouseRelease(&form, Qt::LeftButton, {}, grip);
        // The last way was 37, 21, which leaves the window at 37, 121: 37 × 15 = 555 and 121 × 15
        // = 1815.
        QTRY_COMPARE(stored(), QPoint(37 * 15, 121 * 15));
        QTRY_VERIFY(!restCheck->isActive()); // idle again: nothing left to wake the program

        // Moved by someone else (the window manager's own move): stored once at rest.
        form.move(300, 200);
        // 300 × 15 = 4500 and 200 × 15 = 3000.
        QTRY_COMPARE(stored(), QPoint(4500, 3000));
        QTRY_VERIFY(!restCheck->isActive());
        // Plain moves without the button are no drag.
        QMouseEvent hover(QEvent::MouseMove, QPointF(grip), QPointF(form.mapToGlobal(grip) + QPoint(50, 50)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &hover);
        QCOMPARE(form.pos(), QPoint(300, 200));

        // A drag right after a placement of ours, before that placement has settled, is the user's.
        form.PlaceViewerWindow();
        // The timer is running, so the placement has not settled yet when the drag begins.
        QVERIFY(restCheck->isActive());
        const QPoint from = form.mapToGlobal(grip);
        QTest::mousePress(&form, Qt::LeftButton, {}, grip);
        QMouseEvent drag(QEvent::MouseMove, QPointF(grip + QPoint(10, 10)), QPointF(from + QPoint(10, 10)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drag);
        // Moving by 10, 10 from the new placement at 0, 100 gives 10, 110, which is stored as 150
        // and 1650.
        QTest::mouseRelease(&form, Qt::LeftButton, {}, grip);
        QTRY_COMPARE(stored(), QPoint(150, 1650)); // placed at 0, 100 again, then dragged
    }

    void rightPressOpensTheMenuEvenWhenFixed()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 1500, 1500), Qt::darkGreen);
        folder.writeIni(QStringLiteral("FIX"), QStringLiteral("TRUE"));
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        bool shown = false;
        // The popup runs its own loop inside the press, so this zero-delay timer sees it open and
        // then closes it.
        QTimer::singleShot(0, this, [&] {
            shown = form.menu()->mpop()->isVisible();
            form.menu()->mpop()->close();
        });
        // The press opens the popup menu and returns once the menu is closed.
        QTest::mousePress(&form, Qt::RightButton, {}, QPoint(128, 128));
        QVERIFY(shown);
        // The right press opens the menu but leaves VXX as it was.
        QCOMPARE(folder.projectValue(QStringLiteral("空豆商店"), QStringLiteral("VXX")), QStringLiteral("1500"));
    }

    void menuLeavesNothingInThePixmapCache()
    {
        // The style caches the pictures of check boxes and highlighted menu items under names new
        // at nearly every opening, names that even emptying the cache keeps: the viewer keeps
        // nothing there, or it would grow with every use of a calendar that runs for months.
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 0, 0, 1500, 1500), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        // The right press below opens the popup; this timer highlights FIX and repaints before
        // closing it.
        QTimer::singleShot(0, this, [&] {
            QMenu *menu = form.menu()->mpop();
            // A highlighted item and the check boxes, painted, as under the pointer.
            menu->setActiveAction(form.menu()->mFIX());
            menu->repaint();
            menu->close();
        });
        QTest::mousePress(&form, Qt::RightButton, {}, QPoint(128, 128));
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        // Even an 8×8 picture is refused, so the cache has no room for anything, the style's
        // pictures included.
        QVERIFY(!QPixmapCache::insert(QStringLiteral("menu-test-picture"), picture));
    }

    void dateChangesWhileRunning_data()
    {
        QTest::addColumn<int>("shownItem"); // month item chosen before the date changes
        QTest::addColumn<QDate>("newDay");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("checkedItem");
        QTest::addColumn<bool>("boxes");
        // Today moves from March into April 2004, so the three month items become March, April and
        // May.
        const QStringList april { "2004/03", "2004/04", "2004/05" };
        QTest::newRow("current month shown, into the next")
            << 1 << QDate(2004, 4, 1) << april << "2004/04" << 1 << true;
        QTest::newRow("next month shown becomes current") << 2 << QDate(2004, 4, 1) << april << "2004/04" << 1 << true;
        // February, shown before, is in none of the new items: it stays shown and no item is
        // checked, which the -1 stands for.
        QTest::newRow("previous month shown stays") << 0 << QDate(2004, 4, 1) << april << "2004/02" << -1 << false;
        // The clock goes back to 30 March 2003, and the items and the title follow the new today a
        // year earlier.
        QTest::newRow("clock set back a year")
            << 1 << QDate(2003, 3, 30) << QStringList { "2003/02", "2003/03", "2003/04" } << "2003/03" << 1 << true;
    }
    void dateChangesWhileRunning()
    {
        QFETCH(int, shownItem);
        QFETCH(QDate, newDay);
        QFETCH(QStringList, captions);
        QFETCH(QString, title);
        QFETCH(int, checkedItem);
        QFETCH(bool, boxes);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        const viewer::frmMenu &menu = *form.menu();
        // The month item chosen decides whether the shown month follows today.
        menu.mMM(shownItem)->trigger();

        // One second past midnight of the new day.
        viewer->clock.set(QDateTime(newDay, QTime(0, 0, 1)));
        emit menu.mpop()->aboutToShow(); // the date is looked at whenever the menu opens

        QCOMPARE(QStringList({ menu.mMM(0)->text(), menu.mMM(1)->text(), menu.mMM(2)->text() }), captions);
        const calendar::CalendarLabels &labels = *form.calendarLabels();
        QCOMPARE(labels.titleLabel(0)->text(), title);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(menu.mMM(i)->isChecked(), i == checkedItem);
        QCOMPARE(labels.todayBox(1)->isVisible(), boxes);
        if (boxes) {
            // The box frames the new day's number.
            const QString dayText = newDay.toString(QStringLiteral("dd"));
            const QLabel *boxed = nullptr;
            // The cell showing the new day's two digits must lie inside the box: 01 for 1 April
            // 2004, or 30 for 30 March 2003.
            for (int i = 0; i < 42; ++i) {
                if (labels.dayLabel(i)->text() == dayText)
                    boxed = labels.dayLabel(i);
            }
            QVERIFY(boxed);
            QVERIFY(labels.todayBox(1)->geometry().contains(boxed->geometry().center()));
        }
    }

    void sameDayChangesNothing()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        menu.mMM(0)->trigger();
        // 23:59 on 31 March is still the day the viewer started on, so CheckDate leaves February
        // shown and checked.
        viewer->clock.set(QDateTime(QDate(2004, 3, 31), QTime(23, 59)));
        viewer->form->CheckDate();
        QCOMPARE(viewer->form->calendarLabels()->titleLabel(0)->text(), QStringLiteral("2004/02"));
        QVERIFY(menu.mMM(0)->isChecked());
    }

    void notifierWaitsForTheNextLocalMidnight()
    {
        // This notifier uses the system clock, not the fixture's: its deadline is 00:00 of the day
        // after today.
        viewer::DayChangeNotifier notifier;
        QVERIFY(notifier.isActive());
        const QDateTime deadline = notifier.deadline();
        QCOMPARE(deadline.time(), QTime(0, 0));
        QCOMPARE(deadline.date(), QDate::currentDate().addDays(1));
    }
};

QTEST_MAIN(TestViewerCommands)
#include "tst_viewer_commands.moc"
