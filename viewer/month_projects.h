#pragma once
// The project each month of the year shows: kept in KALMORA.ini in a section of its own,
// "[MonthProjects]", with the keys "Month1" to "Month12" (a project name; empty or absent: the month
// has none). Older viewers never read the section and the maker never writes it, and the profile
// writer keeps every other line of the file as it was.

#include <QString>

namespace kalmora::viewer
{

inline constexpr const char *kMonthProjectsSection = "MonthProjects";

// The project assigned to `month` (1 to 12); empty when it has none or `month` is out of range.
QString MonthProject(const QString &appDir, int month);

// Assigns `name` to `month` (1 to 12); an empty `name` clears the month. False when the value could
// not be written, when `month` is out of range or when `name` is no project name.
bool SetMonthProject(const QString &appDir, int month, const QString &name);

// What the viewer shows at the start of `month`: the month's project when one is assigned and its
// project file and picture are there, else `shown`. A month whose project is missing logs the fact
// and keeps `shown`.
QString ProjectForMonth(const QString &appDir, int month, const QString &shown);

} // namespace kalmora::viewer
