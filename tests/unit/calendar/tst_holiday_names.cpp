// Holiday names: every day the rules call a holiday has a name and no other day has one, and the
// days and names of 1955-2050 agree with a reference list made apart from the rules
// (holiday_names_reference.csv, written by tools/holidays/make_holiday_reference.py from the history
// of the law and an astronomical computation of the equinoxes).

#include "calendar/holidays.h"

#include <QFile>
#include <QHash>
#include <QTest>

using kalmora::calendar::CheckHoliday;
using kalmora::calendar::HolidayName;

namespace
{

const QDate kFirst(1955, 1, 1);
const QDate kLast(2050, 12, 31);

// The reference list: "yyyy/m/d,name" after a header line.
QHash<QDate, QString> ReadReference()
{
    QHash<QDate, QString> names;
    QFile file(QStringLiteral(KALMORA_HOLIDAY_REFERENCE));
    if (!file.open(QIODevice::ReadOnly))
        return names;
    file.readLine();
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u',');
        const QDate date = QDate::fromString(fields.value(0), QStringLiteral("yyyy/M/d"));
        if (date.isValid() && fields.size() == 2)
            names.insert(date, fields[1]);
    }
    return names;
}

// Where the program's days differ from the law on purpose: up to 2002 it keeps the rule table it has
// always used, which starts some holidays a year early, knows no one-off days and has substitute
// Mondays from 1948 on (the law only from 12 April 1973). Empty `program` or `law`: no holiday there.
struct KnownDifference {
    QDate date;
    const char *program;
    const char *law;
};

const KnownDifference kKnownDifferences[] = {
    { QDate(1959, 4, 10), "", "結婚の儀" },
    { QDate(1966, 2, 11), "建国記念の日", "" }, // the law's first one was in 1967
    { QDate(1985, 5, 4), "国民の休日", "" }, // the in-between day came into force in December 1985
    { QDate(1989, 2, 24), "", "大喪の礼" }, { QDate(1990, 11, 12), "", "即位礼正殿の儀" },
    { QDate(1993, 6, 9), "", "結婚の儀" }, { QDate(1995, 7, 20), "海の日", "" }, // the law's first one was in 1996
};
const QDate kFirstLawSubstitute(1973, 4, 12);

bool KnownDifferenceAt(QDate date, const QString &program, const QString &law)
{
    if (date < kFirstLawSubstitute && program == QStringLiteral("振替休日") && law.isEmpty())
        return true;
    for (const KnownDifference &known : kKnownDifferences) {
        if (known.date == date)
            return program == QString::fromUtf8(known.program) && law == QString::fromUtf8(known.law);
    }
    return false;
}

} // namespace

class TestHolidayNames : public QObject
{
    Q_OBJECT
private slots:
    void namedExactlyOnTheDaysCheckHolidayFinds()
    {
        int named = 0;
        for (const bool substitute : { true, false }) {
            for (QDate date(1940, 1, 1); date.year() <= 2100; date = date.addDays(1)) {
                const QString name = HolidayName(date, substitute);
                if (name.isEmpty() == CheckHoliday(date, substitute))
                    QFAIL(qPrintable(QStringLiteral("%1 (substitute %2): name '%3'")
                                         .arg(date.toString(Qt::ISODate))
                                         .arg(substitute)
                                         .arg(name)));
                named += !name.isEmpty();
            }
        }
        QVERIFY(named > 2 * 150 * 14);
        QVERIFY(HolidayName(QDate(), true).isEmpty());
    }

    void substituteFlagTakesOnlyTheSubstituteName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("withFlag");
        QTest::addColumn<QString>("withoutFlag");
        QTest::newRow("old table Monday") << QDate(1950, 1, 2) << "振替休日"
                                          << "";
        QTest::newRow("Monday after a Sunday equinox") << QDate(2010, 3, 22) << "振替休日"
                                                       << "";
        QTest::newRow("Wednesday after a Sunday 3 May") << QDate(2009, 5, 6) << "振替休日"
                                                        << "";
        QTest::newRow("in-between day stays") << QDate(2009, 9, 22) << "国民の休日"
                                              << "国民の休日";
        QTest::newRow("in-between day 1988") << QDate(1988, 5, 4) << "国民の休日"
                                             << "国民の休日";
        QTest::newRow("Monday 4 May 1987") << QDate(1987, 5, 4) << "振替休日"
                                           << "";
    }
    void substituteFlagTakesOnlyTheSubstituteName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, withFlag);
        QFETCH(QString, withoutFlag);
        QCOMPARE(HolidayName(date, true), withFlag);
        QCOMPARE(HolidayName(date, false), withoutFlag);
    }

    void daysAndNamesAgreeWithTheReference()
    {
        const QHash<QDate, QString> reference = ReadReference();
        QVERIFY2(reference.size() > 1400, "the reference list could not be read");
        QStringList differences;
        int listedSeen = 0;
        for (QDate date = kFirst; date <= kLast; date = date.addDays(1)) {
            const QString program = HolidayName(date, true);
            const QString law = reference.value(date);
            if (program == law)
                continue;
            if (date.year() < 2003 && KnownDifferenceAt(date, program, law)) {
                listedSeen += date >= kFirstLawSubstitute || program != QStringLiteral("振替休日");
                continue;
            }
            differences << QStringLiteral("%1: program '%2', reference '%3'")
                               .arg(date.toString(QStringLiteral("yyyy/M/d")), program, law);
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        // Every listed difference is still there (a mended rule table would show here).
        QCOMPARE(listedSeen, int(std::size(kKnownDifferences)));
    }
};

QTEST_APPLESS_MAIN(TestHolidayNames)
#include "tst_holiday_names.moc"
