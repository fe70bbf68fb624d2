#include "platform/data_folder.h"

#include "platform/app_folder.h"
#include "platform/platform_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::platform
{

namespace
{

const QString kFolderName = QStringLiteral("kalmora");
const QString kSeededFolders[] = { QStringLiteral("cprj"), QStringLiteral("pict") };

void SetError(QString *error, const QString &text)
{
    if (error != nullptr)
        *error = text;
}

// Like `mkdir -p`, but folders made here are private to the user (0700), as the XDG rules ask for
// folders a program creates under the user's data home.
bool MakeFolderPath(const QString &path, QString *error)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !MakeFolderPath(parent, error))
        return false;
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST) {
        SetError(error, QStringLiteral("cannot create the folder %1: %2").arg(clean, qt_error_string(errno)));
        return false;
    }
    if (!QFileInfo(clean).isDir()) {
        SetError(error, QStringLiteral("%1 exists but is not a folder").arg(clean));
        return false;
    }
    return true;
}

// Copies through a temporary file of its own and links it into place without replacing anything,
// so an interrupted first start never leaves a half-copied file that later starts would take for
// the user's own, and the two programs starting at the same moment never trip over each other: the
// one that finds the file already there has nothing left to do.
bool CopyMissingFile(const QString &source, const QString &target, QString *error)
{
    const QFileInfo info(target);
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    QFile in(source);
    bool copied = part.open() && in.open(QIODevice::ReadOnly);
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        copied = !chunk.isEmpty() && part.write(chunk) == chunk.size();
    }
    copied = copied && part.flush() && ::fsync(part.handle()) == 0;
    if (!copied) {
        SetError(error, QStringLiteral("cannot copy %1 to %2").arg(source, target));
        return false;
    }
    part.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // link() never replaces: a file the user (or the other program) made in between is kept.
    if (::link(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target).constData()) == 0
        || errno == EEXIST)
        return true;
    // A file system without hard links: a rename that refuses to replace.
    if (::renameat2(AT_FDCWD, QFile::encodeName(part.fileName()).constData(), AT_FDCWD,
            QFile::encodeName(target).constData(), RENAME_NOREPLACE)
            == 0
        || errno == EEXIST)
        return true;
    SetError(error, QStringLiteral("cannot create %1: %2").arg(target, qt_error_string(errno)));
    return false;
}

} // namespace

DataFolderEnvironment DataFolderEnvironment::fromProcess()
{
    return { qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME") };
}

QString PerUserFolder(const DataFolderEnvironment &env)
{
    if (!env.xdgDataHome.isEmpty() && QDir::isAbsolutePath(env.xdgDataHome))
        return JoinPath(QDir::cleanPath(env.xdgDataHome), kFolderName);
    if (!env.home.isEmpty() && QDir::isAbsolutePath(env.home))
        return JoinPath(QDir::cleanPath(env.home), QStringLiteral(".local/share/") + kFolderName);
    return {};
}

bool IsWritableFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool UsesProgramFolder(const QString &programFolder)
{
    return IsWritableFolder(programFolder)
        && !QFileInfo::exists(JoinPath(programFolder, QString::fromLatin1(kInstalledMarker)));
}

bool SeedUserFolder(const QString &programFolder, const QString &userFolder, QString *error)
{
    for (const QString &sub : kSeededFolders) {
        const QString target = JoinPath(userFolder, sub);
        if (!MakeFolderPath(target, error))
            return false;
        const QDir source(JoinPath(programFolder, sub));
        if (!source.exists())
            continue;
        const QStringList names = source.entryList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : names) {
            const QString targetFile = JoinPath(target, name);
            if (QFileInfo::exists(targetFile) || QFileInfo(targetFile).isSymLink())
                continue;
            if (!CopyMissingFile(source.filePath(name), targetFile, error))
                return false;
        }
    }
    return true;
}

QString ChooseApplicationFolder(
    const QString &programFolder, bool useProgramFolder, const DataFolderEnvironment &env, QString *error)
{
    if (useProgramFolder)
        return programFolder;
    const QString userFolder = PerUserFolder(env);
    if (userFolder.isEmpty()) {
        SetError(error, QStringLiteral("neither XDG_DATA_HOME nor HOME names a folder"));
        return programFolder;
    }
    if (!SeedUserFolder(programFolder, userFolder, error))
        return programFolder;
    return userFolder;
}

QString ApplicationFolder()
{
    const QString programFolder = ProgramFolder();
    QString error;
    const QString folder = ChooseApplicationFolder(
        programFolder, UsesProgramFolder(programFolder), DataFolderEnvironment::fromProcess(), &error);
    if (!error.isEmpty())
        qCWarning(lcPlatform, "%s; using the folder %s", qPrintable(error), qPrintable(folder));
    return folder;
}

} // namespace kalmora::platform
