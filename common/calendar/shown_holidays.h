#pragma once
// The holidays the programs show: the built-in rules (CheckHoliday, HolidayName), except for the
// years a holiday list from the application folder covers, where that list alone decides.
// The list is set once at start-up, on the user-interface thread, before the first drawing.

#include "calendar/holiday_list.h"

#include <QDate>
#include <QString>

namespace kalmora::calendar
{

// Replaces the list in use (an empty list: the rules everywhere).
void InstallHolidayList(HolidayList list);

// Reads "holidays.csv" from the application folder `appDir` and installs it; without the file the
// rules apply everywhere.
void LoadHolidayFile(const QString &appDir);

// The name of the holiday `date` is, empty when it is none; as HolidayName for years the installed
// list does not cover.
QString ShownHolidayName(QDate date, bool substitute);

// Whether `date` is shown as a holiday: as CheckHoliday for years the installed list does not cover.
bool IsShownHoliday(QDate date, bool substitute);

} // namespace kalmora::calendar
