#pragma once
// The file system's own calls, for the code above this layer: creating, writing, syncing, renaming,
// linking and removing files, locks on files, making folders, and reading a small regular file.
// Each returns false (or -1) with errno set when the system refuses, so that the caller can say why
// (files/system_errors.h).

#include <QByteArray>
#include <QString>

namespace kalmora::platform
{

// Writes all of `bytes` to `fd`, again after an interruption. A write that takes nothing and gives
// no reason counts as a full device (ENOSPC).
bool WriteAll(int fd, const QByteArray &bytes);

// Makes a new file for writing (never an existing one), or -1.
int CreateNewFile(const QString &path);
// Writes `bytes` into a new file at `path` and syncs it; on failure the file is removed again and
// errno is the write's reason.
bool WriteNewFile(const QString &path, const QByteArray &bytes);
bool SyncFile(int fd);
void CloseFile(int fd);
// An exclusive lock on an open file, held until it is closed; waits for another holder.
bool LockFile(int fd);
// Whether another open file holds a lock on `path` (false when there is no such file).
bool IsLockedElsewhere(const QString &path);

// Whether `path` exists and this user may not write it.
bool IsReadOnlyFile(const QString &path);
bool RemoveFile(const QString &path);
// Replaces `to` with `from` in one step.
bool RenameFile(const QString &from, const QString &to);
// A second name for a file; never replaces anything at `to`.
bool LinkFile(const QString &from, const QString &to);

// Makes `folder` and the missing folders above it, each with `mode` (less the umask). When one
// cannot be made, `failedFolder` is that one and errno its reason (EEXIST: something other than a
// folder is there).
bool MakeFolders(const QString &folder, unsigned mode, QString *failedFolder = nullptr);

// Reading a file of a bounded size: only a regular file is read (opening a FIFO would wait for a
// writer; a device or a sparse file of gigabytes would be read to its end). Opened before anything
// is asked about it: while another process replaces the file, a status query can meet the old file
// with no name left and report it missing.
struct SmallFile {
    enum class Outcome { Read, Missing, CannotOpen, NotRegular, TooLarge, CannotRead };
    Outcome outcome = Outcome::Read;
    QByteArray bytes; // what was read (Outcome::Read)
    int error = 0; // the system's reason (CannotOpen, CannotRead)
};
SmallFile ReadSmallRegularFile(const QByteArray &nativePath, qsizetype maxBytes);
SmallFile ReadSmallRegularFile(const QString &path, qsizetype maxBytes);

} // namespace kalmora::platform
