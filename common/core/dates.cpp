/*
 * Turns dates into the fixed texts the calendar stores and shows, and reads "year/month/day" texts
 * back. Each pattern is matched exactly against a short list and built from zero-padded numbers
 * through FormatNumber. The date-time overload handles only the full timestamp itself and passes
 * every other pattern to the date overload. Weekday names are picked by WeekdayNumber's
 * Sunday-first count.
 */
#include "core/dates.h"

#include "core/numbers.h"

#include <QStringList>

namespace kalmora::platform
{

namespace
{

// Pads to `width` digits with a pattern of that many zeros: Digits(7, 2) gives "07". A longer
// value is not cut, so year 12345 with width 4 gives "12345".
QString Digits(int value, int width)
{
    return FormatNumber(value, QString(width, QLatin1Char('0')));
}

bool AllDigits(const QString &text)
{
    // An empty part, as in "2004//09", is refused here.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

QString FormatDate(const QDateTime &dateTime, const QString &pattern)
{
    const QDate date = dateTime.date();
    if (!date.isValid())
        return {};
    // Only this overload has a real time to write; the date overload fills the same pattern with
    // "000000".
    if (pattern == QLatin1String("yyyymmddhhmmss")) {
        const QTime time = dateTime.time();
        return Digits(date.year(), 4) + Digits(date.month(), 2) + Digits(date.day(), 2) + Digits(time.hour(), 2)
            + Digits(time.minute(), 2) + Digits(time.second(), 2);
    }
    return FormatDate(date, pattern);
}

QString FormatDate(QDate date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    if (pattern == QLatin1String("yyyy/mm"))
        return Digits(date.year(), 4) + QLatin1Char('/') + Digits(date.month(), 2);
    if (pattern == QLatin1String("yyyymm"))
        return Digits(date.year(), 4) + Digits(date.month(), 2);
    if (pattern == QLatin1String("yyyymmdd"))
        return Digits(date.year(), 4) + Digits(date.month(), 2) + Digits(date.day(), 2);
    if (pattern == QLatin1String("yyyymmddhhmmss"))
        return Digits(date.year(), 4) + Digits(date.month(), 2) + Digits(date.day(), 2) + QStringLiteral("000000");
    if (pattern == QLatin1String("aaa"))
        return WeekdayName(date);
    return {};
}

QString WeekdayName(QDate date)
{
    static const QString names[] = { QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
        QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土") };
    const int number = WeekdayNumber(date);
    // Indexes from 0: Sunday (Qt 7) gives 7 % 7 + 1 = 1 and names[0] "日", and Monday (Qt 1) gives
    // 2 and "月".
    return number == 0 ? QString() : names[number - 1];
}

int WeekdayNumber(QDate date)
{
    if (!date.isValid())
        return 0;
    // Qt counts Monday = 1 to Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

std::optional<QDate> ParseDateText(const QString &text)
{
    // " 2004/7/9 " splits into three parts; "2004/07/09/" gives four and is refused.
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString part = parts[i].trimmed();
        // At most four digits for the year and two for month and day keep the numbers in range.
        if (!AllDigits(part) || part.size() > (i == 0 ? 4 : 2))
            return std::nullopt;
        numbers[i] = part.toInt();
    }
    if (numbers[0] < 1)
        return std::nullopt;
    // QDate checks month, day and leap years: "2003/02/29" gives nothing, "2004/02/29" gives a
    // date.
    const QDate date(numbers[0], numbers[1], numbers[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QDate AddMonths(QDate date, int months)
{
    // QDate::addMonths keeps the day when it exists in the target month and clips it otherwise.
    return date.addMonths(months);
}

} // namespace kalmora::platform
