#pragma once
// The holidays the programs show: the built-in rules (CheckHoliday, HolidayName), except for the
// years a holiday list from the application folder covers, where that list alone decides.
// Each program reads the list once at start-up and hands the object to whatever draws or names
// days, as it hands over the clock; nothing here is process-wide.

#include "calendar/holiday_list.h"

#include <QDate>
#include <QString>

namespace kalmora::calendar
{

class ShownHolidays
{
public:
    // The rules everywhere.
    ShownHolidays() = default;
    // `list` for the years it covers, the rules elsewhere (an empty list: the rules everywhere).
    explicit ShownHolidays(HolidayList list);

    // Reads "holidays.csv" from the application folder `appDir`; without the file the rules apply
    // everywhere.
    static ShownHolidays FromAppFolder(const QString &appDir);

    // The name of the holiday `date` is, empty when it is none; as HolidayName for years the list
    // does not cover.
    QString name(QDate date, bool substitute) const;

    // Whether `date` is shown as a holiday: as CheckHoliday for years the list does not cover.
    bool isHoliday(QDate date, bool substitute) const;

private:
    HolidayList m_list;
};

} // namespace kalmora::calendar
