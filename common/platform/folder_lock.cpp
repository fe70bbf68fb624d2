#include "platform/folder_lock.h"

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kalmora::platform
{

namespace
{

// A blocking flock() in a thread of its own, waited for a bounded time. A blocked flock() is
// woken by the kernel when the holder lets go, which polling with LOCK_NB is not: a poller can be
// passed over for ever by a writer that takes the lock again at once. When the wait is given up,
// the thread keeps the descriptor and closes it once flock() returns.
struct Attempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool locked = false;
    bool abandoned = false;
    int fd = -1;
};

// True with `fd` locked; false with `fd` closed (now, or by the thread once it returns).
bool LockWithin(int fd, std::chrono::milliseconds wait)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->fd = fd;
    std::thread([attempt] {
        int rc;
        do {
            rc = ::flock(attempt->fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        const std::lock_guard<std::mutex> guard(attempt->mutex);
        attempt->finished = true;
        attempt->locked = rc == 0;
        if (attempt->abandoned)
            ::close(attempt->fd);
        attempt->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> guard(attempt->mutex);
    if (attempt->done.wait_for(guard, wait, [&] { return attempt->finished; })) {
        if (!attempt->locked)
            ::close(fd);
        return attempt->locked;
    }
    attempt->abandoned = true;
    return false;
}

} // namespace

FolderLock::FolderLock(const QByteArray &folder, std::chrono::milliseconds wait)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (LockWithin(fd, wait))
        m_fd = fd;
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace kalmora::platform
