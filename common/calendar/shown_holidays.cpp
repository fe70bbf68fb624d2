/*
 * Answers holiday questions from the user's holiday file for each year that file covers and from
 * the built-in rules for every other year, so one year never mixes the two.
 */
#include "calendar/shown_holidays.h"

#include "calendar/holiday_file.h"
#include "calendar/holidays.h"

#include <QDir>

namespace kalmora::calendar
{

ShownHolidays::ShownHolidays(HolidayList list)
    : m_list(std::move(list))
{
}

ShownHolidays ShownHolidays::FromAppFolder(const QString &appDir)
{
    return ShownHolidays(ReadHolidayFile(QDir(appDir).filePath(QString::fromLatin1(kHolidayFileName))));
}

QString ShownHolidays::name(QDate date, bool substitute) const
{
    // An invalid date skips the list; the built-in rules answer no for it.
    if (date.isValid() && m_list.coversYear(date.year()))
        return m_list.name(date, substitute);
    return HolidayName(date, substitute);
}

bool ShownHolidays::isHoliday(QDate date, bool substitute) const
{
    if (date.isValid() && m_list.coversYear(date.year()))
        return !m_list.name(date, substitute).isEmpty();
    return CheckHoliday(date, substitute);
}

} // namespace kalmora::calendar
