// Another user of the machine holding every lock they can open in an application folder readable by
// all, while the viewer switches between favourites 2,000 times and stores its place in the project
// file every tenth time: no write waits, every one is written, and the viewer's threads and
// descriptors stay as they were.
#include "files/folder_lock.h"
#include "other_process.h"
#include "store/app_files.h"
#include "viewer/frm_menu.h"
#include "viewer_fixture.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalmora;
using namespace kalmora::testsupport;

namespace
{

int EntriesIn(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Another user holding an exclusive lock on every folder and file under `root` they can open, and on
// the lock names in the temporary folder, until this object goes.
class OtherUserHoldingLocks
{
public:
    explicit OtherUserHoldingLocks(const QString &root)
    {
        int ready[2];
        int control[2];
        if (::pipe(ready) != 0 || ::pipe(control) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(control[1]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(test::OrdinaryGid()) != 0
                || ::setuid(test::OrdinaryUid()) != 0)
                ::_exit(3);
            QStringList paths { root };
            QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
            while (it.hasNext())
                paths << it.next();
            QDirIterator temporary(QDir::tempPath(), { QStringLiteral("kalmora*") },
                QDir::AllEntries | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (temporary.hasNext())
                paths << temporary.next();
            qint32 held = 0;
            for (const QString &path : std::as_const(paths)) {
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    ++held;
            }
            if (::write(ready[1], &held, sizeof held) != sizeof held)
                ::_exit(4);
            char byte;
            while (::read(control[0], &byte, 1) > 0) { }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(control[0]);
        m_control = control[1];
        if (m_pid < 0 || ::read(ready[0], &m_held, sizeof m_held) != sizeof m_held)
            m_held = -1;
        ::close(ready[0]);
    }
    ~OtherUserHoldingLocks()
    {
        if (m_pid <= 0)
            return;
        ::close(m_control);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    int held() const { return m_held; }

private:
    pid_t m_pid = -1;
    int m_control = -1;
    qint32 m_held = -1;
};

} // namespace

class TestLocksOfOtherUsers : public QObject
{
    Q_OBJECT
private slots:
    void switchesWhileAnotherUserHoldsEveryLock()
    {
        if (::geteuid() != 0)
            QSKIP("another user's process needs root to start");
        ViewerFolder folder;
        folder.addProject(QStringLiteral("空豆商店"), Project(0, 10, 10, 100, 100), Qt::green);
        folder.addProject(QStringLiteral("other"), Project(1, 20, 20, 120, 120), Qt::blue);
        folder.writeIni(QStringLiteral("LastName"), QStringLiteral("other"));
        // An unpacked copy as others can read it.
        QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644) == 0);
        }

        auto viewer = StartViewer(folder);
        viewer::frmMenu *menu = viewer->form->menu();
        QCOMPARE(menu->ProjectName(0), QStringLiteral("other"));
        QCOMPARE(menu->ProjectName(1), QStringLiteral("空豆商店"));

        const OtherUserHoldingLocks other(folder.path());
        // The folder, cprj/, pict/ and the files in them at least.
        QVERIFY2(other.held() >= 4, qPrintable(QString::number(other.held())));

        // A few switches first, so that whatever the toolkit starts once is running.
        for (int i = 0; i < 4; ++i)
            menu->mName(i % 2)->trigger();
        const int threadsBefore = EntriesIn("/proc/self/task");
        const int descriptorsBefore = EntriesIn("/proc/self/fd");

        qint64 slowest = 0;
        QElapsedTimer timer;
        for (int i = 0; i < 2000; ++i) {
            const int index = i % 2;
            timer.start();
            menu->mName(index)->trigger();
            slowest = qMax(slowest, timer.elapsed());
            QVERIFY(menu->mName(index)->isChecked());
            // The window's place stored in the project file, as a drag ends, every tenth switch.
            if (i % 10 == 0) {
                timer.start();
                QVERIFY(store::WriteProjectValue(folder.path(), menu->ProjectName(index), QStringLiteral("Settings"),
                    QStringLiteral("VXX"), QString::number(i)));
                slowest = qMax(slowest, timer.elapsed());
            }
            if (i % 500 == 499) {
                QCOMPARE(folder.ini(QStringLiteral("LastName")), menu->ProjectName(index));
                QVERIFY(EntriesIn("/proc/self/task") <= threadsBefore + 1);
                QVERIFY(EntriesIn("/proc/self/fd") <= descriptorsBefore + 1);
            }
        }
        // No switch waited for a lock: each took less than one wait for it.
        QVERIFY2(slowest < platform::kFolderLockWait.count(), qPrintable(QString::number(slowest)));
        QCOMPARE(folder.ini(QStringLiteral("LastName")), QStringLiteral("空豆商店"));
        QCOMPARE(folder.projectValue(QStringLiteral("other"), QStringLiteral("VXX")), QStringLiteral("1990"));
        QCOMPARE(EntriesIn("/proc/self/task"), threadsBefore);
        QCOMPARE(EntriesIn("/proc/self/fd"), descriptorsBefore);
        // Nothing of the lock is left in the application folder for others to open.
        QVERIFY(!QFile::exists(folder.path() + QStringLiteral("/.kalmora.lock")));
    }
};

QTEST_MAIN(TestLocksOfOtherUsers)
#include "tst_locks_of_other_users.moc"
