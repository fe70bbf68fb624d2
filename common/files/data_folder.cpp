#include "files/data_folder.h"

#include "core/platform_log.h"
#include "files/app_folder.h"
#include "files/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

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
    QString failed;
    if (MakeFolders(path, 0700, &failed))
        return true;
    if (errno == EEXIST)
        SetError(error, QStringLiteral("%1 exists but is not a folder").arg(failed));
    else
        SetError(error, QStringLiteral("cannot create the folder %1: %2").arg(failed, qt_error_string(errno)));
    return false;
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

void AddNote(QString *error, const QString &text)
{
    if (error != nullptr)
        *error = error->isEmpty() ? text : *error + QStringLiteral("; ") + text;
}

// A private folder of this session in the temporary folder, the last resort when no folder of the
// user's can be used: made new (0700) and so the user's alone.
QString PrivateSessionFolder()
{
    QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/kalmora-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return QFile::decodeName(pattern);
}

bool OwnedByUserOrSystem(const struct stat &info)
{
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

} // namespace

QString FolderDistrust(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // Every link on the way is the user's or the system's: another user's link could be pointed
    // elsewhere at any time.
    for (qsizetype slash = clean.indexOf(u'/', 1);; slash = clean.indexOf(u'/', slash + 1)) {
        const QString prefix = slash < 0 ? clean : clean.left(slash);
        struct stat info = {};
        if (::lstat(QFile::encodeName(prefix).constData(), &info) != 0)
            return QStringLiteral("%1 cannot be examined: %2").arg(prefix, qt_error_string(errno));
        if (S_ISLNK(info.st_mode) && !OwnedByUserOrSystem(info))
            return QStringLiteral("%1 is a link made by another user (uid %2)").arg(prefix).arg(info.st_uid);
        if (slash < 0)
            break;
    }
    char *resolved = ::realpath(QFile::encodeName(clean).constData(), nullptr);
    if (resolved == nullptr)
        return QStringLiteral("%1 cannot be examined: %2").arg(clean, qt_error_string(errno));
    QByteArray path(resolved);
    ::free(resolved);
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(clean);
    if (!OwnedByUserOrSystem(info))
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(clean).arg(info.st_uid);
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("%1 may be written by other users (mode %2)")
            .arg(clean)
            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    // The folders above: another user who may rename entries in one of them could put a folder of
    // theirs in this one's place. A sticky folder (such as /tmp) lets no one rename what is not theirs.
    while (path.size() > 1) {
        path.truncate(std::max<qsizetype>(path.lastIndexOf('/'), 1));
        if (::stat(path.constData(), &info) != 0)
            return QStringLiteral("%1 cannot be examined: %2").arg(QFile::decodeName(path), qt_error_string(errno));
        if (!OwnedByUserOrSystem(info))
            return QStringLiteral("%1 lies in %2, which belongs to another user (uid %3)")
                .arg(clean, QFile::decodeName(path))
                .arg(info.st_uid);
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
            return QStringLiteral("%1 lies in %2, which other users may write to").arg(clean, QFile::decodeName(path));
    }
    return {};
}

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
    if (useProgramFolder) {
        const QString distrust = FolderDistrust(programFolder);
        if (distrust.isEmpty())
            return programFolder;
        AddNote(error, QStringLiteral("the program folder is not used for the settings: %1").arg(distrust));
    }
    // The user's data folder, or, when XDG_DATA_HOME names one that cannot be used, the one under
    // HOME that the XDG rules name when it is unset.
    QStringList candidates { PerUserFolder(env) };
    if (!env.xdgDataHome.isEmpty())
        candidates << PerUserFolder({ QString(), env.home });
    candidates.removeAll(QString());
    candidates.removeDuplicates();
    if (candidates.isEmpty())
        AddNote(error, QStringLiteral("neither XDG_DATA_HOME nor HOME names a folder"));
    for (const QString &userFolder : candidates) {
        // Checked before anything is written into it: a folder another user made (or may change)
        // could hold links to the user's own files.
        QString problem;
        if (!MakeFolderPath(userFolder, &problem)) {
            AddNote(error, problem);
            continue;
        }
        const QString distrust = FolderDistrust(userFolder);
        if (!distrust.isEmpty()) {
            AddNote(error, QStringLiteral("the data folder is not used: %1").arg(distrust));
            continue;
        }
        if (SeedUserFolder(programFolder, userFolder, &problem))
            return userFolder;
        AddNote(error, problem);
    }
    // The program folder after all, where no other user can change it (an installed copy, whose
    // folder the user may not write to either: the programs read what is there and their writes
    // fail); otherwise a private folder for this session.
    if (FolderDistrust(programFolder).isEmpty())
        return programFolder;
    const QString session = PrivateSessionFolder();
    if (session.isEmpty()) {
        AddNote(error, QStringLiteral("no private folder could be made"));
        return {};
    }
    SeedUserFolder(programFolder, session);
    AddNote(error, QStringLiteral("settings are kept in a private folder for this session only"));
    return session;
}

QString ApplicationFolder()
{
    // Decided once per process: a private session folder must be the same one at every call.
    static const QString folder = [] {
        const QString programFolder = ProgramFolder();
        QString error;
        const QString chosen = ChooseApplicationFolder(
            programFolder, UsesProgramFolder(programFolder), DataFolderEnvironment::fromProcess(), &error);
        if (!error.isEmpty())
            qCWarning(lcPlatform, "%s; using the folder %s", qPrintable(error), qPrintable(chosen));
        return chosen;
    }();
    return folder;
}

} // namespace kalmora::platform
