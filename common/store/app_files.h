#pragma once
// The files the two programs share in the application folder: KALMORA.ini, cprj/<name>.cpj and
// pict/<name>.bmp. Every function takes the application folder as its first argument.

#include <QString>

namespace kalmora::store
{

inline constexpr const char *kProjectExtension = ".cpj";

QString IniPath(const QString &appDir);
QString ProjectFolder(const QString &appDir);
QString PictureFolder(const QString &appDir);
QString ProjectFilePath(const QString &appDir, const QString &name);
QString PictureFilePath(const QString &appDir, const QString &name);

// Whether `name` can name a project: not empty, not "." or "..", and free of "/" and NUL, so that
// its two files are inside cprj/ and pict/. A stored name that is not one (a hand-edited LastName)
// is a missing project.
bool IsProjectName(const QString &name);

// The project file of `name` as it is on disk: ProjectFilePath, or, when that is missing, a file of
// the project folder named `name` with ".cpj" in another letter case ("x.CPJ"). ProjectFilePath
// when there is neither; empty when `name` is not a project name.
QString ExistingProjectFilePath(const QString &appDir, const QString &name);

// One value of KALMORA.ini, trimmed; empty when absent or unreadable.
QString ReadIni(const QString &appDir, const QString &section, const QString &key);
// Returns false when the value could not be written (the programs carry on regardless).
bool WriteIni(const QString &appDir, const QString &section, const QString &key, const QString &value);

// The same on the project file of `name`. WriteProjectValue creates the project folder and file
// when missing; both refuse a name that is not a project name.
QString ReadProjectValue(const QString &appDir, const QString &name, const QString &section, const QString &key);
bool WriteProjectValue(
    const QString &appDir, const QString &name, const QString &section, const QString &key, const QString &value);

// The viewer's window position (twips) into the existing project file of `name`. A project file that
// is missing (deleted while the viewer showed it) is not created: false.
bool WriteProjectPosition(const QString &appDir, const QString &name, int twipsX, int twipsY);

} // namespace kalmora::store
