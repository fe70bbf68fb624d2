#pragma once
// The optional file "holidays.csv" in the application folder: a holiday list the user puts there
// (the one the Cabinet Office publishes, or an edited copy) to correct the built-in rules.

#include "calendar/holiday_list.h"

#include <QString>

namespace kalmora::calendar
{

inline constexpr char kHolidayFileName[] = "holidays.csv";

// A larger file is not a holiday list (the government's list of every holiday since 1955 is about
// 40 KB) and is not read at all.
inline constexpr qint64 kMaxHolidayFileBytes = 1024 * 1024;

// The list in the file at `path`, each line UTF-8 or Shift_JIS (decided per line, so that one line
// saved on Windows does not garble the others). Only a regular file up to
// kMaxHolidayFileBytes is read; a missing file gives an empty list quietly, any other file that
// cannot be used an empty list with a logged warning, and each skipped line is logged.
HolidayList ReadHolidayFile(const QString &path);

} // namespace kalmora::calendar
