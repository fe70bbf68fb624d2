#include "calendar/holiday_list.h"

namespace kalmora::calendar
{

namespace
{

// A holiday name longer than this is not a name but damage.
constexpr qsizetype kMaxNameLength = 64;
// Reasons given for the first skipped lines; the others are only counted.
constexpr qsizetype kListedSkips = 10;

QStringView Unquoted(QStringView field)
{
    field = field.trimmed();
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.sliced(1, field.size() - 2).trimmed();
    return field;
}

// "yyyy/m/d" (leading zeros allowed); an invalid date otherwise.
QDate ParseDate(QStringView field)
{
    int numbers[3] = {};
    int count = 0;
    for (const QStringView part : field.tokenize(u'/')) {
        bool ok = false;
        if (count == 3 || part.isEmpty() || part.size() > (count == 0 ? 4 : 2) || !part.front().isDigit())
            return {};
        numbers[count++] = part.toInt(&ok);
        if (!ok)
            return {};
    }
    return count == 3 ? QDate(numbers[0], numbers[1], numbers[2]) : QDate();
}

struct ParsedLine {
    QDate date;
    QStringView name;
    const char *problem = nullptr; // nullptr when the line parsed
};

ParsedLine ParseLine(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return { {}, {}, "no comma between date and name" };
    const QDate date = ParseDate(Unquoted(line.first(comma)));
    if (!date.isValid())
        return { {}, {}, "not a date (yyyy/m/d)" };
    QStringView name = Unquoted(line.sliced(comma + 1));
    // Some editors add empty columns at the end of every line.
    while (name.endsWith(u','))
        name = Unquoted(name.chopped(1));
    if (name.isEmpty())
        return { {}, {}, "no name" };
    if (name.size() > kMaxNameLength || name.contains(u','))
        return { {}, {}, "not a single name" };
    return { date, name, nullptr };
}

// The next line of `text` from `pos` on (CR LF, CR or LF end it); `pos` moves past its end.
QStringView NextLine(QStringView text, qsizetype &pos)
{
    const qsizetype begin = pos;
    while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n')
        ++pos;
    const QStringView line = text.sliced(begin, pos - begin);
    if (pos < text.size() && text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n')
        ++pos;
    if (pos < text.size())
        ++pos;
    return line;
}

} // namespace

HolidayList HolidayList::Parse(QStringView text, SkippedLines *skipped)
{
    HolidayList list;
    bool first = true;
    qsizetype pos = 0;
    for (qsizetype number = 1; pos < text.size(); ++number) {
        const QStringView line = NextLine(text, pos).trimmed();
        if (line.isEmpty())
            continue;
        const ParsedLine parsed = ParseLine(line);
        const bool header = first && parsed.problem;
        first = false;
        if (header)
            continue;
        if (parsed.problem || list.m_names.contains(parsed.date)) {
            if (skipped && skipped->count++ < kListedSkips)
                skipped->first << QStringLiteral("line %1: %2")
                                      .arg(number)
                                      .arg(QLatin1String(parsed.problem ? parsed.problem : "date given twice"));
            continue;
        }
        list.m_names.insert(parsed.date, parsed.name.toString());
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
