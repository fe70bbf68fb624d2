/*
 * Builds the paths of the shared ini file and of the project and picture files under the
 * application folder, and reads and writes their values through the profile-file functions. Every
 * project access first checks the name with IsProjectName and then finds the file on disk with
 * ExistingProjectFilePath. A project stored as "x.CPJ" is therefore read and updated in place, not
 * shadowed by a new "x.cpj". Every write result is passed, with its path and key, to
 * WarnIfUnwritten.
 */
#include "store/app_files.h"

#include "files/app_folder.h"
#include "files/profile_file.h"
#include "store/project_settings.h"
#include "store/store_log.h"

#include <QDir>
#include <QFileInfo>

namespace kalmora::store
{

using platform::JoinPath;

QString IniPath(const QString &appDir)
{
    return JoinPath(appDir, QStringLiteral("KALMORA.ini"));
}
QString ProjectFolder(const QString &appDir)
{
    return JoinPath(appDir, QStringLiteral("cprj"));
}
QString PictureFolder(const QString &appDir)
{
    return JoinPath(appDir, QStringLiteral("pict"));
}

QString ProjectFilePath(const QString &appDir, const QString &name)
{
    return JoinPath(ProjectFolder(appDir), name + QLatin1String(kProjectExtension));
}

QString PictureFilePath(const QString &appDir, const QString &name)
{
    return JoinPath(PictureFolder(appDir), name + QStringLiteral(".bmp"));
}

bool IsProjectName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

QString ExistingProjectFilePath(const QString &appDir, const QString &name)
{
    if (!IsProjectName(name))
        return {};
    const QString exact = ProjectFilePath(appDir, name);
    // isSymLink also accepts a dangling link, which exists() reports as absent, so that exact name
    // is still used.
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    const QDir folder(ProjectFolder(appDir));
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // The length check (name plus the four characters of ".cpj") and the case-sensitive prefix
        // accept only a differently cased extension: for "x", "x.CPJ" matches, but "X.cpj" and
        // "xy.cpj" do not. Among several variants, the first in QDir::Name order wins.
        if (file.size() == name.size() + 4 && file.startsWith(name)
            && file.endsWith(QLatin1String(kProjectExtension), Qt::CaseInsensitive))
            return folder.filePath(file);
    }
    // When neither exists, the exact path is returned, and a write creates the file there.
    return exact;
}

QString ReadIni(const QString &appDir, const QString &section, const QString &key)
{
    return platform::ReadProfileString(IniPath(appDir), section, key);
}

bool WriteIni(const QString &appDir, const QString &section, const QString &key, const QString &value)
{
    return WarnIfUnwritten(platform::WriteProfileString(IniPath(appDir), section, key, value), IniPath(appDir), key);
}

QString ReadProjectValue(const QString &appDir, const QString &name, const QString &section, const QString &key)
{
    if (!IsProjectName(name))
        return {};
    return platform::ReadProfileString(ExistingProjectFilePath(appDir, name), section, key);
}

bool WriteProjectValue(
    const QString &appDir, const QString &name, const QString &section, const QString &key, const QString &value)
{
    if (!IsProjectName(name))
        return false;
    // The first project written creates the project folder.
    if (!QDir().mkpath(ProjectFolder(appDir)))
        return WarnIfUnwritten(false, ProjectFilePath(appDir, name), key);
    // The path is resolved after the folder exists, so an existing case variant is updated instead
    // of a second file appearing beside it.
    const QString path = ExistingProjectFilePath(appDir, name);
    return WarnIfUnwritten(platform::WriteProfileString(path, section, key, value), path, key);
}

bool WriteProjectPosition(const QString &appDir, const QString &name, int twipsX, int twipsY)
{
    if (!IsProjectName(name))
        return false;
    // The project folder is not created here, unlike in WriteProjectValue.
    const QString path = ExistingProjectFilePath(appDir, name);
    const QString section = QLatin1String(kProjectSection);
    const auto write = [&](const char *key, int value) {
        return WarnIfUnwritten(platform::WriteProfileString(path, section, QLatin1String(key), QString::number(value),
                                   platform::ProfileWrite::ExistingFile),
            path, QLatin1String(key));
    };
    const bool x = write(ProjectKeyOf(&ProjectSettings::VXX), twipsX);
    const bool y = write(ProjectKeyOf(&ProjectSettings::VYY), twipsY);
    // Both keys are written even when the first write fails; the result is true only when both
    // succeed.
    return x && y;
}

} // namespace kalmora::store
