// The write lock of a folder: a file of the user's alone that other users cannot open, one lock for
// every spelling of a folder, a wait that ends on time and leaves no thread, descriptor or signal
// behind, and the lock file in the folder itself where the user has no private folder.
#include "files/folder_lock.h"
#include "files/private_folder.h"
#include "other_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kalmora::platform::FolderLock;
namespace test = kalmora::test;

namespace
{

int EntriesIn(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// The lock files of the user's private folder.
QStringList LockFiles()
{
    const std::optional<QString> folder = kalmora::platform::PrivateFolder();
    if (!folder)
        return {};
    QStringList files;
    for (const QString &name : QDir(*folder).entryList({ QStringLiteral("kalmora-lock-*") }, QDir::Files))
        files << *folder + QLatin1Char('/') + name;
    return files;
}

// Runs `body` in a child process with a mount namespace of its own where /tmp is a read-only tmpfs
// and neither XDG_RUNTIME_DIR nor TMPDIR is set: no private folder can be had. Its exit status, or
// -1 when no namespace can be made here.
int WithoutPrivateFolder(const std::function<int()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", "/tmp", "tmpfs", MS_RDONLY, "mode=1777") != 0)
            ::_exit(100);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("TMPDIR");
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 100)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestFolderLock : public QObject
{
    Q_OBJECT
private slots:
    void lockFileIsTheUsersAlone()
    {
        QTemporaryDir dir;
        QVERIFY(::chmod(Native(dir.path()).constData(), 0755) == 0);
        // The lock file is named after the folder's device and inode; one left by an earlier folder
        // of the same inode (a temporary folder since removed) is taken away first.
        struct stat folder {
        };
        QCOMPARE(::stat(Native(dir.path()).constData(), &folder), 0);
        const std::optional<QString> privateFolder = kalmora::platform::PrivateFolder();
        QVERIFY(privateFolder);
        const QString expected = *privateFolder
            + QStringLiteral("/kalmora-lock-%1-%2")
                  .arg(quint64(folder.st_dev), 0, 16)
                  .arg(quint64(folder.st_ino), 0, 16);
        QFile::remove(expected);
        {
            const FolderLock lock(Native(dir.path()));
            QVERIFY(lock.locked());
            QVERIFY(lock.fd() >= 0);
        }
        QStringList made
            = LockFiles().filter(QRegularExpression(QRegularExpression::escape(expected) + QLatin1Char('$')));
        QCOMPARE(made.size(), 1);
        struct stat info {
        };
        QCOMPARE(::lstat(Native(made.first()).constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, 0600u);
        // Nothing is added to the folder.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        if (::geteuid() == 0) {
            const QString lockFile = made.first();
            QVERIFY(test::RunAsOrdinaryUser(
                [lockFile] { return ::open(Native(lockFile).constData(), O_RDONLY) < 0 && errno == EACCES; }));
        }
    }

    // Every spelling of a folder is one lock: a link to it, "." in it.
    void oneLockPerFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("app")));
        const QString app = dir.filePath(QStringLiteral("app"));
        QVERIFY(QFile::link(app, dir.filePath(QStringLiteral("link"))));
        const FolderLock held(Native(app));
        QVERIFY(held.locked());
        for (const QString &same : { dir.filePath(QStringLiteral("link")), app + QStringLiteral("/.") })
            QVERIFY2(!FolderLock(Native(same), std::chrono::milliseconds(0)).locked(), qPrintable(same));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("other")));
        QVERIFY(FolderLock(Native(dir.filePath(QStringLiteral("other"))), std::chrono::milliseconds(0)).locked());
    }

    // A holder of the user's own that is stopped: each wait gives up on time, and many of them leave
    // no thread, descriptor or pending wake-up signal behind.
    void waitsEndOnTimeAndLeaveNothing()
    {
        QTemporaryDir dir;
        const std::chrono::milliseconds wait(60);
        {
            const FolderLock warm(Native(dir.path()));
            QVERIFY(warm.locked());
        }
        const int threads = EntriesIn("/proc/self/task");
        const int descriptors = EntriesIn("/proc/self/fd");
        {
            const test::StoppedLockHolder holder(dir.path());
            QVERIFY(holder.holding());
            QElapsedTimer timer;
            for (int i = 0; i < 40; ++i) {
                timer.start();
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("gave up after 60 ms")));
                QVERIFY(!FolderLock(Native(dir.path()), wait).locked());
                const qint64 took = timer.elapsed();
                QVERIFY2(took >= wait.count() && took < 10 * wait.count(), qPrintable(QString::number(took)));
            }
            QCOMPARE(EntriesIn("/proc/self/task"), threads);
            QCOMPARE(EntriesIn("/proc/self/fd"), descriptors);
            sigset_t pending;
            QCOMPARE(::sigpending(&pending), 0);
            for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
                QVERIFY(!::sigismember(&pending, signal));
        }
        // The holder gone, the lock is free again.
        QVERIFY(FolderLock(Native(dir.path()), wait).locked());
    }

    // No private folder: the lock file is in the folder itself, 0600 and the user's; one of another
    // user's is never used, one of the user's open to others is replaced.
    void withoutPrivateFolderTheLockIsInTheFolder()
    {
        if (::geteuid() != 0)
            QSKIP("a mount namespace and another user's file need root");
        // Outside /tmp, which the child covers.
        QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/folder-lock-XXXXXX"));
        QVERIFY(dir.isValid());
        const QByteArray folder = Native(dir.path());
        const QByteArray lockFile = folder + "/.kalmora.lock";
        const int status = WithoutPrivateFolder([&] {
            if (kalmora::platform::PrivateFolder())
                return 1;
            {
                const FolderLock lock(folder);
                struct stat info {
                };
                if (!lock.locked() || ::lstat(lockFile.constData(), &info) != 0 || (info.st_mode & 0777) != 0600
                    || info.st_uid != ::geteuid())
                    return 2;
                // Held: a second writer waits and fails.
                if (FolderLock(folder, std::chrono::milliseconds(0)).locked())
                    return 3;
            }
            if (::chmod(lockFile.constData(), 0666) != 0 || !FolderLock(folder).locked())
                return 4;
            struct stat info {
            };
            if (::lstat(lockFile.constData(), &info) != 0 || (info.st_mode & 0777) != 0600)
                return 5;
            if (::lchown(lockFile.constData(), test::OrdinaryUid(), test::OrdinaryGid()) != 0
                || FolderLock(folder).locked())
                return 6;
            return 0;
        });
        if (status < 0)
            QSKIP("no mount namespace can be made here");
        QCOMPARE(status, 0);
    }
};

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folder_lock.moc"
