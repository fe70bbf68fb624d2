#include "calendar/shown_holidays.h"

#include "calendar/holiday_file.h"
#include "calendar/holidays.h"

#include <QDir>

namespace kalmora::calendar
{

namespace
{

HolidayList &Installed()
{
    static HolidayList list;
    return list;
}

} // namespace

void InstallHolidayList(HolidayList list)
{
    Installed() = std::move(list);
}

void LoadHolidayFile(const QString &appDir)
{
    InstallHolidayList(ReadHolidayFile(QDir(appDir).filePath(QString::fromLatin1(kHolidayFileName))));
}

QString ShownHolidayName(QDate date, bool substitute)
{
    const HolidayList &list = Installed();
    if (date.isValid() && list.coversYear(date.year()))
        return list.name(date, substitute);
    return HolidayName(date, substitute);
}

bool IsShownHoliday(QDate date, bool substitute)
{
    const HolidayList &list = Installed();
    if (date.isValid() && list.coversYear(date.year()))
        return !list.name(date, substitute).isEmpty();
    return CheckHoliday(date, substitute);
}

} // namespace kalmora::calendar
