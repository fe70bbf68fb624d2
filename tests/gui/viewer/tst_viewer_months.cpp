// The viewer beyond its fixed menu: months at the wheel, a project of its own for each month, the
// favourites following the project folder while the viewer runs, and a project named on the
// command line or by a later start.
#include "viewer_fixture.h"

#include "calendar/calendar_labels.h"
#include "calendar/month_key.h"
#include "core/dates.h"
#include "store/app_files.h"
#include "viewer/frm_menu.h"
#include "viewer/month_projects.h"
#include "viewer/viewer_arguments.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

using namespace kalmora;
using namespace kalmora::testsupport;

namespace
{

// A turn of the wheel of `delta` eighths of a degree (one notch: 120; away from the user: positive)
// over `widget`, as the window system delivers it.
void Wheel(QWidget *widget, int delta)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QString Title(const viewer::Form1 &form)
{
    return form.calendarLabels()->titleLabel(0)->text();
}

// Which of the three month items carries the check mark; -1 for none.
int CheckedMonthItem(const viewer::frmMenu &menu)
{
    for (int i = 0; i < 3; ++i) {
        if (menu.mMM(i)->isChecked())
            return i;
    }
    return -1;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestViewerMonths : public QObject
{
    Q_OBJECT
private slots:
    // Twelve notches towards the user go a year ahead, month by month (across the year's end), and
    // twelve away from the user come back; 表示月's check marks are on the item of the month shown
    // and on none for months outside the three.
    void wheelStepsThroughTheMonths()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder); // 31 March 2004
        viewer::Form1 &form = *viewer->form;
        const viewer::frmMenu &menu = *form.menu();
        const QDate march(2004, 3, 1);
        const auto expectShown = [&](int offset) {
            QCOMPARE(Title(form), calendar::MonthKeyOf(platform::AddMonths(march, offset)));
            QCOMPARE(form.shownMonth(), Title(form));
            QCOMPARE(CheckedMonthItem(menu), offset >= -1 && offset <= 1 ? offset + 1 : -1);
        };
        for (int step = 1; step <= 12; ++step) {
            Wheel(&form, -120);
            expectShown(step);
        }
        QCOMPARE(Title(form), QStringLiteral("2005/03"));
        for (int step = 11; step >= -12; --step) {
            Wheel(&form, 120);
            expectShown(step);
        }
        QCOMPARE(Title(form), QStringLiteral("2003/03"));
        QVERIFY(!form.calendarLabels()->todayBox(1)->isVisible());

        // A touchpad's small turns add up to a notch.
        Wheel(&form, -50);
        Wheel(&form, -50);
        expectShown(-12);
        Wheel(&form, -20);
        expectShown(-11);

        // A middle click comes back to today's month, with today boxed again.
        QTest::mouseClick(&form, Qt::MiddleButton, {}, QPoint(128, 128));
        expectShown(0);
        QVERIFY(form.calendarLabels()->todayBox(1)->isVisible());
        // So does "今月に戻る", also from a month the three items show.
        Wheel(&form, 120);
        expectShown(-1);
        QCOMPARE(menu.mToday()->text(), QStringLiteral("今月に戻る"));
        menu.mToday()->trigger();
        expectShown(0);
    }

    // Today's month moves on at midnight while a far month is shown: the far month stays, and
    // "今月に戻る" brings the new current month.
    void backToThisMonthAfterTheDayTurned()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 1200, 1500, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;
        for (int i = 0; i < 5; ++i)
            Wheel(&form, -120);
        QCOMPARE(Title(form), QStringLiteral("2004/08"));
        viewer->clock.set(QDateTime(QDate(2004, 4, 1), QTime(0, 0, 1)));
        form.CheckDate();
        QCOMPARE(Title(form), QStringLiteral("2004/08"));
        form.menu()->mToday()->trigger();
        QCOMPARE(Title(form), QStringLiteral("2004/04"));
        QCOMPARE(CheckedMonthItem(*form.menu()), 1);
    }

    // The month menu gives the shown project to a month and takes it away again; the assignments
    // go into a section of their own, and every other line of KALMORA.ini stays byte for byte.
    void assigningMonthsFromTheMenu()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("桜"), Project(0, 0, 0, 0, 0), Qt::magenta);
        const QByteArray before = "; written by hand\r\n[Settings]\r\nLastName=桜\r\nFIX=FALSE\r\n"
                                  "[Location]\r\nMLeft=1200\r\nMTop = 300\r\n[Dir]\r\nIN=/home/u/写真\r\n";
        const QString iniPath = store::IniPath(folder.path());
        {
            QFile ini(iniPath);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(before);
        }
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        QCOMPARE(menu.mMonthPhotos()->title(), QStringLiteral("月ごとの写真"));
        QCOMPARE(menu.mPhotoMonth(4)->title(), QStringLiteral("4月（なし）"));
        QCOMPARE(menu.mUseForMonth(4)->text(), QStringLiteral("この写真を4月に使う"));
        QVERIFY(!menu.mClearMonth(4)->isEnabled());

        menu.mUseForMonth(4)->trigger();
        menu.mUseForMonth(12)->trigger();
        QCOMPARE(viewer::MonthProject(folder.path(), 4), QStringLiteral("桜"));
        QCOMPARE(viewer::MonthProject(folder.path(), 12), QStringLiteral("桜"));
        QCOMPARE(menu.mPhotoMonth(4)->title(), QStringLiteral("4月（桜）"));
        QVERIFY(menu.mClearMonth(4)->isEnabled());
        QCOMPARE(menu.mPhotoMonth(5)->title(), QStringLiteral("5月（なし）"));

        menu.mClearMonth(12)->trigger();
        QCOMPARE(viewer::MonthProject(folder.path(), 12), QString());
        QCOMPARE(menu.mPhotoMonth(12)->title(), QStringLiteral("12月（なし）"));
        QVERIFY(!menu.mClearMonth(12)->isEnabled());

        // The file is what it was, with the new section after it.
        const QByteArray after = ReadAll(iniPath);
        QVERIFY2(after.startsWith(before), after.constData());
        QCOMPARE(after.mid(before.size()), QByteArray("[MonthProjects]\r\nMonth4=桜\r\nMonth12=\r\n"));

        // An assignment written by another viewer of the folder shows when the menu opens.
        QVERIFY(viewer::SetMonthProject(folder.path(), 7, QStringLiteral("桜")));
        emit menu.mpop()->aboutToShow();
        QCOMPARE(menu.mPhotoMonth(7)->title(), QStringLiteral("7月（桜）"));
        // Months out of range and names that are no project names are refused.
        QVERIFY(!viewer::SetMonthProject(folder.path(), 0, QStringLiteral("桜")));
        QVERIFY(!viewer::SetMonthProject(folder.path(), 13, QStringLiteral("桜")));
        QVERIFY(!viewer::SetMonthProject(folder.path(), 1, QStringLiteral("../桜")));
    }

    // At start-up the project of today's month is shown, at its own place; a month without one, or
    // one whose project is gone, shows the project shown last, without a message.
    void startUpShowsTheMonthsProject_data()
    {
        QTest::addColumn<QString>("march"); // the project assigned to March
        QTest::addColumn<QString>("shown");
        QTest::newRow("assigned") << QStringLiteral("green") << QStringLiteral("green");
        QTest::newRow("none") << QString() << QStringLiteral("red");
        QTest::newRow("project gone") << QStringLiteral("gone") << QStringLiteral("red");
        QTest::newRow("picture gone") << QStringLiteral("nopicture") << QStringLiteral("red");
        QTest::newRow("no project name") << QStringLiteral("../green") << QStringLiteral("red");
    }
    void startUpShowsTheMonthsProject()
    {
        QFETCH(QString, march);
        QFETCH(QString, shown);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("red"), Project(0, 0, 0, 1500, 1500), Qt::darkRed);
        folder.addProject(QStringLiteral("green"), Project(5, 0, 0, 3000, 4500), Qt::darkGreen, QSize(198, 198));
        folder.addProject(QStringLiteral("nopicture"), Project(0, 0, 0, 0, 0), QColor());
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("red"));
        QVERIFY(store::WriteIni(folder.path(), QStringLiteral("MonthProjects"), QStringLiteral("Month3"), march));
        QVERIFY(viewer::SetMonthProject(folder.path(), 4, QStringLiteral("red")));
        auto viewer = StartViewer(folder);
        QCOMPARE(viewer->form->CurrentProjectName(), shown);
        QCOMPARE(viewer->form->pos(), shown == QLatin1String("green") ? QPoint(200, 300) : QPoint(100, 100));
        QCOMPARE(folder.ini(QStringLiteral("LastName")), shown);
        QCOMPARE(viewer->dialogs.messages(), QStringList());
        QVERIFY(viewer->form->menu()->mName(shown == QLatin1String("green") ? 0 : 2)->isChecked());
    }

    // At midnight into a month with a project, that project is shown with its picture, shape, place
    // and colours; into a month without one, the project shown stays; a day that is not a month's
    // turn changes no project, even when the month's assignment changed meanwhile.
    void newMonthBringsItsProject()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("march"), Project(0, 1200, 1500, 1500, 1500), Qt::darkRed);
        folder.addProject(QStringLiteral("april"), Project(5, 2400, 1800, 3000, 4500), Qt::darkGreen, QSize(198, 198));
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("march"));
        QVERIFY(viewer::SetMonthProject(folder.path(), 4, QStringLiteral("april")));
        auto viewer = StartViewer(folder, QDateTime(QDate(2004, 3, 31), QTime(23, 59, 50)));
        viewer::Form1 &form = *viewer->form;
        const QRegion marchMask = form.mask();
        const QPoint titleBefore = form.calendarLabels()->titleLabel(0)->pos();
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("march"));

        viewer->clock.set(QDateTime(QDate(2004, 4, 1), QTime(0, 0, 1)));
        form.CheckDate();
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("april"));
        QCOMPARE(form.size(), QSize(198, 198));
        QVERIFY(form.mask() != marchMask);
        QCOMPARE(form.pos(), QPoint(200, 300));
        QCOMPARE(form.grab().toImage().pixelColor(100, 100), QColor(Qt::darkGreen));
        QCOMPARE(Title(form), QStringLiteral("2004/04"));
        QCOMPARE(
            form.calendarLabels()->titleLabel(0)->pos(), titleBefore + QPoint((2400 - 1200) / 15, (1800 - 1500) / 15));
        QVERIFY(form.calendarLabels()->todayBox(1)->isVisible());
        QCOMPARE(CheckedMonthItem(*form.menu()), 1);
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("april"));

        QVERIFY(viewer::SetMonthProject(folder.path(), 4, QStringLiteral("march")));
        viewer->clock.set(QDateTime(QDate(2004, 4, 2), QTime(0, 0, 1)));
        form.CheckDate();
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("april"));

        viewer->clock.set(QDateTime(QDate(2004, 5, 1), QTime(0, 0, 1)));
        form.CheckDate();
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("april"));
        QCOMPARE(Title(form), QStringLiteral("2004/05"));

        // June's project was removed: June keeps what is shown, without a message.
        QVERIFY(viewer::SetMonthProject(folder.path(), 6, QStringLiteral("march")));
        QVERIFY(QFile::remove(store::ProjectFilePath(folder.path(), QStringLiteral("march"))));
        viewer->clock.set(QDateTime(QDate(2004, 6, 1), QTime(0, 0, 1)));
        form.CheckDate();
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("april"));
        QCOMPARE(viewer->dialogs.messages(), QStringList());
    }

    // Projects registered or removed while the viewer runs are in the favourites, or gone, the next
    // time the menu opens; the check mark stays on the project shown.
    void favouritesFollowTheProjectFolder()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("b"), Project(0, 0, 0, 0, 0), Qt::blue);
        folder.addProject(QStringLiteral("c"), Project(0, 0, 0, 0, 0), Qt::cyan);
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("b"));
        auto viewer = StartViewer(folder);
        const viewer::frmMenu &menu = *viewer->form->menu();
        const auto listed = [&] {
            QStringList names;
            for (int i = 0; i < menu.mNameCount(); ++i)
                names << menu.ProjectName(i) + (menu.mName(i)->isChecked() ? QStringLiteral("*") : QString());
            return names;
        };
        QCOMPARE(listed(), QStringList({ "b*", "c" }));

        folder.addProject(QStringLiteral("a"), Project(0, 0, 0, 0, 0), Qt::red);
        QVERIFY(QFile::remove(store::ProjectFilePath(folder.path(), QStringLiteral("c"))));
        emit menu.mpop()->aboutToShow();
        QCOMPARE(listed(), QStringList({ "a", "b*" }));
        QCOMPARE(menu.mOkiniiri()->actions().size(), 2);

        // The new one is chosen from the menu as any other.
        menu.mName(0)->trigger();
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("a"));
        QCOMPARE(listed(), QStringList({ "a*", "b" }));

        // Every project removed: "(なし)", the shown one stays on the window.
        for (const char *name : { "a", "b" })
            QVERIFY(QFile::remove(store::ProjectFilePath(folder.path(), QString::fromLatin1(name))));
        emit menu.mpop()->aboutToShow();
        QCOMPARE(menu.mName(0)->text(), QStringLiteral("(なし)"));
        QCOMPARE(viewer->form->CurrentProjectName(), QStringLiteral("a"));
    }

    // A project named by a later start (or on the command line) is shown even when it was
    // registered after the menu was last listed, and carries the check mark; a name that cannot be
    // shown leaves everything as it was.
    void showingANamedProject()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("old"), Project(0, 0, 0, 1500, 1500), Qt::blue);
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("old"));
        auto viewer = StartViewer(folder);
        viewer::Form1 &form = *viewer->form;

        folder.addProject(QStringLiteral("新しい"), Project(3, 0, 0, 4500, 3000), Qt::yellow);
        QVERIFY(form.ShowProject(QStringLiteral("新しい")));
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("新しい"));
        QCOMPARE(form.pos(), QPoint(300, 200));
        QCOMPARE(form.menu()->ProjectName(0), QStringLiteral("old"));
        QVERIFY(form.menu()->mName(1)->isChecked());
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("新しい"));

        QVERIFY(!form.ShowProject(QStringLiteral("missing")));
        QCOMPARE(form.CurrentProjectName(), QStringLiteral("新しい"));
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("新しい"));
        QVERIFY(form.menu()->mName(1)->isChecked());
    }

    // The command line's project: both forms, the name checked against the folder, Japanese
    // messages for a name that cannot be shown.
    void projectOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        const QString program = QStringLiteral("KALMORAV");
        QTest::newRow("none") << QStringList { program } << QString() << QString();
        QTest::newRow("plain") << QStringList { program, "桜 月" } << QStringLiteral("桜 月") << QString();
        QTest::newRow("option") << QStringList { program, "--project=-x", "ignored" } << QStringLiteral("-x")
                                << QString();
        QTest::newRow("another option") << QStringList { program, "-x" } << QString() << QString();
        QTest::newRow("missing") << QStringList { program, "無い" } << QStringLiteral("無い")
                                 << QStringLiteral("カレンダー「無い」はありません。\n何も変更していません。");
        QTest::newRow("upwards") << QStringList { program, "--project=../桜 月" } << QStringLiteral("../桜 月")
                                 << QStringLiteral(
                                        "「../桜 月」はカレンダーの名前として使えません。\n何も変更していません。");
        QTest::newRow("empty option") << QStringList { program, "--project=" } << QString()
                                      << QStringLiteral(
                                             "「」はカレンダーの名前として使えません。\n何も変更していません。");
    }
    void projectOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QFETCH(QString, problem);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("桜 月"), Project(0, 0, 0, 0, 0), Qt::blue);
        folder.addProject(QStringLiteral("-x"), Project(0, 0, 0, 0, 0), Qt::blue);
        const viewer::StartProject start = viewer::ProjectOnCommandLine(arguments, folder.path());
        QCOMPARE(start.name, name);
        QCOMPARE(start.problem, problem);
        // What another program passes for a name is read back as that name.
        const QStringList handedOver
            = QStringList { QStringLiteral("KALMORAV") } + viewer::ArgumentsForProject(QStringLiteral("-x"));
        QCOMPARE(viewer::ProjectOnCommandLine(handedOver, folder.path()).name, QStringLiteral("-x"));
    }
};

QTEST_MAIN(TestViewerMonths)
#include "tst_viewer_months.moc"
