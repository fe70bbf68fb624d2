#pragma once
// Running a piece of a test in a child process: as an ordinary user (permission bits do not bind
// root, and the tests may run as root), or holding a lock and then stopped.

#include <QString>
#include <functional>

namespace kalmora::test
{

// The user an ordinary-user child runs as: "nobody" when the test runs as root, else the test's own.
unsigned OrdinaryUid();
unsigned OrdinaryGid();

// Runs `body` in a forked child as OrdinaryUid(); its result is the child's. False when the child
// could not be started or did not end normally.
bool RunAsOrdinaryUser(const std::function<bool()> &body);

// Gives `path` (and, for a folder, everything under it) to OrdinaryUid().
bool GiveToOrdinaryUser(const QString &path);

// A child process that holds the exclusive folder lock writers take on `folder` and is then
// stopped (SIGSTOP), as a peer frozen in a debugger would be. Killed when this object goes.
class StoppedLockHolder
{
public:
    explicit StoppedLockHolder(const QString &folder);
    ~StoppedLockHolder();
    StoppedLockHolder(const StoppedLockHolder &) = delete;
    StoppedLockHolder &operator=(const StoppedLockHolder &) = delete;
    bool holding() const { return m_pid > 0; }

private:
    int m_pid = -1;
};

} // namespace kalmora::test
