// Holiday rules: the fixed table for 1948-2002, the current law from 2003 on.

#include "calendar/equinox.h"
#include "calendar/holidays.h"

#include <QSet>
#include <QTest>
#include <cmath>

using kalmora::calendar::AutumnEquinoxDay;
using kalmora::calendar::CheckHoliday;
using kalmora::calendar::SpringEquinoxDay;

namespace
{

// ---- The rule table as it is written for the years up to 2002, one row per date --------------

// A dated holiday of the table; `substituteDay` (0 = none) is the day after it, a holiday when it
// is a Monday and the substitute flag is set.
struct TableRow {
    int month;
    int day;
    // Both year bounds are inclusive. 9999 lies beyond every year TableHoliday is asked about, so
    // those rows never end.
    int firstYear;
    int lastYear;
    // Compared only with days of the row's own month, so a substitute day is never looked for
    // across a month end.
    int substituteDay;
};

// The 15 January and 10 October rows stop after 1999; from 2000 the second-Monday branch in
// TableHoliday covers those months instead.
constexpr TableRow kTableRows[] = {
    { 1, 1, 1948, 9999, 2 },
    { 1, 15, 1948, 1999, 16 },
    { 2, 11, 1966, 9999, 12 },
    { 4, 29, 1948, 9999, 30 },
    { 5, 3, 1948, 9999, 4 },
    { 5, 5, 1948, 9999, 6 },
    { 7, 20, 1995, 9999, 21 },
    { 9, 15, 1966, 9999, 16 },
    { 10, 10, 1966, 1999, 11 },
    { 11, 3, 1948, 9999, 4 },
    { 11, 23, 1948, 9999, 24 },
    { 12, 23, 1989, 9999, 24 },
};

int TableSpring(int y)
{
    return int(std::floor((y * 0.24242 - std::floor(y / 4.0)) + 35.84));
}
// Same shape with other constants. For 2024: 489.889 - 506 + 39.01 = 22.899, floored to 22
// September.
int TableAutumn(int y)
{
    return int(std::floor((y * 0.24204 - std::floor(y / 4.0)) + 39.01));
}

// Restates the table rules independently of CheckHoliday, so tableYears can compare the two on
// every date up to 2002.
bool TableHoliday(QDate date, bool substitute)
{
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    // Qt counts Monday = 1; the table's "Monday" is weekday 2 of a Sunday-first week.
    const bool monday = date.dayOfWeek() == 1;
    // Covers 1946-1947, which tableYears also walks.
    if (y < 1948)
        return false;
    // A row matches its own day, or, with the flag, the Monday right after it. For example,
    // 1950-01-01 is a Sunday, so 1950-01-02 counts only when substitute is true.
    for (const TableRow &row : kTableRows) {
        if (y < row.firstYear || y > row.lastYear || m != row.month)
            continue;
        if (d == row.day || (substitute && monday && d == row.substituteDay))
            return true;
    }
    // A Monday on day 8-14 is the month's second Monday, as on 2000-01-10 and 2000-10-09. Being a
    // Monday already, it needs no flag.
    if (y >= 2000 && monday && (m == 1 || m == 10) && d >= 8 && d <= 14)
        return true;
    // The equinox days follow the same pattern as a table row: the day itself, or the Monday after
    // it when the flag is set.
    for (auto [month, equinox] : { std::pair { 3, TableSpring(y) }, std::pair { 9, TableAutumn(y) } }) {
        if (m == month && (d == equinox || (substitute && monday && d == equinox + 1)))
            return true;
    }
    // Maps Qt's Monday=1…Sunday=7 to Sunday=1…Saturday=7, so "> 2" keeps Tuesday to Saturday.
    // 1985-05-04 (Saturday, 7) is a holiday. 1986 (Sunday, 1) and 1987 (Monday, 2) are not, though
    // 1987-05-04 still counts with the flag through the 3 May row.
    const int sundayFirstWeekday = date.dayOfWeek() % 7 + 1;
    return y >= 1985 && m == 5 && d == 4 && sundayFirstWeekday > 2;
}

// ---- The current law, rebuilt year by year as sets of dates ----------------------------------

QDate NthMonday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    // (8 - dayOfWeek) % 7 is the offset from the 1st to the first Monday. September 2026 starts on
    // a Tuesday (2): offset 6 gives the 7th, plus 14 for n = 3 gives the 21st.
    return first.addDays((8 - first.dayOfWeek()) % 7 + 7 * (n - 1));
}

// The days the law names for one year (no substitute days, no days between holidays).
QSet<QDate> NamedHolidaysOf(int y)
{
    // Holds only days named in their own right. Substitute days and days between holidays are
    // added by LawHolidaysOf.
    QSet<QDate> s { QDate(y, 1, 1), NthMonday(y, 1, 2), QDate(y, 2, 11), QDate(y, 4, 29), QDate(y, 5, 3),
        QDate(y, 5, 5), NthMonday(y, 9, 3), QDate(y, 11, 3), QDate(y, 11, 23) };
    if (y < 2100) {
        // For 2100 the table formula gives 19 March, which namedDates expects to be no holiday.
        s << QDate(y, 3, TableSpring(y)) << QDate(y, 9, TableAutumn(y));
    } else {
        // From 2100 the table formula runs a day early; the astronomical one counted from 1980.
        const int n = y - 1980;
        // For 2100, n = 120: floor(21.8510 + 29.063) = 50, minus 120/4 = 30 in integer division,
        // gives 20 March. Autumn gives 53 - 30 = 23 September.
        s << QDate(y, 3, int(std::floor(21.8510 + 0.242194 * n)) - n / 4)
          << QDate(y, 9, int(std::floor(24.2488 + 0.242194 * n)) - n / 4);
    }
    if (y >= 2020)
        s << QDate(y, 2, 23);
    // Before 2007, 4 May is not named; it can only be a holiday as a day between 3 and 5 May.
    if (y >= 2007)
        s << QDate(y, 5, 4);
    if (y <= 2018)
        s << QDate(y, 12, 23);
    if (y == 2019)
        s << QDate(2019, 5, 1) << QDate(2019, 10, 22);
    // In 2020 and 2021 the moved days replace the July and October Mondays and 11 August, since
    // the else branch is skipped.
    if (y == 2020) {
        s << QDate(2020, 7, 23) << QDate(2020, 7, 24) << QDate(2020, 8, 10);
    } else if (y == 2021) {
        s << QDate(2021, 7, 22) << QDate(2021, 7, 23) << QDate(2021, 8, 8);
    } else {
        s << NthMonday(y, 7, 3) << NthMonday(y, 10, 2);
        if (y >= 2016)
            s << QDate(y, 8, 11);
    }
    return s;
}

// Every holiday of the year under the current law; substitute days only when `substitute`.
QSet<QDate> LawHolidaysOf(int y, bool substitute)
{
    // Uses the neighbouring years too, so the day checks at 1 January and 31 December see the true
    // day before and after.
    const QSet<QDate> named = NamedHolidaysOf(y - 1) + NamedHolidaysOf(y) + NamedHolidaysOf(y + 1);
    QSet<QDate> substitutes;
    // Only a named holiday falling on a Sunday produces a substitute day.
    for (const QDate &h : named) {
        if (h.dayOfWeek() != Qt::Sunday)
            continue;
        QDate next = h.addDays(1);
        // From 2007 the substitute moves past a run of named days. In 2009, 3 May is a Sunday and
        // 4 and 5 May are named, so the substitute is 6 May. Before 2007, a named next day means
        // no substitute.
        if (y >= 2007) {
            while (named.contains(next))
                next = next.addDays(1);
        }
        if (!named.contains(next))
            substitutes << next;
    }
    QSet<QDate> result;
    for (QDate d(y, 1, 1); d.year() == y; d = d.addDays(1)) {
        // A day between two named days is a holiday without the flag. For 2009-09-22, 21 September
        // (third Monday) and 23 September (equinox) surround it. Before 2007 it is dropped if it
        // is a Sunday or already a substitute, as 2003-05-04 shows.
        const bool between = !named.contains(d) && named.contains(d.addDays(-1)) && named.contains(d.addDays(1))
            && (y >= 2007 || (d.dayOfWeek() != Qt::Sunday && !substitutes.contains(d)));
        if (named.contains(d) || between || (substitute && substitutes.contains(d)))
            result << d;
    }
    return result;
}

} // namespace

class HolidaysTest : public QObject
{
    Q_OBJECT
private slots:
    // If TZ is not Asia/Tokyo, initTestCase fails and Qt Test runs none of the other test
    // functions.
    void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Tokyo")); }

    // Each row is a date, the substitute flag passed to CheckHoliday and the expected answer.
    void namedDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("substitute");
        QTest::addColumn<bool>("holiday");

        // The table years.
        QTest::newRow("1947-01-01 before any rule") << QDate(1947, 1, 1) << true << false;
        QTest::newRow("1948-01-01") << QDate(1948, 1, 1) << true << true;
        QTest::newRow("1965-02-11 before 1966") << QDate(1965, 2, 11) << true << false;
        QTest::newRow("1966-02-11") << QDate(1966, 2, 11) << true << true;
        QTest::newRow("1995-07-20") << QDate(1995, 7, 20) << true << true;
        QTest::newRow("1999-01-15") << QDate(1999, 1, 15) << true << true;
        // The 15 January row ends in 1999. From 2000 the second Monday takes over, and it holds
        // without the flag because it is no substitute.
        QTest::newRow("2000-01-15 no longer") << QDate(2000, 1, 15) << true << false;
        QTest::newRow("2000-01-10 second Monday") << QDate(2000, 1, 10) << true << true;
        QTest::newRow("2000-10-09 second Monday") << QDate(2000, 10, 9) << true << true;
        QTest::newRow("2000-10-10 Tuesday") << QDate(2000, 10, 10) << true << false;
        QTest::newRow("2000-10-09 second Monday, no flag") << QDate(2000, 10, 9) << false << true;
        QTest::newRow("1950-01-02 Monday substitute") << QDate(1950, 1, 2) << true << true;
        QTest::newRow("1950-01-02 without flag") << QDate(1950, 1, 2) << false << false;
        // 4 May from 1985 is a holiday only from Tuesday to Saturday. The Monday case depends on
        // the flag through 3 May.
        QTest::newRow("1985-05-04 Saturday") << QDate(1985, 5, 4) << true << true;
        QTest::newRow("1986-05-04 Sunday") << QDate(1986, 5, 4) << true << false;
        QTest::newRow("1987-05-04 Monday") << QDate(1987, 5, 4) << true << true;
        QTest::newRow("1987-05-04 Monday, no flag") << QDate(1987, 5, 4) << false << false;
        QTest::newRow("1988-12-23") << QDate(1988, 12, 23) << true << false;
        QTest::newRow("1989-12-23") << QDate(1989, 12, 23) << true << true;
        QTest::newRow("2002-09-15 Sunday") << QDate(2002, 9, 15) << true << true;
        QTest::newRow("2002-09-16 its Monday") << QDate(2002, 9, 16) << true << true;
        QTest::newRow("2002-09-16 no flag") << QDate(2002, 9, 16) << false << false;

        // The current law.
        QTest::newRow("2003-09-15 third Monday") << QDate(2003, 9, 15) << true << true;
        // Before 2007, a Sunday between two holidays is not a holiday.
        QTest::newRow("2003-05-04 Sunday between") << QDate(2003, 5, 4) << true << false;
        QTest::newRow("2004-05-04 Tuesday between") << QDate(2004, 5, 4) << true << true;
        QTest::newRow("2004-07-19 third Monday") << QDate(2004, 7, 19) << true << true;
        QTest::newRow("2004-07-20 no longer") << QDate(2004, 7, 20) << true << false;
        QTest::newRow("2004-09-20 third Monday") << QDate(2004, 9, 20) << true << true;
        QTest::newRow("2004-10-11 second Monday") << QDate(2004, 10, 11) << true << true;
        QTest::newRow("2004-03-20 Saturday equinox") << QDate(2004, 3, 20) << true << true;
        QTest::newRow("2005-03-21 after Sunday equinox") << QDate(2005, 3, 21) << true << true;
        QTest::newRow("2005-03-21 no flag") << QDate(2005, 3, 21) << false << false;
        QTest::newRow("2008-05-06 after Sunday 4 May") << QDate(2008, 5, 6) << true << true;
        QTest::newRow("2009-05-06 after Sunday 3 May") << QDate(2009, 5, 6) << true << true;
        QTest::newRow("2009-05-06 no flag") << QDate(2009, 5, 6) << false << false;
        QTest::newRow("2015-05-06 after Sunday 3 May") << QDate(2015, 5, 6) << true << true;
        QTest::newRow("2010-03-22 after Sunday equinox") << QDate(2010, 3, 22) << true << true;
        QTest::newRow("2010-03-22 no flag") << QDate(2010, 3, 22) << false << false;
        QTest::newRow("2009-09-22 between") << QDate(2009, 9, 22) << true << true;
        QTest::newRow("2015-09-22 between") << QDate(2015, 9, 22) << true << true;
        QTest::newRow("2026-09-22 between, no flag") << QDate(2026, 9, 22) << false << true;
        QTest::newRow("2019-04-30 between") << QDate(2019, 4, 30) << true << true;
        QTest::newRow("2019-05-01 enthronement") << QDate(2019, 5, 1) << true << true;
        QTest::newRow("2019-05-02 between") << QDate(2019, 5, 2) << true << true;
        QTest::newRow("2019-10-22 ceremony") << QDate(2019, 10, 22) << true << true;
        QTest::newRow("2019-12-23 no longer") << QDate(2019, 12, 23) << true << false;
        QTest::newRow("2018-12-23 last one") << QDate(2018, 12, 23) << true << true;
        QTest::newRow("2020-07-24 moved sports day") << QDate(2020, 7, 24) << true << true;
        QTest::newRow("2020-10-12 no October holiday") << QDate(2020, 10, 12) << true << false;
        QTest::newRow("2021-08-09 after Sunday 8 Aug") << QDate(2021, 8, 9) << true << true;
        QTest::newRow("2021-10-11 no October holiday") << QDate(2021, 10, 11) << true << false;
        QTest::newRow("2026-09-15 no longer") << QDate(2026, 9, 15) << true << false;
        QTest::newRow("2026-12-23 no longer") << QDate(2026, 12, 23) << true << false;
        QTest::newRow("2026-02-23") << QDate(2026, 2, 23) << true << true;
        QTest::newRow("2026-08-11") << QDate(2026, 8, 11) << true << true;
        QTest::newRow("2026-09-21 third Monday") << QDate(2026, 9, 21) << true << true;
        QTest::newRow("2026-09-23 equinox") << QDate(2026, 9, 23) << true << true;
        QTest::newRow("2026-05-06 after Sunday 3 May") << QDate(2026, 5, 6) << true << true;
        QTest::newRow("2092-03-19 equinox") << QDate(2092, 3, 19) << true << true;
        // These rows check the switch to the astronomical equinox formula in 2100.
        QTest::newRow("2100-03-19 table's day") << QDate(2100, 3, 19) << true << false;
        QTest::newRow("2100-03-20 corrected") << QDate(2100, 3, 20) << true << true;
        // An invalid QDate must be no holiday, never an error.
        QTest::newRow("invalid date") << QDate() << true << false;
    }

    void namedDates()
    {
        QFETCH(QDate, date);
        QFETCH(bool, substitute);
        QFETCH(bool, holiday);
        QCOMPARE(CheckHoliday(date, substitute), holiday);
    }

    void equinoxDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("spring");
        QTest::addColumn<int>("autumn");
        // 2003-2027: the equinox days announced by the national observatory and listed in the
        // Cabinet Office's holiday tables. Later rows: the formulas' own values.
        const int known[][3] = { { 2003, 21, 23 }, { 2004, 20, 23 }, { 2005, 20, 23 }, { 2006, 21, 23 },
            { 2007, 21, 23 }, { 2008, 20, 23 }, { 2009, 20, 23 }, { 2010, 21, 23 }, { 2011, 21, 23 }, { 2012, 20, 22 },
            { 2013, 20, 23 }, { 2014, 21, 23 }, { 2015, 21, 23 }, { 2016, 20, 22 }, { 2017, 20, 23 }, { 2018, 21, 23 },
            { 2019, 21, 23 }, { 2020, 20, 22 }, { 2021, 20, 23 }, { 2022, 21, 23 }, { 2023, 21, 23 }, { 2024, 20, 22 },
            { 2025, 20, 23 }, { 2026, 20, 23 }, { 2027, 21, 23 }, { 2092, 19, 22 }, { 2099, 20, 23 }, { 2100, 20, 23 },
            { 2101, 21, 23 } };
        // Each row is named after its year. The 2092-2101 rows check the formulas on both sides of
        // 2100.
        for (const auto &row : known)
            QTest::addRow("%d", row[0]) << row[0] << row[1] << row[2];
    }

    void equinoxDays()
    {
        QFETCH(int, year);
        QFETCH(int, spring);
        QFETCH(int, autumn);
        QCOMPARE(SpringEquinoxDay(year), spring);
        QCOMPARE(AutumnEquinoxDay(year), autumn);
        // The equinox day must be a holiday even without the flag, since it is named, not a
        // substitute.
        QVERIFY(CheckHoliday(QDate(year, 3, spring), false));
        QVERIFY(CheckHoliday(QDate(year, 9, autumn), false));
    }

    // Every date of the table years, both flag values.
    void tableYears()
    {
        // Starts in 1946 so the years before the first rule are checked too.
        for (QDate d(1946, 1, 1); d <= QDate(2002, 12, 31); d = d.addDays(1)) {
            for (bool substitute : { true, false }) {
                // Both flag values are checked on every date, so an extra holiday fails just as a
                // missing one does.
                if (CheckHoliday(d, substitute) != TableHoliday(d, substitute))
                    QFAIL(qPrintable(QStringLiteral("%1 flag %2: got %3")
                                         .arg(d.toString(Qt::ISODate))
                                         .arg(substitute)
                                         .arg(CheckHoliday(d, substitute))));
            }
        }
    }

    // Each listed year compared date by date. "*" marks a substitute day, which needs the flag.
    void officialLists_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("list");
        // Source: the Cabinet Office's lists of national holidays (国民の祝日・休日) for 2003-2027,
        // substitute days (振替休日) marked "*", days between holidays (国民の休日) included.
        // clang-format off
        const char *const lists[] = {
            "2003 0101 0113 0211 0321 0429 0503 0505 0721 0915 0923 1013 1103 1123 1124* 1223",
            "2004 0101 0112 0211 0320 0429 0503 0504 0505 0719 0920 0923 1011 1103 1123 1223",
            "2005 0101 0110 0211 0320 0321* 0429 0503 0504 0505 0718 0919 0923 1010 1103 1123 1223",
            "2006 0101 0102* 0109 0211 0321 0429 0503 0504 0505 0717 0918 0923 1009 1103 1123 1223",
            "2007 0101 0108 0211 0212* 0321 0429 0430* 0503 0504 0505 0716 0917 0923 0924* 1008 1103 1123 1223 1224*",
            "2008 0101 0114 0211 0320 0429 0503 0504 0505 0506* 0721 0915 0923 1013 1103 1123 1124* 1223",
            "2009 0101 0112 0211 0320 0429 0503 0504 0505 0506* 0720 0921 0922 0923 1012 1103 1123 1223",
            "2010 0101 0111 0211 0321 0322* 0429 0503 0504 0505 0719 0920 0923 1011 1103 1123 1223",
            "2011 0101 0110 0211 0321 0429 0503 0504 0505 0718 0919 0923 1010 1103 1123 1223",
            "2012 0101 0102* 0109 0211 0320 0429 0430* 0503 0504 0505 0716 0917 0922 1008 1103 1123 1223 1224*",
            "2013 0101 0114 0211 0320 0429 0503 0504 0505 0506* 0715 0916 0923 1014 1103 1104* 1123 1223",
            "2014 0101 0113 0211 0321 0429 0503 0504 0505 0506* 0721 0915 0923 1013 1103 1123 1124* 1223",
            "2015 0101 0112 0211 0321 0429 0503 0504 0505 0506* 0720 0921 0922 0923 1012 1103 1123 1223",
            "2016 0101 0111 0211 0320 0321* 0429 0503 0504 0505 0718 0811 0919 0922 1010 1103 1123 1223",
            "2017 0101 0102* 0109 0211 0320 0429 0503 0504 0505 0717 0811 0918 0923 1009 1103 1123 1223",
            "2018 0101 0108 0211 0212* 0321 0429 0430* 0503 0504 0505 0716 0811 0917 0923 0924* 1008 1103 1123 1223 1224*",
            "2019 0101 0114 0211 0321 0429 0430 0501 0502 0503 0504 0505 0506* 0715 0811 0812* 0916 0923 1014 1022 1103 1104* 1123",
            "2020 0101 0113 0211 0223 0224* 0320 0429 0503 0504 0505 0506* 0723 0724 0810 0921 0922 1103 1123",
            "2021 0101 0111 0211 0223 0320 0429 0503 0504 0505 0722 0723 0808 0809* 0920 0923 1103 1123",
            "2022 0101 0110 0211 0223 0321 0429 0503 0504 0505 0718 0811 0919 0923 1010 1103 1123",
            "2023 0101 0102* 0109 0211 0223 0321 0429 0503 0504 0505 0717 0811 0918 0923 1009 1103 1123",
            "2024 0101 0108 0211 0212* 0223 0320 0429 0503 0504 0505 0506* 0715 0811 0812* 0916 0922 0923* 1014 1103 1104* 1123",
            "2025 0101 0113 0211 0223 0224* 0320 0429 0503 0504 0505 0506* 0721 0811 0915 0923 1013 1103 1123 1124*",
            "2026 0101 0112 0211 0223 0320 0429 0503 0504 0505 0506* 0720 0811 0921 0922 0923 1012 1103 1123",
            "2027 0101 0111 0211 0223 0321 0322* 0429 0503 0504 0505 0719 0811 0920 0923 1011 1103 1123",
        };
        // clang-format on
        for (const char *line : lists) {
            const QString text = QString::fromLatin1(line);
            // Each list begins with a four-digit year and a space; the rest, from index 5, is the
            // list of days.
            const int year = text.left(4).toInt();
            QTest::addRow("%d", year) << year << text.mid(5);
        }
    }

    void officialLists()
    {
        QFETCH(int, year);
        QFETCH(QString, list);
        QSet<QDate> all;
        QSet<QDate> withoutSubstitutes;
        for (const QString &entry : list.split(u' ')) {
            // Each entry is MMDD, maybe followed by "*". mid(2, 2) takes only the day digits, so
            // "1124*" gives 24 November.
            const QDate date(year, entry.left(2).toInt(), entry.mid(2, 2).toInt());
            QVERIFY2(date.isValid(), qPrintable(entry));
            all << date;
            // Starred entries go only into the set expected with the flag.
            if (!entry.endsWith(u'*'))
                withoutSubstitutes << date;
        }
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
            // Every day of the year is checked with both flags, so a holiday the list lacks fails
            // as well as one it has.
            QVERIFY2(CheckHoliday(d, true) == all.contains(d), qPrintable(d.toString(Qt::ISODate)));
            QVERIFY2(CheckHoliday(d, false) == withoutSubstitutes.contains(d), qPrintable(d.toString(Qt::ISODate)));
        }
    }

    // Beyond the published lists: the law rebuilt rule by rule, every date to the end of 2100 and on.
    void laterYears()
    {
        // Runs past 2100 so the change of equinox formula in NamedHolidaysOf is covered.
        for (int year = 2003; year <= 2120; ++year) {
            for (bool substitute : { true, false }) {
                const QSet<QDate> expected = LawHolidaysOf(year, substitute);
                for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
                    if (CheckHoliday(d, substitute) != expected.contains(d))
                        QFAIL(qPrintable(QStringLiteral("%1 flag %2: got %3")
                                             .arg(d.toString(Qt::ISODate))
                                             .arg(substitute)
                                             .arg(CheckHoliday(d, substitute))));
                }
            }
        }
    }
};

// Creates a QCoreApplication without a GUI before running the slots.
QTEST_GUILESS_MAIN(HolidaysTest)
#include "tst_holidays.moc"
