#pragma once
// A list of holidays given as data, in the form the government publishes them: one line per
// holiday, "yyyy/m/d,name", under a header line. The years the list names are the years it covers;
// for those years it alone says which days are holidays and what they are called.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kalmora::calendar
{

class HolidayList
{
public:
    // The lines Parse skipped: the reasons for the first few ("line 7: no name"), and how many.
    struct SkippedLines {
        QStringList first;
        qsizetype count = 0;
    };

    // Reads the list from the text of a file. Lines that do not parse are skipped and reported in
    // `skipped` (the first line may be a header and is skipped without a report).
    static HolidayList Parse(QStringView text, SkippedLines *skipped);

    bool isEmpty() const { return m_names.isEmpty(); }
    bool coversYear(int year) const { return m_years.contains(year); }
    // The name the list gives `date`; empty when the list has no holiday on it. With `substitute`
    // false, substitute days ("振替休日", or "休日" after a run of listed days that holds a Sunday)
    // are no holidays.
    QString name(QDate date, bool substitute) const;

private:
    bool isSubstituteDay(QDate date) const;

    QHash<QDate, QString> m_names;
    QSet<int> m_years;
};

} // namespace kalmora::calendar
