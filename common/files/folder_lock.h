#pragma once
// An exclusive advisory lock on a folder, shared by every writer of the files in it (both programs
// take it through this class, so they agree on it).
//
// The lock is a file of the user's alone: in the user's private folder (private_folder.h), named
// after the folder's device and inode, so that every spelling of the folder and a file replaced by
// rename in it keep one lock. Other users cannot open it and so cannot hold it: a folder readable by
// everybody does not let anybody else stall our writes. Where the user has no private folder, the
// lock file is ".kalmora.lock" in the folder itself, made 0600 and checked for its owner; one that is
// not the user's own is never used, and the write fails.
//
// The kernel releases the lock when a holder dies. A holder that is stopped (a debugger, SIGSTOP, a
// frozen session) keeps it, so a writer waits a bounded time and then gives up. The wait blocks the
// calling thread itself, woken by a timer signal at short intervals to look at the clock: no thread
// or descriptor outlives it.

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

    bool locked() const { return m_lockFd >= 0; }
    // The open folder, for fsync after a rename in it; -1 unless locked.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
    int m_lockFd = -1;
};

} // namespace kalmora::platform
