/*
 * Tests the dates module, one slot per function group, each fed rows by its _data slot. The German
 * default locale set at the start stays in force for every later slot. Invalid dates give empty
 * text, a weekday number of 0, or an empty optional from parsing. Month arithmetic clamps the day
 * to the end of the target month.
 */
#include "core/dates.h"

#include <QLocale>
#include <QTest>

using namespace kalmora::platform;

// Date patterns, weekday names, date texts and month arithmetic. Weekdays checked against a
// printed calendar of 2004.
class TestDates : public QObject
{
    Q_OBJECT

private slots:
    // This runs before every other slot, so all rows see a German default locale; a localised
    // weekday name would then fail the "aaa" and weekday rows.
    void initTestCase()
    {
        // The weekday names must not follow the locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void formatDate_data()
    {
        // clang-format off
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // At 23:05:07 the hours, minutes and seconds all differ, so two swapped fields would show.
        const QDateTime friday(QDate(2004, 7, 9), QTime(23, 5, 7));
        // Here "mm" is the month, not minutes: 2004/07.
        QTest::newRow("yyyy/mm") << friday << "yyyy/mm" << "2004/07";
        QTest::newRow("yyyymm") << friday << "yyyymm" << "200407";
        QTest::newRow("yyyymmdd") << friday << "yyyymmdd" << "20040709";
        QTest::newRow("yyyymmddhhmmss") << friday << "yyyymmddhhmmss" << "20040709230507";
        QTest::newRow("midnight") << QDateTime(QDate(2004, 12, 31), QTime(0, 0)) << "yyyymmddhhmmss" << "20041231000000";
        QTest::newRow("aaa") << friday << "aaa" << QStringLiteral("金");
        // The year 999 is padded to four digits: "0999".
        QTest::newRow("year below 1000") << QDateTime(QDate(999, 1, 2), QTime(1, 2)) << "yyyy/mm" << "0999/01";
        // A pattern outside the known ones gives empty text; the pattern is not passed through.
        QTest::newRow("other pattern") << friday << "dd" << "";
        QTest::newRow("invalid date") << QDateTime() << "yyyymm" << "";
        // clang-format on
    }
    void formatDate()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FormatDate(moment, pattern), expected);
        // The QDate overload must give the same text for every pattern without a time part. The
        // pattern with a time part is skipped because a QDate carries no hours.
        if (pattern != QLatin1String("yyyymmddhhmmss"))
            QCOMPARE(FormatDate(moment.date(), pattern), expected);
    }

    void weekdays_data()
    {
        // clang-format off
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        // Numbers run from Sunday as 1 to Saturday as 7.
        QTest::newRow("Sunday") << QDate(2004, 7, 4) << QStringLiteral("日") << 1;
        QTest::newRow("Monday") << QDate(2004, 7, 5) << QStringLiteral("月") << 2;
        QTest::newRow("Tuesday") << QDate(2004, 7, 6) << QStringLiteral("火") << 3;
        QTest::newRow("Wednesday") << QDate(2004, 7, 7) << QStringLiteral("水") << 4;
        QTest::newRow("Thursday") << QDate(2004, 7, 8) << QStringLiteral("木") << 5;
        QTest::newRow("Friday") << QDate(2004, 7, 9) << QStringLiteral("金") << 6;
        QTest::newRow("Saturday") << QDate(2004, 7, 10) << QStringLiteral("土") << 7;
        // 29 February 2004 was a Sunday, so it gives the same name and number 1 as 4 July.
        QTest::newRow("leap day") << QDate(2004, 2, 29) << QStringLiteral("日") << 1;
        QTest::newRow("invalid") << QDate() << QString() << 0;
        // clang-format on
    }
    void weekdays()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(WeekdayName(date), name);
        QCOMPARE(WeekdayNumber(date), number);
        // The "aaa" pattern must agree with WeekdayName, including the empty text for an invalid
        // date.
        QCOMPARE(FormatDate(date, "aaa"), name);
    }

    void parseDateText_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: not a date
        QTest::newRow("two-digit parts") << "2004/07/09" << QDate(2004, 7, 9);
        QTest::newRow("one-digit parts") << "2004/7/9" << QDate(2004, 7, 9);
        QTest::newRow("leap day") << "2004/02/29" << QDate(2004, 2, 29);
        // 2000 is divisible by 400 and so is a leap year; 1900, divisible by 100 only, is not.
        QTest::newRow("leap day of 2000") << "2000/02/29" << QDate(2000, 2, 29);
        QTest::newRow("no leap day 2003") << "2003/02/29" << QDate();
        QTest::newRow("no leap day 1900") << "1900/02/29" << QDate();
        QTest::newRow("31 April") << "2004/04/31" << QDate();
        QTest::newRow("31 July") << "2004/07/31" << QDate(2004, 7, 31);
        QTest::newRow("day 32") << "2004/07/32" << QDate();
        QTest::newRow("month 13") << "2004/13/01" << QDate();
        QTest::newRow("month 0") << "2004/00/10" << QDate();
        QTest::newRow("day 0") << "2004/07/00" << QDate();
        QTest::newRow("year 0") << "0000/01/01" << QDate();
        // Exactly three parts are needed, so a month key such as "2004/07" is not a date.
        QTest::newRow("month key only") << "2004/07" << QDate();
        QTest::newRow("trailing text") << "2004/07/09x" << QDate();
        QTest::newRow("negative") << "2004/-7/09" << QDate();
        QTest::newRow("empty part") << "2004//09" << QDate();
        // "007" still has the value 7 but is refused, so a month or day part has at most two
        // digits.
        QTest::newRow("too long part") << "2004/007/09" << QDate();
        QTest::newRow("words") << "abc" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // clang-format on
    }
    void parseDateText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const std::optional<QDate> parsed = ParseDateText(text);
        // The optional and IsValidDateText are both checked against the same expectation, so the
        // two can never disagree.
        QCOMPARE(parsed.has_value(), expected.isValid());
        QCOMPARE(IsValidDateText(text), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    void addMonths_data()
    {
        // clang-format off
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        // The day is clamped to the last day of the target month: 31 March minus one month gives
        // 29 February in 2004.
        QTest::newRow("31 March minus one") << QDate(2004, 3, 31) << -1 << QDate(2004, 2, 29);
        QTest::newRow("31 January plus one, leap") << QDate(2004, 1, 31) << 1 << QDate(2004, 2, 29);
        QTest::newRow("31 January plus one") << QDate(2003, 1, 31) << 1 << QDate(2003, 2, 28);
        QTest::newRow("31 May plus one") << QDate(2004, 5, 31) << 1 << QDate(2004, 6, 30);
        QTest::newRow("into next year") << QDate(2004, 12, 15) << 1 << QDate(2005, 1, 15);
        QTest::newRow("into last year") << QDate(2004, 1, 15) << -1 << QDate(2003, 12, 15);
        // Twelve months from a leap day: February 2005 has 28 days, giving 28 February.
        QTest::newRow("leap day plus a year") << QDate(2004, 2, 29) << 12 << QDate(2005, 2, 28);
        QTest::newRow("zero") << QDate(2004, 7, 9) << 0 << QDate(2004, 7, 9);
        // Minus 29 months is 2 years and 5 months back, from July 2004 to February 2002, and day
        // 31 clamps to 28.
        QTest::newRow("many months back") << QDate(2004, 7, 31) << -29 << QDate(2002, 2, 28);
        // clang-format on
    }
    void addMonths()
    {
        QFETCH(QDate, date);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(AddMonths(date, months), expected);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
