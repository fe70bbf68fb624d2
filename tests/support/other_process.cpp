/*
 * Forks child processes for tests that need another user or another lock holder. RunAsOrdinaryUser
 * and the StoppedLockHolder constructor both fork, do their work only in the child and end it with
 * _exit. The parent learns the outcome from waitpid: either an exit status of 0, or a stop. A
 * StoppedLockHolder keeps the stopped child's pid until its destructor kills and reaps it.
 */
#include "other_process.h"

#include "files/folder_lock.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalmora::test
{

namespace
{
constexpr unsigned kNobody = 65534;
}

unsigned OrdinaryUid()
{
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

unsigned OrdinaryGid()
{
    return ::geteuid() == 0 ? kNobody : ::getegid();
}

bool RunAsOrdinaryUser(const std::function<bool()> &body)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Drops groups, then gid, then uid, because once the uid is dropped the process can no
        // longer change its groups or gid. A failed step ends the child with status 3, which the
        // parent reads as false.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryGid()) != 0 || ::setuid(OrdinaryUid()) != 0))
            ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    // Retried on EINTR, so a signal does not cut the wait short.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool GiveToOrdinaryUser(const QString &path)
{
    bool ok = ::lchown(QFile::encodeName(path).constData(), OrdinaryUid(), OrdinaryGid()) == 0;
    QDirIterator it(
        path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), OrdinaryUid(), OrdinaryGid()) == 0 && ok;
    return ok;
}

StoppedLockHolder::StoppedLockHolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    const pid_t pid = ::fork();
    if (pid < 0)
        return;
    if (pid == 0) {
        const platform::FolderLock lock(native, std::chrono::minutes(1));
        if (!lock.locked())
            ::_exit(1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    // WUNTRACED lets waitpid return once the child stops with the lock held. A child that exited
    // instead is killed if need be and reaped, and m_pid stays -1.
    if (::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
        m_pid = pid;
        return;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

StoppedLockHolder::~StoppedLockHolder()
{
    // Nothing to end when the constructor saw no stop; otherwise SIGKILL ends the child even while
    // it is stopped, and waitpid reaps it.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
}

} // namespace kalmora::test
