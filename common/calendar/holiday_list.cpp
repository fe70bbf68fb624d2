#include "calendar/holiday_list.h"

#include <QRegularExpression>

namespace kalmora::calendar
{

namespace
{

// A holiday name longer than this is not a name but damage.
constexpr qsizetype kMaxNameLength = 64;

QString Unquoted(QString field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2).trimmed();
    return field;
}

// "yyyy/m/d" (leading zeros allowed); an invalid date otherwise.
QDate ParseDate(const QString &field)
{
    const QStringList parts = field.split(u'/');
    if (parts.size() != 3)
        return {};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || parts[i].isEmpty() || parts[i].size() > (i == 0 ? 4 : 2) || parts[i].startsWith(u'+')
            || parts[i].startsWith(u'-'))
            return {};
    }
    return QDate(numbers[0], numbers[1], numbers[2]);
}

struct ParsedLine {
    QDate date;
    QString name;
    QString problem; // empty when the line parsed
};

ParsedLine ParseLine(const QString &line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return { {}, {}, QStringLiteral("no comma between date and name") };
    const QDate date = ParseDate(Unquoted(line.left(comma)));
    if (!date.isValid())
        return { {}, {}, QStringLiteral("not a date (yyyy/m/d)") };
    QString name = Unquoted(line.mid(comma + 1));
    // Some editors add empty columns at the end of every line.
    while (name.endsWith(u','))
        name = Unquoted(name.chopped(1));
    if (name.isEmpty())
        return { {}, {}, QStringLiteral("no name") };
    if (name.size() > kMaxNameLength || name.contains(u','))
        return { {}, {}, QStringLiteral("not a single name") };
    return { date, name, {} };
}

} // namespace

HolidayList HolidayList::Parse(const QString &text, QStringList *warnings)
{
    HolidayList list;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const ParsedLine parsed = ParseLine(line);
        const bool header = first && !parsed.problem.isEmpty();
        first = false;
        if (header)
            continue;
        if (!parsed.problem.isEmpty() || list.m_names.contains(parsed.date)) {
            if (warnings)
                *warnings << QStringLiteral("line %1: %2")
                                 .arg(i + 1)
                                 .arg(parsed.problem.isEmpty() ? QStringLiteral("date given twice") : parsed.problem);
            continue;
        }
        list.m_names.insert(parsed.date, parsed.name);
        list.m_years.insert(parsed.date.year());
    }
    return list;
}

bool HolidayList::isSubstituteDay(QDate date) const
{
    const QString listed = m_names.value(date);
    if (listed == QStringLiteral("振替休日"))
        return true;
    if (listed != QStringLiteral("休日"))
        return false;
    // The published lists call both added kinds of day "休日": a substitute day follows a run of
    // holidays that holds a Sunday, a day between two holidays does not.
    for (QDate before = date.addDays(-1); m_names.contains(before); before = before.addDays(-1)) {
        if (before.dayOfWeek() == Qt::Sunday)
            return true;
    }
    return false;
}

QString HolidayList::name(QDate date, bool substitute) const
{
    if (!substitute && isSubstituteDay(date))
        return {};
    return m_names.value(date);
}

} // namespace kalmora::calendar
