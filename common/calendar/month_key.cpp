/*
 * Turns "yyyy/mm" month keys into what a drawn month needs, working on the key as text through the
 * platform date helpers. A key that names no month gives 0 days and column 0, not an error.
 */
#include "calendar/month_key.h"

#include "core/dates.h"
#include "core/numbers.h"

namespace kalmora::calendar
{

QString MonthKeyOf(QDate date)
{
    return platform::FormatDate(date, QStringLiteral("yyyy/mm"));
}

YearMonthText SplitMonthKey(const QString &key)
{
    const qsizetype slash = key.indexOf(u'/');
    // With no slash the whole key is the year and the month part is empty.
    if (slash < 0)
        return { key, QString() };
    return { key.left(slash), key.mid(slash + 1) };
}

int DaysInMonth(const QString &key)
{
    // Longest first: the first day number that forms a real date is the month's length.
    for (int day : { 31, 30, 29, 28 }) {
        // For "2023/02", "2023/02/31", "2023/02/30" and "2023/02/29" are no dates, so 28 is
        // returned. If none of the four forms a date, the result is 0.
        if (platform::IsValidDateText(key + u'/' + platform::FormatNumber(day, QStringLiteral("00"))))
            return day;
    }
    return 0;
}

int StartColumn(const QString &key)
{
    static const QString kColumns = QStringLiteral("日月火水木金土");
    const QString name = WeekdayNameOfText(key + QStringLiteral("/01"));
    // An unparsable key gives an empty name, which falls back to column 0, as does any name not in
    // kColumns.
    if (name.size() != 1)
        return 0;
    const qsizetype column = kColumns.indexOf(name);
    return column < 0 ? 0 : int(column);
}

QString WeekdayNameOfText(const QString &dateText)
{
    const std::optional<QDate> date = platform::ParseDateText(dateText);
    return date ? platform::WeekdayName(*date) : QString();
}

bool IsCurrentMonth(const QString &key, QDate today)
{
    const YearMonthText parts = SplitMonthKey(key);
    // The key's slash is dropped, so "2024/05" matches any today in May 2024.
    return platform::FormatDate(today, QStringLiteral("yyyymm")) == parts.year + parts.month;
}

bool IsToday(const QString &key, const QString &dayText, QDate today)
{
    const YearMonthText parts = SplitMonthKey(key);
    return platform::FormatDate(today, QStringLiteral("yyyymmdd")) == parts.year + parts.month + dayText;
}

} // namespace kalmora::calendar
