#!/usr/bin/env python3
"""Writes the reference list of Japanese public holidays 1955-2050 that the holiday name test
compares against (tests/unit/calendar/holiday_names_reference.csv).

The list is built here on its own, not from the program's rules:

* The holidays of the law are written down as the law's history: each holiday with the years of
  each of its dates and names, as the amendments of 1966, 1973, 1985, 1989, 1995, 1998, 2001, 2005,
  2014, 2017 and 2018 and the Olympic special measures set them, and the one-off days of the
  special laws (the weddings of 1959 and 1993, the funeral of 1989, the enthronement ceremonies of
  1990 and 2019).
* The equinox days are not taken from any closed formula: they are the dates, in Japan Standard
  Time, of the moment of the equinox computed from the Sun's position (the mean equinox series and
  periodic terms of the astronomical almanac method, corrected from terrestrial to universal time).
  For 1955-2027 these are the days the government published; later years are the same computation.
* Substitute holidays (from 12 April 1973) and the people's holidays between two holidays (from
  27 December 1985) are found by walking the calendar of that year's holidays, as the law words them.

Names: the official lists call both kinds of added day "休日"; here they keep the names of the
articles of the law, "振替休日" and "国民の休日", and the two 2019 days that the official list
calls "休日（祝日扱い）" carry the names of their special law.

Run: python3 tools/holidays/make_holiday_reference.py > tests/unit/calendar/holiday_names_reference.csv
"""

import datetime as dt
import math
import sys

FIRST_YEAR = 1955
LAST_YEAR = 2050

# ---- The Sun: the moment of the March and September equinoxes --------------------------------

# Mean equinox, Julian Ephemeris Day, for Y = (year - 2000) / 1000 (valid 1000-3000).
MEAN_EQUINOX = {
    3: (2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057),
    9: (2451810.21715, 365242.01767, -0.11575, 0.00337, 0.00078),
}

# Periodic terms A, B (degrees), C (degrees per century).
PERIODIC_TERMS = [
    (485, 324.96, 1934.136), (203, 337.23, 32964.467), (199, 342.08, 20.186),
    (182, 27.85, 445267.112), (156, 73.14, 45036.886), (136, 171.52, 22518.443),
    (77, 222.54, 65928.934), (74, 296.72, 3034.906), (70, 243.58, 9037.513),
    (58, 119.81, 33718.147), (52, 297.17, 150.678), (50, 21.02, 2281.226),
    (45, 247.54, 29929.562), (44, 325.15, 31555.956), (29, 60.93, 4443.417),
    (18, 155.12, 67555.328), (17, 288.79, 4562.452), (16, 198.04, 62894.029),
    (14, 199.76, 31436.921), (12, 95.39, 14577.848), (12, 287.11, 31931.756),
    (12, 320.81, 34777.259), (9, 227.73, 1222.114), (8, 15.45, 16859.074),
]


def delta_t_seconds(year):
    """Terrestrial minus universal time: measured values to 2020, a slow rise after."""
    table = [(1950, 29.1), (1960, 33.2), (1970, 40.2), (1980, 50.5), (1990, 56.9),
             (2000, 63.8), (2010, 66.1), (2020, 69.4), (2030, 71.0), (2050, 76.0)]
    for (y0, t0), (y1, t1) in zip(table, table[1:]):
        if y0 <= year <= y1:
            return t0 + (t1 - t0) * (year - y0) / (y1 - y0)
    return table[-1][1]


def equinox_day_jst(year, month):
    """Day of the month, in Japan Standard Time, on which the equinox of `month` falls."""
    y = (year - 2000) / 1000.0
    a, b, c, d, e = MEAN_EQUINOX[month]
    jde0 = a + b * y + c * y ** 2 + d * y ** 3 + e * y ** 4
    t = (jde0 - 2451545.0) / 36525.0
    w = math.radians(35999.373 * t - 2.47)
    dl = 1 + 0.0334 * math.cos(w) + 0.0007 * math.cos(2 * w)
    s = sum(a_ * math.cos(math.radians(b_ + c_ * t)) for a_, b_, c_ in PERIODIC_TERMS)
    jde = jde0 + 0.00001 * s / dl
    jd_ut = jde - delta_t_seconds(year) / 86400.0
    # Julian Day 2440587.5 is 1970-01-01 00:00 UT.
    moment = dt.datetime(1970, 1, 1) + dt.timedelta(days=jd_ut - 2440587.5)
    jst = moment + dt.timedelta(hours=9)
    assert jst.month == month, (year, month, jst)
    return jst.day


# ---- The holidays of the law, by year ----------------------------------------------------------


def nth_monday(year, month, n):
    first = dt.date(year, month, 1)
    offset = (0 - first.weekday()) % 7  # weekday(): Monday = 0
    return first + dt.timedelta(days=offset + 7 * (n - 1))


def named_holidays(year):
    """The dated holidays of `year` with their names (no substitute or in-between days)."""
    days = {}

    def add(date, name):
        assert date not in days, (date, name, days.get(date))
        days[date] = name

    d = lambda m, day: dt.date(year, m, day)
    add(d(1, 1), "元日")
    add(d(1, 15) if year <= 1999 else nth_monday(year, 1, 2), "成人の日")
    if year >= 1967:
        add(d(2, 11), "建国記念の日")
    if year >= 2020:
        add(d(2, 23), "天皇誕生日")
    add(d(3, equinox_day_jst(year, 3)), "春分の日")
    add(d(4, 29), "天皇誕生日" if year <= 1988 else "みどりの日" if year <= 2006 else "昭和の日")
    add(d(5, 3), "憲法記念日")
    if year >= 2007:
        add(d(5, 4), "みどりの日")
    add(d(5, 5), "こどもの日")
    if 1996 <= year <= 2002:
        add(d(7, 20), "海の日")
    elif year == 2020:
        add(d(7, 23), "海の日")
    elif year == 2021:
        add(d(7, 22), "海の日")
    elif year >= 2003:
        add(nth_monday(year, 7, 3), "海の日")
    if year == 2020:
        add(d(8, 10), "山の日")
    elif year == 2021:
        add(d(8, 8), "山の日")
    elif year >= 2016:
        add(d(8, 11), "山の日")
    if 1966 <= year <= 2002:
        add(d(9, 15), "敬老の日")
    elif year >= 2003:
        add(nth_monday(year, 9, 3), "敬老の日")
    add(d(9, equinox_day_jst(year, 9)), "秋分の日")
    if 1966 <= year <= 1999:
        add(d(10, 10), "体育の日")
    elif 2000 <= year <= 2019:
        add(nth_monday(year, 10, 2), "体育の日")
    elif year == 2020:
        add(d(7, 24), "スポーツの日")
    elif year == 2021:
        add(d(7, 23), "スポーツの日")
    elif year >= 2022:
        add(nth_monday(year, 10, 2), "スポーツの日")
    add(d(11, 3), "文化の日")
    add(d(11, 23), "勤労感謝の日")
    if 1989 <= year <= 2018:
        add(d(12, 23), "天皇誕生日")
    # One-off days of special laws.
    special = {
        dt.date(1959, 4, 10): "結婚の儀",
        dt.date(1989, 2, 24): "大喪の礼",
        dt.date(1990, 11, 12): "即位礼正殿の儀",
        dt.date(1993, 6, 9): "結婚の儀",
        dt.date(2019, 5, 1): "天皇の即位の日",
        dt.date(2019, 10, 22): "即位礼正殿の儀の行われる日",
    }
    for date, name in special.items():
        if date.year == year:
            add(date, name)
    return days


SUBSTITUTES_FROM = dt.date(1973, 4, 12)
BETWEEN_DAYS_FROM = dt.date(1985, 12, 27)
LONG_SUBSTITUTES_FROM = 2007  # the first non-holiday after a Sunday holiday, not only Monday


def holidays_of(year):
    # Neighbouring years too, for runs across the turn of the year.
    named = {}
    for y in (year - 1, year, year + 1):
        named.update(named_holidays(y))
    result = {k: v for k, v in named.items() if k.year == year}
    one = dt.timedelta(days=1)
    for date, name in sorted(named.items()):
        if date.weekday() != 6 or date < SUBSTITUTES_FROM - one:
            continue
        # A holiday on a Sunday: the next day that is no holiday (before 2007: only the Monday).
        nxt = date + one
        if date.year >= LONG_SUBSTITUTES_FROM:
            while nxt in named:
                nxt += one
        if nxt not in named and nxt.year == year and nxt >= SUBSTITUTES_FROM:
            result[nxt] = "振替休日"
    day = dt.date(year, 1, 1)
    while day.year == year:
        if (day >= BETWEEN_DAYS_FROM and day not in result and (day - one) in named and (day + one) in named
                and (day.year >= LONG_SUBSTITUTES_FROM or day.weekday() != 6)):
            result[day] = "国民の休日"
        day += one
    return result


def main():
    out = sys.stdout
    out.write("国民の祝日・休日月日,国民の祝日・休日名称\n")
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        for date, name in sorted(holidays_of(year).items()):
            out.write(f"{date.year}/{date.month}/{date.day},{name}\n")


if __name__ == "__main__":
    main()
