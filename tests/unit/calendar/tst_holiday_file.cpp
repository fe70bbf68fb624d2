// The holiday list file in the application folder: for the years it covers its days and names
// replace the rules, other years keep them; bad lines are skipped and logged; a file that is no
// usable list (damaged, huge, not a regular file) changes nothing and never blocks.

#include "calendar/calendar_layout.h"
#include "calendar/holiday_file.h"
#include "calendar/holidays.h"
#include "calendar/shown_holidays.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kalmora::calendar;

namespace
{

const QString kHeader = QStringLiteral("国民の祝日・休日月日,国民の祝日・休日名称");

// Every holiday of `year` by the rules, as the government's list writes them.
QStringList RuleLines(int year)
{
    QStringList lines;
    for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
        const QString name = HolidayName(date, true);
        if (!name.isEmpty())
            lines << date.toString(QStringLiteral("yyyy/M/d")) + u',' + name;
    }
    return lines;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ShiftJis(const QString &text)
{
    QStringEncoder encoder("Shift_JIS");
    return encoder.encode(text);
}

// Every day of 2023-2025 is shown as the rules say, except the days in `changed` (date -> name,
// empty name: no holiday).
void CompareWithRules(const ShownHolidays &shownHolidays, const QHash<QDate, QString> &changed)
{
    for (QDate date(2023, 1, 1); date.year() <= 2025; date = date.addDays(1)) {
        const QString expected = changed.contains(date) ? changed.value(date) : HolidayName(date, true);
        const QString shown = shownHolidays.name(date, true);
        if (shown != expected || shownHolidays.isHoliday(date, true) == expected.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1: shown '%2', expected '%3'").arg(date.toString(Qt::ISODate), shown, expected)));
    }
}

} // namespace

class TestHolidayFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    ShownHolidays m_shown;
    QString filePath() const { return QDir(m_dir.path()).filePath(QStringLiteral("holidays.csv")); }

private slots:
    void cleanup()
    {
        m_shown = {};
        QFile::remove(filePath());
        QDir(filePath()).removeRecursively();
    }

    // A list for 2024 that adds a day, leaves one out and renames one changes exactly those days
    // of 2024, in the colours of the drawing too, in either encoding and with Windows line ends.
    void replacesTheYearsItCovers_data()
    {
        QTest::addColumn<bool>("shiftJis");
        QTest::newRow("Shift_JIS, CRLF") << true;
        QTest::newRow("UTF-8 with BOM, CRLF") << false;
    }
    void replacesTheYearsItCovers()
    {
        QFETCH(bool, shiftJis);
        QStringList lines = RuleLines(2024);
        QVERIFY(lines.removeOne(QStringLiteral("2024/7/15,海の日")));
        QVERIFY(lines.removeOne(QStringLiteral("2024/11/3,文化の日")));
        lines << QStringLiteral("2024/11/3,文化の日（改）") << QStringLiteral("2024/6/3,創立記念日");
        const QString text
            = kHeader + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        QVERIFY(WriteFile(filePath(), shiftJis ? ShiftJis(text) : "\xEF\xBB\xBF" + text.toUtf8()));

        m_shown = ShownHolidays::FromAppFolder(m_dir.path());
        CompareWithRules(m_shown,
            { { QDate(2024, 7, 15), QString() }, { QDate(2024, 11, 3), QStringLiteral("文化の日（改）") },
                { QDate(2024, 6, 3), QStringLiteral("創立記念日") } });
        // The drawing follows: Monday 3 June in the holiday colour, Monday 15 July not.
        const CalendarColours colours;
        QCOMPARE(DayColour(QDate(2024, 6, 3), false, colours, m_shown), colours.CNI);
        QCOMPARE(DayColour(QDate(2024, 7, 15), false, colours, m_shown), colours.CHE);
    }

    // A UTF-8 list with one line added in a Windows editor (Shift_JIS), and one line ending inside
    // a double-byte character: every line is read in its own encoding, and no byte of one line
    // runs into the next.
    void eachLineIsReadInItsOwnEncoding()
    {
        const QByteArray bytes = "\xEF\xBB\xBF" + kHeader.toUtf8() + QByteArray("\r\n2024/1/1,元日\r\n2024/6/4,x")
            + ShiftJis(QStringLiteral("記")).left(1) + "\r\n" + ShiftJis(QStringLiteral("2024/6/3,創立記念日"))
            + "\r\n2024/7/15,海の日\n2024/11/3,文化の日\n";
        QVERIFY(WriteFile(filePath(), bytes));
        m_shown = ShownHolidays::FromAppFolder(m_dir.path());
        QCOMPARE(m_shown.name(QDate(2024, 1, 1), true), QStringLiteral("元日"));
        QCOMPARE(m_shown.name(QDate(2024, 6, 3), true), QStringLiteral("創立記念日"));
        QVERIFY(m_shown.name(QDate(2024, 6, 4), true).startsWith(u'x'));
        QCOMPARE(m_shown.name(QDate(2024, 7, 15), true), QStringLiteral("海の日"));
        QCOMPARE(m_shown.name(QDate(2024, 11, 3), true), QStringLiteral("文化の日"));
    }

    // The government's list calls substitute days and days between holidays both "休日".
    void publishedSubstituteDaysFollowTheFlag()
    {
        const QString text = kHeader
            + QStringLiteral("\n2019/4/29,昭和の日\n2019/4/30,休日\n2019/5/1,休日（祝日扱い）\n"
                             "2019/5/5,こどもの日\n2019/5/6,休日\n2019/11/4,振替休日\n");
        m_shown = ShownHolidays(HolidayList::Parse(text, nullptr));
        QCOMPARE(m_shown.name(QDate(2019, 4, 30), false), QStringLiteral("休日"));
        QCOMPARE(m_shown.name(QDate(2019, 5, 6), true), QStringLiteral("休日"));
        QVERIFY(!m_shown.isHoliday(QDate(2019, 5, 6), false));
        QVERIFY(!m_shown.isHoliday(QDate(2019, 11, 4), false));
        QVERIFY(m_shown.isHoliday(QDate(2019, 11, 4), true));
    }

    // Lines that do not parse are skipped, each with a logged warning; the others count.
    void badLinesAreSkippedAndLogged()
    {
        const QString text = kHeader
            + QStringLiteral("\n2024/1/1,元日\n"
                             "2024/2/30,存在しない日\n"
                             "2024/13/1,十三月\n"
                             "2024/1/8\n"
                             "2024/1/9,\n"
                             "元日,2024/1/1\n"
                             "2024-05-03,憲法記念日\n"
                             "2024/1/1,元日の二度目\n"
                             "\"2024/02/11\",\"建国記念の日\",,\n"
                             "\n"
                             "  2024/5/5 , こどもの日  \n");
        QVERIFY(WriteFile(filePath(), text.toUtf8()));
        for (int line : { 3, 4, 5, 6, 7, 8, 9 })
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line %1: .*skipped").arg(line)));
        m_shown = ShownHolidays::FromAppFolder(m_dir.path());
        QStringList shown;
        for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1)) {
            if (m_shown.isHoliday(date, true))
                shown << date.toString(QStringLiteral("M/d=")) + m_shown.name(date, true);
        }
        QCOMPARE(shown, QStringList({ "1/1=元日", "2/11=建国記念の日", "5/5=こどもの日" }));
    }

    // The usual case: no file, nothing logged, the rules everywhere.
    void absentFileIsQuiet()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_shown = ShownHolidays::FromAppFolder(m_dir.path());
        CompareWithRules(m_shown, {});
    }

    // Files that are no usable list leave every day as the rules say, quickly and without blocking.
    void unusableFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("binary garbage") << "garbage";
        QTest::newRow("larger than the limit") << "huge";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("header only") << "header";
        QTest::newRow("unreadable") << "unreadable";
    }
    void unusableFilesChangeNothing()
    {
        QFETCH(QString, kind);
        // A valid list for 2024 without 1 January, repeated past the size limit.
        const QByteArray validLine = QStringLiteral("2024/6/3,創立記念日\n").toUtf8();
        if (kind == "garbage") {
            QByteArray bytes;
            for (int i = 0; i < 4096; ++i)
                bytes += char((i * 7919) % 256);
            QVERIFY(WriteFile(filePath(), bytes));
        } else if (kind == "huge") {
            QVERIFY(WriteFile(filePath(), validLine.repeated(int(kMaxHolidayFileBytes / validLine.size()) + 1)));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(filePath()).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(filePath()));
        } else if (kind == "header") {
            QVERIFY(WriteFile(filePath(), kHeader.toUtf8()));
        } else if (kind == "unreadable") {
            QVERIFY(WriteFile(filePath(), validLine));
            QVERIFY(QFile::setPermissions(filePath(), QFileDevice::Permissions()));
            if (QFile(filePath()).open(QIODevice::ReadOnly))
                QSKIP("the file stays readable (running as root)");
        }
        m_shown = ShownHolidays::FromAppFolder(m_dir.path());
        CompareWithRules(m_shown, {});
    }
};

QTEST_APPLESS_MAIN(TestHolidayFile)
#include "tst_holiday_file.moc"
