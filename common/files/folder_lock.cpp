#include "files/folder_lock.h"

#include "core/platform_log.h"
#include "files/private_folder.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::platform
{

namespace
{

// The signal that wakes a waiting flock() to look at the clock, and how often it comes. The
// handler does nothing: the signal's only work is to end the blocked call with EINTR.
int WakeSignal()
{
    return SIGRTMIN + 5;
}
constexpr long kWakeIntervalNs = 20'000'000;

void Wake(int) { }

void InstallWakeHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {
        };
        action.sa_handler = Wake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the blocked flock() must return
        ::sigaction(WakeSignal(), &action, nullptr);
    });
}

// The lock file for the folder open as `folderFd`, or -1 (logged).
int OpenLockFile(int folderFd, const QByteArray &folder)
{
    struct stat info {
    };
    if (::fstat(folderFd, &info) != 0)
        return -1;
    int fd = -1;
    if (const std::optional<QString> own = PrivateFolder()) {
        const int privateFd
            = ::open(QFile::encodeName(*own).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (privateFd < 0)
            return -1;
        const QByteArray name = QByteArrayLiteral("kalmora-lock-") + QByteArray::number(quint64(info.st_dev), 16) + '-'
            + QByteArray::number(quint64(info.st_ino), 16);
        fd = OpenOwnLockFile(privateFd, name.constData());
        ::close(privateFd);
    } else {
        fd = OpenOwnLockFile(folderFd, ".kalmora.lock");
    }
    if (fd < 0)
        qCWarning(lcPlatform, "no lock file of this user's own for writing in %s: %s", folder.constData(),
            std::strerror(errno));
    return fd;
}

// True with `fd` locked within `wait`. The wait is a blocking flock() (woken by the kernel the moment
// the holder lets go, so a busy writer cannot pass it over again and again), ended by the wake signal
// once the time is up.
bool LockWithin(int fd, std::chrono::milliseconds wait)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK || wait.count() <= 0)
        return false;

    InstallWakeHandler();
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, WakeSignal());
    sigset_t previous;
    ::pthread_sigmask(SIG_UNBLOCK, &wake, &previous);

    sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = WakeSignal();
    event._sigev_un._tid = ::gettid(); // to this thread only
    timer_t timer {};
    bool locked = false;
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) {
        const itimerspec every { { 0, kWakeIntervalNs }, { 0, kWakeIntervalNs } };
        ::timer_settime(timer, 0, &every, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (true) {
            if (::flock(fd, LOCK_EX) == 0) {
                locked = true;
                break;
            }
            if (errno != EINTR || std::chrono::steady_clock::now() >= deadline)
                break;
        }
        // A signal already on its way is taken here, not by some later call of this thread.
        ::pthread_sigmask(SIG_BLOCK, &wake, nullptr);
        ::timer_delete(timer);
        const timespec now {};
        while (::sigtimedwait(&wake, nullptr, &now) == WakeSignal()) { }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return locked;
}

} // namespace

FolderLock::FolderLock(const QByteArray &folder, std::chrono::milliseconds wait)
{
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    const int lockFd = OpenLockFile(folderFd, folder);
    if (lockFd < 0) {
        ::close(folderFd);
        return;
    }
    if (!LockWithin(lockFd, wait)) {
        qCWarning(lcPlatform, "the write lock of %s stayed held by another writer; gave up after %lld ms",
            folder.constData(), static_cast<long long>(wait.count()));
        ::close(lockFd);
        ::close(folderFd);
        return;
    }
    m_fd = folderFd;
    m_lockFd = lockFd;
}

FolderLock::~FolderLock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd); // and with it the lock
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace kalmora::platform
