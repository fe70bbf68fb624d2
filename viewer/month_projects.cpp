#include "viewer/month_projects.h"

#include "store/app_files.h"
#include "viewer/viewer_log.h"

#include <QFileInfo>

namespace kalmora::viewer
{
namespace
{

QString MonthKey(int month)
{
    return QStringLiteral("Month%1").arg(month);
}

} // namespace

QString MonthProject(const QString &appDir, int month)
{
    if (month < 1 || month > 12)
        return {};
    return store::ReadIni(appDir, QLatin1String(kMonthProjectsSection), MonthKey(month));
}

bool SetMonthProject(const QString &appDir, int month, const QString &name)
{
    if (month < 1 || month > 12 || (!name.isEmpty() && !store::IsProjectName(name)))
        return false;
    return store::WriteIni(appDir, QLatin1String(kMonthProjectsSection), MonthKey(month), name);
}

QString ProjectForMonth(const QString &appDir, int month, const QString &shown)
{
    const QString assigned = MonthProject(appDir, month);
    if (assigned.isEmpty())
        return shown;
    // A project without its file or its picture would bring a message box up at midnight, with
    // nobody there to close it: such a month keeps the project shown, and the log says why.
    if (!store::IsProjectName(assigned) || !QFileInfo(store::ExistingProjectFilePath(appDir, assigned)).isFile()
        || !QFileInfo(store::PictureFilePath(appDir, assigned)).isFile()) {
        qCWarning(lcViewer, "the project of month %d, %s, is not there: %s stays", month, qPrintable(assigned),
            qPrintable(shown));
        return shown;
    }
    return assigned;
}

} // namespace kalmora::viewer
