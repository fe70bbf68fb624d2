#pragma once
// An exclusive advisory lock on a folder, shared by every writer of the files in it.
//
// Locking the folder rather than a file survives the file being replaced by rename, needs no extra
// file beside it, and is released by the kernel when a holder dies. A holder that is stopped (a
// debugger, SIGSTOP, a frozen session) keeps it, so a writer waits a bounded time and then gives up.

#include <QByteArray>
#include <chrono>

namespace kalmora::platform
{

// How long a writer waits for the lock before its write fails.
inline constexpr std::chrono::milliseconds kFolderLockWait { 1500 };

class FolderLock
{
public:
    explicit FolderLock(const QByteArray &folder, std::chrono::milliseconds wait = kFolderLockWait);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool locked() const { return m_fd >= 0; }
    // The open folder, for fsync after a rename in it.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace kalmora::platform
