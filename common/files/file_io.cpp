/*
 * Wraps the POSIX file calls behind QString paths, encoding each one with QFile::encodeName, so
 * that most calls report a refusal as false or -1 and leave the system's errno for the caller.
 * WriteNewFile builds on CreateNewFile, WriteAll and SyncFile, and removes the new file again when
 * any of them fails. MakeFolders recurses up to the first folder that exists and then makes each
 * folder below it in turn. ReadSmallRegularFile opens the file first and checks the open
 * descriptor, so the type and size it judges belong to the bytes it reads.
 */
#include "files/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::platform
{

namespace
{

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than it is given, so the loop resumes at `done` until every
        // byte is written.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // nothing written and no reason given: the device took no more
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int CreateNewFile(const QString &path)
{
    // O_EXCL makes the open fail with EEXIST when anything is already at `path`, even a dangling
    // link, so an existing file is never truncated. Mode 0666 is reduced by the umask.
    return ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

bool WriteNewFile(const QString &path, const QByteArray &bytes)
{
    const int fd = CreateNewFile(path);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && SyncFile(fd);
    // errno is saved before close() and unlink() get a chance to overwrite it.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(Native(path).constData());
        errno = error; // the write's reason, not the clean-up's
    }
    return ok;
}

bool SyncFile(int fd)
{
    return ::fsync(fd) == 0;
}

void CloseFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool LockFile(int fd)
{
    return ::flock(fd, LOCK_EX) == 0;
}

bool IsLockedElsewhere(const QString &path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A shared, non-blocking lock fails with EWOULDBLOCK only while an exclusive lock is held
    // through another open file. Any other failure counts as not busy.
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

bool IsReadOnlyFile(const QString &path)
{
    const QByteArray native = Native(path);
    // AT_EACCESS checks against the effective user, the same user the later writes run as. A
    // missing file is not read-only.
    return ::access(native.constData(), F_OK) == 0 && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0;
}

bool RemoveFile(const QString &path)
{
    return ::unlink(Native(path).constData()) == 0;
}

bool RenameFile(const QString &from, const QString &to)
{
    return ::rename(Native(from).constData(), Native(to).constData()) == 0;
}

bool LinkFile(const QString &from, const QString &to)
{
    return ::link(Native(from).constData(), Native(to).constData()) == 0;
}

bool MakeFolders(const QString &folder, unsigned mode, QString *failedFolder)
{
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    // The recursion ends at the first folder that exists, or at "/", whose parent is itself.
    if (parent != clean && !MakeFolders(parent, mode, failedFolder))
        return false;
    if (::mkdir(Native(clean).constData(), mode_t(mode)) == 0)
        return true;
    const int error = errno;
    // Another process may have made the folder between the check and mkdir(), and that counts as
    // success.
    if (error == EEXIST && QFileInfo(clean).isDir())
        return true;
    if (failedFolder != nullptr)
        *failedFolder = clean;
    errno = error; // the folder's reason, not the status query's
    return false;
}

SmallFile ReadSmallRegularFile(const QString &path, qsizetype maxBytes)
{
    return ReadSmallRegularFile(Native(path), maxBytes);
}

SmallFile ReadSmallRegularFile(const QByteArray &nativePath, qsizetype maxBytes)
{
    using Outcome = SmallFile::Outcome;
    SmallFile file;
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        file.outcome = errno == ENOENT ? Outcome::Missing : Outcome::CannotOpen;
        return file;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.outcome = Outcome::NotRegular;
        return file;
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        file.outcome = Outcome::TooLarge;
        return file;
    }
    // For example, st_size 100 with maxBytes 1000 gives a 101-byte buffer. A read that returns 0
    // after byte 100 ends the loop. A 101st byte means the file grew, and the buffer then doubles,
    // capped at maxBytes + 1.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    // One byte more than the size asks for tells a file that grew past the limit meanwhile.
    while (got <= maxBytes) {
        if (got == bytes.size())
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            if (n < 0) {
                file.error = error;
                file.outcome = Outcome::CannotRead;
                return file;
            }
            bytes.truncate(got);
            file.bytes = bytes;
            return file;
        }
        got += n;
    }
    ::close(fd);
    // The loop only ends here when more than maxBytes bytes were read.
    file.outcome = Outcome::TooLarge;
    return file;
}

} // namespace kalmora::platform
