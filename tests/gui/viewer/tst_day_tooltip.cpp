// Tooltips over the viewer's day numbers: the date, the holiday's name from the rules or from the
// folder's holidays.csv, and "今日"; nothing away from the days.
#include "viewer_fixture.h"

#include "calendar/calendar_labels.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

using namespace kalmora;
using namespace kalmora::testsupport;

namespace
{

// 3 November 2024, a Sunday and Culture Day, is today; Monday the 4th is its substitute holiday.
const QDateTime kCultureDay2024(QDate(2024, 11, 3), QTime(12, 0));

// The colour-pass label showing day `dayText`.
const QLabel *DayLabel(const viewer::Form1 &form, const QString &dayText)
{
    const calendar::CalendarLabels &labels = *form.calendarLabels();
    for (int k = 0; k < 42; ++k) {
        if (labels.dayLabel(k)->text() == dayText)
            return labels.dayLabel(k);
    }
    return nullptr;
}

// The tooltip the window shows when the pointer rests at `pos`; empty when it shows none.
QString TooltipAt(viewer::Form1 &form, QPoint pos)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, pos, form.mapToGlobal(pos));
    QCoreApplication::sendEvent(&form, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestDayTooltip : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QToolTip::hideText(); }

    void showsDateHolidayAndToday_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QPoint>("offset"); // from the label's top-left
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("today, a holiday") << "03" << QPoint(2, 2) << "2024年11月3日（日）\n文化の日\n今日";
        QTest::newRow("substitute day") << "04" << QPoint(2, 2) << "2024年11月4日（月）\n振替休日";
        QTest::newRow("plain day") << "05" << QPoint(2, 2) << "2024年11月5日（火）";
        QTest::newRow("Saturday holiday") << "23" << QPoint(2, 2) << "2024年11月23日（土）\n勤労感謝の日";
        // The gap right of a number belongs to it.
        QTest::newRow("in the gap after the number") << "23" << QPoint(-1, 2) << "2024年11月23日（土）\n勤労感謝の日";
    }
    void showsDateHolidayAndToday()
    {
        QFETCH(QString, day);
        QFETCH(QPoint, offset);
        QFETCH(QString, tooltip);
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 300, 1200, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder, kCultureDay2024);
        const QLabel *label = DayLabel(*viewer->form, day);
        QVERIFY(label);
        // A negative x: that far left of where the next column starts.
        const QPoint at
            = label->pos() + (offset.x() < 0 ? QPoint(int(label->width() * 1.5) + offset.x(), offset.y()) : offset);
        QCOMPARE(TooltipAt(*viewer->form, at), tooltip);
    }

    void nothingAwayFromTheDays()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 300, 1200, 0, 0), Qt::darkGreen);
        auto viewer = StartViewer(folder, kCultureDay2024);
        const calendar::CalendarLabels &labels = *viewer->form->calendarLabels();
        QCOMPARE(TooltipAt(*viewer->form, QPoint(250, 250)), QString()); // the picture
        QCOMPARE(TooltipAt(*viewer->form, labels.weekdayLabel(0)->geometry().center()), QString());
        // An empty cell before the 1st (November 2024 starts on a Friday).
        QVERIFY(labels.dayLabel(0)->text().isEmpty());
        QCOMPARE(TooltipAt(*viewer->form, labels.dayLabel(0)->pos() + QPoint(1, 1)), QString());
    }

    // The viewer reads holidays.csv from its folder: the file's names and red days for its year.
    void namesAndColoursFromTheFolderFile()
    {
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 300, 1200, 0, 0), Qt::darkGreen);
        QFile file(QDir(folder.path()).filePath(QStringLiteral("holidays.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("国民の祝日・休日月日,国民の祝日・休日名称\r\n2024/1/1,元日\r\n2024/11/5,開校記念日\r\n")
                .toUtf8());
        file.close();
        auto viewer = StartViewer(folder, kCultureDay2024);
        const QLabel *fifth = DayLabel(*viewer->form, QStringLiteral("05"));
        const QLabel *fourth = DayLabel(*viewer->form, QStringLiteral("04"));
        QCOMPARE(
            TooltipAt(*viewer->form, fifth->pos() + QPoint(2, 2)), QStringLiteral("2024年11月5日（火）\n開校記念日"));
        QCOMPARE(TooltipAt(*viewer->form, fourth->pos() + QPoint(2, 2)), QStringLiteral("2024年11月4日（月）"));
        const QColor red = fifth->palette().color(QPalette::WindowText);
        QCOMPARE(red, QColor(Qt::red));
        QVERIFY(fourth->palette().color(QPalette::WindowText) != red);
    }
};

QTEST_MAIN(TestDayTooltip)
#include "tst_day_tooltip.moc"
