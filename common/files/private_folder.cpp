#include "files/private_folder.h"

#include "core/platform_log.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::platform
{
namespace
{

// How many names of our own a temporary folder is tried with before it is given up.
constexpr int kNamesPerTemporaryFolder = 8;

bool OpenToOthers(const struct stat &info)
{
    return (info.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

// A folder whose entries only its owner (or the system) can rename or remove: not writable by
// others, or sticky.
bool EntriesStay(const QString &folder)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !othersWrite || (info.st_mode & S_ISVTX) != 0;
}

QString ParentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList TemporaryFolders()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("TMPDIR");
    // A relative TMPDIR would mean a different folder from every working folder.
    if (fromEnvironment.startsWith(QLatin1Char('/')))
        folders << fromEnvironment;
    folders << QStringLiteral("/tmp");
    for (QString &folder : folders) {
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
    }
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> OwnFolderIn(const QString &temporary)
{
    if (!EntriesStay(temporary))
        return std::nullopt;
    QStringList names;
    for (int i = 0; i < kNamesPerTemporaryFolder; ++i) {
        const QString base = QStringLiteral("%1/kalmora-%2").arg(temporary).arg(uint(::geteuid()));
        names << (i == 0 ? base : base + QStringLiteral(".%1").arg(i));
    }
    // One made before (by this or another process of the user) is found first, whatever name it got.
    for (const QString &name : std::as_const(names)) {
        if (IsPrivateFolder(name))
            return name;
    }
    for (const QString &name : std::as_const(names)) {
        if (::mkdir(QFile::encodeName(name).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return std::nullopt; // not writable, full: no other name will do better
        // Made now, or by another process of the user a moment ago.
        if (IsPrivateFolder(name))
            return name;
    }
    return std::nullopt;
}

} // namespace

bool IsPrivateFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {
    };
    const bool ok
        = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && !OpenToOthers(info);
    ::close(fd);
    return ok;
}

std::optional<QString> PrivateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && IsPrivateFolder(runtime) && EntriesStay(ParentOf(runtime)))
        return runtime;
    for (const QString &temporary : TemporaryFolders()) {
        if (std::optional<QString> own = OwnFolderIn(temporary))
            return own;
    }
    static std::atomic_bool told { false };
    if (!told.exchange(true))
        qCWarning(lcPlatform,
            "no folder of this user's alone: XDG_RUNTIME_DIR is not one, and none can be made in the temporary "
            "folder");
    return std::nullopt;
}

int OpenOwnLockFile(int folderFd, const char *name)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::openat(folderFd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return -1;
        struct stat info {
        };
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 && !OpenToOthers(info))
            return fd;
        ::close(fd);
        // The user's own file, left open to others by an older program: whoever opened it then may
        // hold it still, so it is replaced rather than narrowed.
        if (attempt == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1
            && ::unlinkat(folderFd, name, 0) == 0)
            continue;
        break;
    }
    errno = EPERM;
    return -1;
}

} // namespace kalmora::platform
