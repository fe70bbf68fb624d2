#include "store/project_settings.h"

#include "core/numbers.h"
#include "files/profile_file.h"
#include "store/app_files.h"

#include <QDir>
#include <algorithm>

namespace kalmora::store
{

ProjectSettings ReadProjectSettings(const QString &appDir, const QString &name)
{
    ProjectSettings s;
    if (!IsProjectName(name))
        return s;
    // One read and one parse for all the values.
    const platform::ProfileValues file = platform::ReadProfile(ExistingProjectFilePath(appDir, name));
    const QString section = QLatin1String(kProjectSection);
    for (const ProjectField &field : kProjectFields)
        s.*field.member = platform::ToInt32(platform::LeadingNumber(file.value(section, QLatin1String(field.key))));
    return s;
}

QStringList ListProjectNames(const QString &appDir)
{
    // Ordinary files only (no folders, no FIFOs or devices, no hidden files such as a write in
    // progress); a missing folder lists as empty.
    const QDir folder(ProjectFolder(appDir));
    const QStringList files = folder.entryList(QDir::Files, QDir::NoSort);
    QStringList names;
    names.reserve(files.size());
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(kProjectExtension), Qt::CaseInsensitive))
            continue;
        const QString name = file.chopped(4);
        if (IsProjectName(name))
            names << name;
    }
    // Plain code-point order, the same on every machine whatever the locale.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    // "a.cpj" and "a.CPJ" are one project for the viewer.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace kalmora::store
