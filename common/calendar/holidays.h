#pragma once

#include <QDate>
#include <QString>

namespace kalmora::calendar
{

// Whether `date` is a Japanese public holiday. Up to 2002 the fixed rule table the programs have
// always used; from 2003 on the holiday law as in force today (moved holidays, the Olympic years,
// substitute days, days between holidays). With `substitute` false, substitute days are not
// holidays. Dates before 1948 and invalid dates are never holidays.
bool CheckHoliday(QDate date, bool substitute);

// The Japanese name of the holiday CheckHoliday(date, substitute) finds, with the name the day had
// in its year ("体育の日" up to 2019, "スポーツの日" after; "みどりの日" on 29 April 1989-2006), or
// "振替休日" and "国民の休日" for the days the law adds. Empty exactly when CheckHoliday says no.
QString HolidayName(QDate date, bool substitute);

} // namespace kalmora::calendar
