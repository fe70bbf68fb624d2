// The one-viewer rule on a machine shared with another user, who squats the names in the temporary
// folder (their folder, a 0666 lock they hold, a socket of theirs answering every start) before the
// user's first viewer starts; and the temporary folder unset, odd or full, or locks not supported.
// Every time there is one viewer, the user's own, and the other user hears of no start.
#include "other_process.h"
#include "tmpfs_mount.h"
#include "viewer/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using kalmora::viewer::SingleInstance;
namespace test = kalmora::test;

namespace
{

// qstrncpy cuts a path longer than sun_path to fit, so such a path would bind or connect under a
// shortened name.
sockaddr_un AddressOf(const QString &path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    return address;
}

// Another user who took the names first: each of `folders` made theirs and open to all (where it
// did not exist), and in it a lock file `<name>.lock`, mode 0666, held, and a socket `<name>` open
// to all that answers every start as a running viewer would. Counts the starts that reach it.
class Squatter
{
public:
    // Forks a child that becomes the ordinary user and takes the names. The parent blocks on the
    // ready pipe, so the test's viewer only starts once every name is taken. Closing the control
    // pipe tells the child to stop, and the result pipe carries back its count of connections.
    Squatter(const QStringList &folders, const QString &name)
    {
        int ready[2];
        int control[2];
        int result[2];
        // Leaves m_pid at -1, so ready() is false and connections() returns -1.
        if (::pipe(ready) != 0 || ::pipe(control) != 0 || ::pipe(result) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(control[1]);
            ::close(result[0]);
            // Groups, then gid, then uid: once the uid is dropped the process may no longer change
            // its groups or gid. Any early exit leaves the ready pipe with nothing written, so the
            // parent's read returns 0 and ready() is false.
            if (::setgroups(0, nullptr) != 0 || ::setgid(test::OrdinaryGid()) != 0
                || ::setuid(test::OrdinaryUid()) != 0)
                ::_exit(3);
            ::umask(0);
            // Slot 0 is the control pipe; each listener is appended after it, starting at slot 1.
            std::vector<pollfd> watched { { control[0], POLLIN, 0 } };
            for (const QString &folder : folders) {
                const QByteArray native = QFile::encodeName(folder);
                ::mkdir(native.constData(), 0777);
                const QByteArray lockPath
                    = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
                const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0666);
                // fchmod sets 0666 on a lock file that existed before with another mode. The lock
                // is held exclusively until the child exits, and the child gives up at once if
                // someone else holds it.
                if (lock < 0 || ::fchmod(lock, 0666) != 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
                    ::_exit(4);
                const QString socketPath = folder + QLatin1Char('/') + name;
                const sockaddr_un address = AddressOf(socketPath);
                const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                // The socket is chmodded 0777 so every user can connect, as with a socket planted
                // by another user.
                if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
                    || ::chmod(address.sun_path, 0777) != 0 || ::listen(listener, 8) != 0)
                    ::_exit(5);
                watched.push_back({ listener, POLLIN, 0 });
            }
            // Sent only after every folder's lock and socket are in place.
            if (::write(ready[1], "R", 1) != 1)
                ::_exit(6);
            int reached = 0;
            // Waits with no timeout; an interrupted poll goes round again.
            while (::poll(watched.data(), watched.size(), -1) >= 0 || errno == EINTR) {
                // The control pipe becomes readable, at end of file, once the parent closes its
                // end in connections().
                if (watched[0].revents != 0)
                    break; // the test is done
                for (std::size_t i = 1; i < watched.size(); ++i) {
                    if (!(watched[i].revents & POLLIN))
                        continue;
                    const int connection = ::accept(watched[i].fd, nullptr, nullptr);
                    if (connection < 0)
                        continue;
                    // Each accepted start is counted and gets the answer a running viewer would
                    // give before the connection closes.
                    ++reached;
                    (void)!::send(connection, "shown\n", 6, MSG_NOSIGNAL);
                    ::close(connection);
                }
            }
            (void)!::write(result[1], &reached, sizeof reached);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(control[0]);
        ::close(result[1]);
        m_control = control[1];
        m_result = result[0];
        char byte = 0;
        // Ready only when the fork worked and the child wrote its byte.
        m_ready = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    // Stops the child when the test never asked for the count; a second call returns -1 at once.
    ~Squatter() { connections(); }
    bool ready() const { return m_ready; }

    // Ends the squatter; how many starts reached its sockets, or -1.
    int connections()
    {
        if (m_pid <= 0)
            return -1;
        ::close(m_control);
        int reached = -1;
        // The child writes its count only after leaving its loop, so this read waits for it; a
        // child that ended early wrote nothing, and the read gives -1.
        if (::read(m_result, &reached, sizeof reached) != sizeof reached)
            reached = -1;
        ::close(m_result);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Marks the child as reaped, so later calls return -1 without closing the descriptors
        // again.
        m_pid = -1;
        return reached;
    }

private:
    pid_t m_pid = -1;
    int m_control = -1;
    int m_result = -1;
    bool m_ready = false;
};

// XDG_RUNTIME_DIR unset, the test's own 0700 folder, a 0700 folder given to the ordinary user, or
// the test's own folder at 0755.
enum class Runtime { None, Own, OtherUsers, OpenToOthers };
// How TMPDIR is set up for a row: a sticky folder open to all, unset, relative, a path that does
// not exist, a plain file, open to all but not sticky, or a full tmpfs.
enum class Temporary { Sticky, Unset, Relative, Missing, File, OpenNotSticky, Full };

} // namespace

class TestSingleInstanceUsers : public QObject
{
    Q_OBJECT
private slots:
    // Saves both variables, since each row changes them.
    void init()
    {
        m_tmpdir = qgetenv("TMPDIR");
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
    }
    // Puts back the saved values and unsets a variable whose saved value is null.
    void cleanup()
    {
        m_tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_tmpdir);
        m_runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

    void oneViewerTheUsersOwn_data()
    {
        QTest::addColumn<Runtime>("runtime");
        QTest::addColumn<Temporary>("temporary");
        // Squatted names in the temporary folder; "." is the folder itself (the names of the lock and
        // socket placed right in it).
        QTest::addColumn<QStringList>("squatted");
        QTest::addColumn<bool>("protectedRegular");
        // True: a later start reaches the first viewer. False: no private folder can be had, each
        // runs alone (see noPrivateFolderRunsAlone).
        QTest::addColumn<bool>("shared");

        // tmp itself and "kalmora-0"; `every` adds seven numbered variants, "kalmora-0.1" to
        // "kalmora-0.7", nine names in all.
        const QStringList first { QStringLiteral("."), QStringLiteral("kalmora-0") };
        QStringList every { QStringLiteral(".") };
        for (int i = 0; i < 8; ++i)
            every << (i == 0 ? QStringLiteral("kalmora-0") : QStringLiteral("kalmora-0.%1").arg(i));
        QTest::newRow("runtime folder; temporary names squatted")
            << Runtime::Own << Temporary::Sticky << first << false << true;
        QTest::newRow("runtime folder of another user; temporary names squatted")
            << Runtime::OtherUsers << Temporary::Sticky << first << false << true;
        QTest::newRow("runtime folder open to others; two temporary names squatted")
            << Runtime::OpenToOthers << Temporary::Sticky << (QStringList(first) << QStringLiteral("kalmora-0.1"))
            << false << true;
        QTest::newRow("no runtime folder; temporary names squatted, protected_regular=2")
            << Runtime::None << Temporary::Sticky << first << true << true;
        QTest::newRow("every name in TMPDIR squatted: /tmp")
            << Runtime::None << Temporary::Sticky << every << false << true;
        QTest::newRow("TMPDIR unset") << Runtime::None << Temporary::Unset << QStringList() << false << true;
        QTest::newRow("TMPDIR relative") << Runtime::None << Temporary::Relative << QStringList() << false << true;
        QTest::newRow("TMPDIR missing") << Runtime::None << Temporary::Missing << QStringList() << false << true;
        QTest::newRow("TMPDIR a file") << Runtime::None << Temporary::File << QStringList() << false << true;
        QTest::newRow("TMPDIR writable by all, not sticky")
            << Runtime::None << Temporary::OpenNotSticky << QStringList() << false << true;
        QTest::newRow("TMPDIR full") << Runtime::None << Temporary::Full << QStringList() << false << true;
    }
    void oneViewerTheUsersOwn()
    {
        QFETCH(Runtime, runtime);
        QFETCH(Temporary, temporary);
        QFETCH(QStringList, squatted);
        QFETCH(bool, protectedRegular);
        QFETCH(bool, shared);
        // Only root can give files to another user, switch users in Squatter, mount a tmpfs or
        // write sysctls.
        if (::geteuid() != 0)
            QSKIP("another user's files need root to make");
        QCOMPARE(::geteuid(), 0u);

        QTemporaryDir base;
        QTemporaryDir app;
        QVERIFY(base.isValid() && app.isValid());
        // The ordinary user must pass through base to reach tmp, which is sticky and writable by
        // all, as /tmp is.
        QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
        const QString tmp = base.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);

        // Declared outside the switch so the mount stays while the viewer starts and is dropped
        // when the test function returns.
        std::unique_ptr<kalmora::testsupport::TmpfsMount> full;
        switch (temporary) {
        case Temporary::Sticky:
            qputenv("TMPDIR", QFile::encodeName(tmp));
            break;
        case Temporary::Unset:
            qunsetenv("TMPDIR");
            break;
        case Temporary::Relative:
            qputenv("TMPDIR", "tmp");
            break;
        case Temporary::Missing:
            qputenv("TMPDIR", QFile::encodeName(base.filePath(QStringLiteral("none"))));
            break;
        case Temporary::File: {
            QFile file(base.filePath(QStringLiteral("file")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            qputenv("TMPDIR", QFile::encodeName(file.fileName()));
            break;
        }
        case Temporary::OpenNotSticky:
            QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 0777) == 0);
            qputenv("TMPDIR", QFile::encodeName(tmp));
            break;
        case Temporary::Full: {
            const QString mountPoint = base.filePath(QStringLiteral("full"));
            // A tmpfs with two inodes, mounted sticky and open to all.
            full = std::make_unique<kalmora::testsupport::TmpfsMount>(mountPoint, "size=64k,nr_inodes=2,mode=1777");
            if (!full->mounted())
                QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here: ") + full->error()));
            // The one inode left taken: nothing more can be made there.
            QFile filler(mountPoint + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            // Shows that nothing more can be made there before the viewer tries.
            QVERIFY(!QDir(mountPoint).mkdir(QStringLiteral("probe")));
            qputenv("TMPDIR", QFile::encodeName(mountPoint));
            break;
        }
        }

        const QString runtimeFolder = base.filePath(QStringLiteral("run"));
        if (runtime == Runtime::None) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            QVERIFY(QDir().mkpath(runtimeFolder));
            // Runtime::OpenToOthers gets 0755 and the other cases get 0700; Runtime::OtherUsers
            // then hands the folder to the ordinary user, so it is private but not the test's own.
            QVERIFY(
                ::chmod(QFile::encodeName(runtimeFolder).constData(), runtime == Runtime::OpenToOthers ? 0755 : 0700)
                == 0);
            if (runtime == Runtime::OtherUsers)
                QVERIFY(test::GiveToOrdinaryUser(runtimeFolder));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
        }

        QFile regular(QStringLiteral("/proc/sys/fs/protected_regular"));
        QByteArray regularBefore;
        if (protectedRegular) {
            // Keeps the previous value so it can be put back, and writes "2". A row that cannot
            // set it is skipped, not failed.
            if (!regular.open(QIODevice::ReadWrite) || (regularBefore = regular.readAll().trimmed()).isEmpty()
                || regular.write("2\n") != 2 || !regular.flush())
                QSKIP("fs.protected_regular cannot be set in this kernel or container; the rows without it cover "
                      "the squatted names with it at 0");
        }
        // Puts the sysctl back on every way out of the function, failed checks included; an empty
        // saved value means nothing was changed.
        const auto restoreRegular = qScopeGuard([&] {
            if (!regularBefore.isEmpty()) {
                regular.seek(0);
                regular.write(regularBefore + '\n');
                regular.flush();
            }
        });

        // The squatter takes the very names the viewer derives for this application folder.
        const QString name = SingleInstance::NameFor(app.path());
        QStringList squattedFolders;
        // cleanPath turns "tmp/." into tmp itself, so "." squats names right in the temporary
        // folder.
        for (const QString &entry : std::as_const(squatted))
            squattedFolders << QDir::cleanPath(tmp + QLatin1Char('/') + entry);
        std::unique_ptr<Squatter> squatter;
        if (!squattedFolders.isEmpty()) {
            // Created before the viewer, so every squatted name is taken when it claims.
            squatter = std::make_unique<Squatter>(squattedFolders, name);
            QVERIFY(squatter->ready());
        }

        if (!shared)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("runs alone")));
        SingleInstance running(app.path());
        QVERIFY(running.claim());
        QSignalSpy startedAgain(&running, &SingleInstance::startedAgain);

        const QString socketPath = SingleInstance::SocketPathFor(app.path());
        if (shared) {
            QVERIFY(!socketPath.isEmpty());
            // The user's own socket in a folder of the user's alone, none of the squatted ones.
            const QString folder = QFileInfo(socketPath).path();
            QVERIFY2(!squattedFolders.contains(folder), qPrintable(folder));
            struct stat info {
            };
            QCOMPARE(::lstat(QFile::encodeName(socketPath).constData(), &info), 0);
            QVERIFY(S_ISSOCK(info.st_mode));
            QCOMPARE(info.st_uid, ::geteuid());
            QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_uid, ::geteuid());
            // No group or other permission bits on the folder holding the socket.
            QCOMPARE(info.st_mode & 077, 0u);
            if (runtime == Runtime::Own)
                QCOMPARE(folder, runtimeFolder);
        } else {
            QVERIFY(socketPath.isEmpty());
        }

        bool laterClaimed = !shared;
        // On a thread, because a later claim blocks while it waits for the running viewer's
        // answer.
        QThread *later = QThread::create([&] {
            SingleInstance again(app.path());
            laterClaimed = again.claim();
        });
        later->start();
        if (shared)
            QVERIFY(startedAgain.wait(5000));
        QVERIFY(later->wait(10000));
        delete later;
        QCOMPARE(laterClaimed, !shared);
        QCOMPARE(startedAgain.size(), shared ? 1 : 0);

        // The other user heard of no start, and can neither look into the user's folder nor reach
        // the viewer.
        if (squatter)
            QCOMPARE(squatter->connections(), 0);
        if (shared) {
            // Succeeds only when the ordinary user can neither list the socket's folder nor
            // connect to the socket.
            QVERIFY(test::RunAsOrdinaryUser([socketPath] {
                DIR *listing = ::opendir(QFile::encodeName(QFileInfo(socketPath).path()).constData());
                if (listing) {
                    ::closedir(listing);
                    return false;
                }
                const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                const sockaddr_un address = AddressOf(socketPath);
                const bool reached = ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
                ::close(s);
                return !reached;
            }));
            // Checks the signal count again after the ordinary user's connect attempt.
            QCOMPARE(startedAgain.size(), 1);
        }
    }

    // With no private folder at all (no runtime folder, /tmp read-only in a mount namespace of its
    // own), each start says so and runs alone rather than use a lock or socket anywhere else.
    void noPrivateFolderRunsAlone()
    {
        if (::geteuid() != 0)
            QSKIP("a mount namespace needs root");
        QTemporaryDir app;
        const pid_t pid = ::fork();
        if (pid == 0) {
            // A private mount namespace, with propagation turned off, keeps the read-only /tmp
            // away from the rest of the system. Exit 100 marks a setup that failed, which the
            // parent turns into a skip.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", "/tmp", "tmpfs", MS_RDONLY, "mode=1777") != 0)
                ::_exit(100);
            qunsetenv("XDG_RUNTIME_DIR");
            qunsetenv("TMPDIR");
            SingleInstance first(app.path());
            SingleInstance second(app.path());
            // Both claims must succeed and no socket path may be given: each start is on its own.
            const bool alone = first.claim() && second.claim() && SingleInstance::SocketPathFor(app.path()).isEmpty();
            ::_exit(alone ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 100)
            QSKIP("no mount namespace can be made here");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // Locks not supported where the lock file is (flock() refused with ENOLCK, as some network file
    // systems do): the socket alone keeps it to one viewer.
    void locksNotSupported()
    {
#if defined(__x86_64__)
        // A private 0700 runtime folder, set in the environment before the fork so the child sees
        // it.
        QTemporaryDir runtime;
        QTemporaryDir app;
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const pid_t pid = ::fork();
        if (pid == 0) {
            // If the architecture is not x86-64, every call is allowed. Otherwise flock fails with
            // ENOLCK and every other call is allowed. Only the child is filtered, so the test
            // process keeps working locks.
            sock_filter filter[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            const sock_fprog program { sizeof filter / sizeof filter[0], filter };
            // The kernel asks for no_new_privs before a filter from a process without
            // CAP_SYS_ADMIN. Exit 100 marks a filter that could not be set, which the parent turns
            // into a skip.
            if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
                || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
                ::_exit(100);
            SingleInstance running(app.path());
            if (!running.claim())
                ::_exit(1);
            QSignalSpy startedAgain(&running, &SingleInstance::startedAgain);
            bool laterClaimed = true;
            QThread *later = QThread::create([&] {
                SingleInstance again(app.path());
                laterClaimed = again.claim();
            });
            later->start();
            // The socket alone has to bring the later start to the running viewer.
            const bool heard = startedAgain.wait(5000);
            // Waits with no timeout, as later is deleted next.
            later->wait();
            delete later;
            ::_exit(!heard ? 2 : laterClaimed ? 3 : 0);
        }
        int status = 0;
        // Child exit codes: 1 when the first claim failed, 2 when no later start was heard of, 3
        // when the later start claimed too.
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 100)
            QSKIP("no seccomp filter can be set here");
        QCOMPARE(WEXITSTATUS(status), 0);
#else
        QSKIP("the system call filter is written for x86-64");
#endif
    }

private:
    // TMPDIR as it was before the row, null when it was unset.
    QByteArray m_tmpdir;
    // XDG_RUNTIME_DIR as it was before the row, null when it was unset.
    QByteArray m_runtime;
};

QTEST_GUILESS_MAIN(TestSingleInstanceUsers)
#include "tst_single_instance_users.moc"
