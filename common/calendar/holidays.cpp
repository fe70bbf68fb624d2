#include "calendar/holidays.h"

#include "calendar/equinox.h"

namespace kalmora::calendar
{

namespace
{

constexpr int kFirstHolidayYear = 1948;
constexpr int kFirstYearOfCurrentLaw = 2003;
// From this year a substitute day is the first non-holiday after a Sunday holiday, and a day
// between two holidays no longer has to avoid Sundays and substitute days.
constexpr int kFirstYearOfLongSubstitutes = 2007;
// 29 April became Showa Day and 4 May Greenery Day in the same year.
constexpr int kFirstYearOfShowaDay = 2007;
// Health and Sports Day was renamed Sports Day.
constexpr int kFirstYearOfSportsDay = 2020;

bool IsMonday(QDate date)
{
    return date.dayOfWeek() == Qt::Monday;
}
bool IsSunday(QDate date)
{
    return date.dayOfWeek() == Qt::Sunday;
}

// The n-th (1-based) Monday of a month falls on day 7n-6 to 7n.
bool IsNthMonday(QDate date, int n)
{
    return IsMonday(date) && (date.day() + 6) / 7 == n;
}

// The rule table the programs have always carried, used as it stands for every date up to 2002.
// The first rule that matches wins; the order follows the table.
bool LegacyHoliday(QDate date, bool substitute)
{
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    const bool substituteMonday = substitute && IsMonday(date);
    auto is = [&](int month, int day) { return m == month && d == day; };

    if (y < kFirstHolidayYear)
        return false;
    if (is(1, 1) || is(4, 29) || is(5, 3) || is(5, 5) || is(11, 3) || is(11, 23))
        return true;
    if (substituteMonday && (is(1, 2) || is(4, 30) || is(5, 4) || is(5, 6) || is(11, 4) || is(11, 24)))
        return true;
    if (y >= 1966) {
        if (is(2, 11) || is(9, 15))
            return true;
        if (substituteMonday && (is(2, 12) || is(9, 16)))
            return true;
    }
    if ((y >= 1989 && is(12, 23)) || (y >= 1995 && is(7, 20)))
        return true;
    if (substituteMonday && ((y >= 1989 && is(12, 24)) || (y >= 1995 && is(7, 21))))
        return true;
    if ((y <= 1999 && is(1, 15)) || (y >= 1966 && y <= 1999 && is(10, 10)))
        return true;
    if (substituteMonday && ((y <= 1999 && is(1, 16)) || (y >= 1966 && y <= 1999 && is(10, 11))))
        return true;
    if (y >= 2000 && IsMonday(date) && (m == 1 || m == 10) && d >= 8 && d <= 14)
        return true;
    const int spring = LegacySpringEquinoxDay(y);
    const int autumn = LegacyAutumnEquinoxDay(y);
    if ((m == 3 && d == spring) || (m == 9 && d == autumn))
        return true;
    if (substituteMonday && ((m == 3 && d - 1 == spring) || (m == 9 && d - 1 == autumn)))
        return true;
    // 4 May between two holidays, Tuesday to Saturday only.
    if (y >= 1985 && is(5, 4) && date.dayOfWeek() != Qt::Sunday && date.dayOfWeek() != Qt::Monday)
        return true;
    return false;
}

// The names of the holidays, as the law and the special laws call them.
namespace name
{
constexpr const char *NewYear = "元日";
constexpr const char *ComingOfAge = "成人の日";
constexpr const char *Foundation = "建国記念の日";
constexpr const char *EmperorsBirthday = "天皇誕生日";
constexpr const char *SpringEquinox = "春分の日";
constexpr const char *Showa = "昭和の日";
constexpr const char *Greenery = "みどりの日";
constexpr const char *Constitution = "憲法記念日";
constexpr const char *Children = "こどもの日";
constexpr const char *Marine = "海の日";
constexpr const char *Mountain = "山の日";
constexpr const char *RespectForTheAged = "敬老の日";
constexpr const char *AutumnEquinox = "秋分の日";
constexpr const char *HealthAndSports = "体育の日";
constexpr const char *Sports = "スポーツの日";
constexpr const char *Culture = "文化の日";
constexpr const char *LabourThanksgiving = "勤労感謝の日";
constexpr const char *Substitute = "振替休日";
constexpr const char *BetweenHolidays = "国民の休日";
constexpr const char *Enthronement = "天皇の即位の日";
constexpr const char *EnthronementCeremony = "即位礼正殿の儀の行われる日";
} // namespace name

// The name of a holiday named by the current law (not a substitute day, not a day between
// holidays); nullptr on any other day.
const char *NamedHolidayName(QDate date)
{
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();

    switch (m) {
    case 1:
        return d == 1 ? name::NewYear : IsNthMonday(date, 2) ? name::ComingOfAge : nullptr;
    case 2:
        return d == 11 ? name::Foundation : (y >= 2020 && d == 23) ? name::EmperorsBirthday : nullptr;
    case 3:
        return d == SpringEquinoxDay(y) ? name::SpringEquinox : nullptr;
    case 4:
        return d != 29 ? nullptr : y >= kFirstYearOfShowaDay ? name::Showa : name::Greenery;
    case 5:
        if (d == 3)
            return name::Constitution;
        if (y >= kFirstYearOfShowaDay && d == 4)
            return name::Greenery;
        if (d == 5)
            return name::Children;
        return (y == 2019 && d == 1) ? name::Enthronement : nullptr;
    case 7:
        // The Olympic years moved Marine Day and Sports Day into July.
        if (y == 2020)
            return d == 23 ? name::Marine : d == 24 ? name::Sports : nullptr;
        if (y == 2021)
            return d == 22 ? name::Marine : d == 23 ? name::Sports : nullptr;
        return IsNthMonday(date, 3) ? name::Marine : nullptr;
    case 8:
        if (y == 2020)
            return d == 10 ? name::Mountain : nullptr;
        if (y == 2021)
            return d == 8 ? name::Mountain : nullptr;
        return (y >= 2016 && d == 11) ? name::Mountain : nullptr;
    case 9:
        return IsNthMonday(date, 3)    ? name::RespectForTheAged
            : d == AutumnEquinoxDay(y) ? name::AutumnEquinox
                                       : nullptr;
    case 10:
        if (y == 2020 || y == 2021)
            return nullptr;
        if (IsNthMonday(date, 2))
            return y >= kFirstYearOfSportsDay ? name::Sports : name::HealthAndSports;
        return (y == 2019 && d == 22) ? name::EnthronementCeremony : nullptr;
    case 11:
        return d == 3 ? name::Culture : d == 23 ? name::LabourThanksgiving : nullptr;
    case 12:
        return (y <= 2018 && d == 23) ? name::EmperorsBirthday : nullptr;
    default:
        return nullptr;
    }
}

bool NamedHoliday(QDate date)
{
    return NamedHolidayName(date) != nullptr;
}

// The name of a day the old rule table makes a holiday without its substitute rules; nullptr on
// any other day. The names follow the years of the law: 29 April was the Emperor's Birthday up to
// 1988 and Greenery Day from 1989, and the day between 3 and 5 May is the people's holiday.
const char *LegacyName(QDate date)
{
    const int y = date.year();
    const int m = date.month();
    const int d = date.day();
    auto is = [&](int month, int day) { return m == month && d == day; };

    if (is(1, 1))
        return name::NewYear;
    if (is(4, 29))
        return y <= 1988 ? name::EmperorsBirthday : name::Greenery;
    if (is(5, 3))
        return name::Constitution;
    if (is(5, 5))
        return name::Children;
    if (is(11, 3))
        return name::Culture;
    if (is(11, 23))
        return name::LabourThanksgiving;
    if (is(2, 11))
        return name::Foundation;
    if (is(9, 15))
        return name::RespectForTheAged;
    if (is(12, 23))
        return name::EmperorsBirthday;
    if (is(7, 20))
        return name::Marine;
    if (is(1, 15) || (m == 1 && IsMonday(date)))
        return name::ComingOfAge;
    if (is(10, 10) || (m == 10 && IsMonday(date)))
        return name::HealthAndSports;
    if (m == 3)
        return name::SpringEquinox;
    if (m == 9)
        return name::AutumnEquinox;
    if (is(5, 4))
        return name::BetweenHolidays;
    return nullptr;
}

bool SubstituteDay(QDate date)
{
    if (NamedHoliday(date))
        return false;
    if (date.year() < kFirstYearOfLongSubstitutes)
        return IsMonday(date) && NamedHoliday(date.addDays(-1));
    // The first day after a Sunday holiday that is not itself a holiday: walk back over the run
    // of holidays just before this day and look for a Sunday in it.
    for (QDate before = date.addDays(-1); NamedHoliday(before); before = before.addDays(-1)) {
        if (IsSunday(before))
            return true;
    }
    return false;
}

bool DayBetweenHolidays(QDate date)
{
    if (NamedHoliday(date) || !NamedHoliday(date.addDays(-1)) || !NamedHoliday(date.addDays(1)))
        return false;
    if (date.year() < kFirstYearOfLongSubstitutes)
        return !IsSunday(date) && !SubstituteDay(date);
    return true;
}

const char *HolidayNameOf(QDate date, bool substitute)
{
    if (!CheckHoliday(date, substitute))
        return nullptr;
    if (date.year() < kFirstYearOfCurrentLaw)
        return CheckHoliday(date, false) ? LegacyName(date) : name::Substitute;
    if (const char *named = NamedHolidayName(date))
        return named;
    if (substitute && SubstituteDay(date))
        return name::Substitute;
    return name::BetweenHolidays;
}

} // namespace

bool CheckHoliday(QDate date, bool substitute)
{
    if (!date.isValid() || date.year() < kFirstHolidayYear)
        return false;
    if (date.year() < kFirstYearOfCurrentLaw)
        return LegacyHoliday(date, substitute);
    return NamedHoliday(date) || (substitute && SubstituteDay(date)) || DayBetweenHolidays(date);
}

QString HolidayName(QDate date, bool substitute)
{
    return QString::fromUtf8(HolidayNameOf(date, substitute));
}

} // namespace kalmora::calendar
