// The viewer in use, measured from outside: the real KALMORAV in a private X session with openbox,
// driven through its right-click menu with the X tools as a user would (the mouse pops the menu up,
// the keys go down to お気に入り or 表示月, into it, to an item, and choose it). A round is one
// favourites switch between two projects and one month change. After the rounds given on the
// command line (default 50 and 500) the program prints the viewer's private dirty memory (the
// pages it wrote itself, `Private_Dirty` in /proc/<pid>/smaps_rollup), one line each:
//
//   rounds <n> private_dirty_kib <k>
//
// A calendar runs for months: after the first rounds have warmed the caches up the figure must
// stay flat (within 64 KiB). bench/run.sh runs it; it can also be run on its own from the build
// folder: `bench/viewer/viewer_menu_rounds [rounds...]`.
//
// Every wait is on a condition: the menu shown, the menu gone, the switched project written to the
// settings file. With KALMORA_BENCH_VIEWER_WRAPPER set (for example to `heaptrack -o /tmp/rounds`;
// the application folder is a temporary one, removed at the end), the viewer is started under that
// program and found by its window's process id. With KALMORA_BENCH_VIEWER_SMAPS set to a path
// prefix, the viewer's /proc/<pid>/smaps is also copied to `<prefix>-<rounds>` at each count, to
// see which mappings (the heap, the arenas of other threads, libraries' data) grow.

#include "store/app_files.h"
#include "store/ini_keys.h"
#include "temp_app_folder.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <optional>

using namespace kalmora;
using kalmora::e2e::TempAppFolder;
using kalmora::e2e::WaitUntil;
using kalmora::e2e::XSession;

namespace
{

const QString kDefaultProject = QStringLiteral("空豆商店");
const QString kSecondProject = QStringLiteral("二つ目");
const QString kSettings = QStringLiteral("Settings");
// A point inside the heart: the window is placed at 100, 100 pixels.
const QPoint kClickAt(228, 228);

// Sum of Private_Dirty of process `pid` in KiB, -1 when it cannot be read.
long PrivateDirtyKiB(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    long sum = -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_Dirty:"))
            sum = std::max(sum, 0L) + line.mid(14).trimmed().split(' ').value(0).toLong();
    }
    return sum;
}

// Copies /proc/<pid>/smaps to `path`, read as a stream (its size is given as 0).
void CopySmaps(qint64 pid, const QString &path)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    QFile copy(path);
    if (smaps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(smaps.readAll());
}

class MenuDriver
{
public:
    MenuDriver(XSession &session, const QString &appDir, qint64 pid)
        : m_session(session)
        , m_appDir(appDir)
        , m_pid(pid)
    {
    }

    // Pops the menu up, goes `downs` items down, into the submenu and `subDowns` items down in it,
    // and chooses; returns once the menu is gone.
    bool pick(int downs, int subDowns)
    {
        if (!m_session.click(3) || !waitForMenu(true))
            return fail("the menu did not open");
        QStringList keys { QStringLiteral("key") };
        for (int i = 0; i < downs; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Right");
        for (int i = 0; i < subDowns; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        if (!m_session.xdotool(keys) || !waitForMenu(false))
            return fail("the menu did not close");
        return true;
    }

    // A favourites switch to the project at `index` of the list (sorted by name), waited for until
    // the viewer has written it as the project shown last.
    bool switchProject(int index, const QString &name)
    {
        if (!pick(1, index))
            return false;
        if (!WaitUntil([&] { return store::ReadIni(m_appDir, kSettings, store::ini::LastName.key) == name; }))
            return fail("the project was not switched");
        return true;
    }

    bool showMonth(int index) { return pick(2, index); }

private:
    // The menu's window is looked for each time: the viewer may make it anew.
    bool waitForMenu(bool shown)
    {
        if (shown) {
            m_menu = m_session.waitForViewableWindow(m_pid, {}, 10000, XSession::WindowKind::Popup);
            return m_menu.has_value();
        }
        return m_menu && WaitUntil([&] { return !m_session.isViewable(*m_menu); });
    }
    bool fail(const char *what)
    {
        std::fprintf(stderr, "viewer_menu_rounds: %s\n", what);
        return false;
    }

    XSession &m_session;
    QString m_appDir;
    qint64 m_pid;
    std::optional<quint64> m_menu;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> marks;
    for (const QString &argument : app.arguments().mid(1)) {
        bool ok = false;
        const int rounds = argument.toInt(&ok);
        if (!ok || rounds <= 0 || (!marks.isEmpty() && rounds <= marks.last())) {
            std::fprintf(stderr, "usage: viewer_menu_rounds [rounds in increasing order...]\n");
            return 2;
        }
        marks << rounds;
    }
    if (marks.isEmpty())
        marks = { 50, 500 };

    XSession session;
    QString error;
    if (!session.start(&error)) {
        std::fprintf(stderr, "viewer_menu_rounds: %s\n", qPrintable(error));
        return 1;
    }
    TempAppFolder folder;
    if (!folder.populate(&error)) {
        std::fprintf(stderr, "viewer_menu_rounds: %s\n", qPrintable(error));
        return 1;
    }
    // A second project to switch to: the same picture and settings under another name; both at
    // a known place.
    const QString appDir = folder.path();
    for (const QString &key : { QStringLiteral("VXX"), QStringLiteral("VYY") })
        store::WriteProjectValue(appDir, kDefaultProject, kSettings, key, QStringLiteral("1500"));
    if (!QFile::copy(store::ProjectFilePath(appDir, kDefaultProject), store::ProjectFilePath(appDir, kSecondProject))
        || !QFile::copy(
            store::PictureFilePath(appDir, kDefaultProject), store::PictureFilePath(appDir, kSecondProject))) {
        std::fprintf(stderr, "viewer_menu_rounds: cannot copy the second project\n");
        return 1;
    }
    // The favourites sort by name: 二つ目 before 空豆商店.
    const QString projects[2] = { kSecondProject, kDefaultProject };

    const QString program = folder.programPath(QStringLiteral("KALMORAV"));
    const QString wrapper = qEnvironmentVariable("KALMORA_BENCH_VIEWER_WRAPPER");
    QStringList wrapped = QProcess::splitCommand(wrapper);
    QProcess *viewer = nullptr;
    if (wrapped.isEmpty())
        viewer = session.launch(program, {}, appDir);
    else
        viewer = session.launch(wrapped.takeFirst(), wrapped << program, appDir);
    if (!viewer) {
        std::fprintf(stderr, "viewer_menu_rounds: the viewer did not start\n");
        return 1;
    }
    // Under a wrapper the viewer is a process of its own: the one whose window shows up.
    qint64 pid = viewer->processId();
    if (!wrapper.isEmpty()) {
        QString found;
        if (!WaitUntil(
                [&] {
                    return session.xdotool(
                               { QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("KALMORAV"),
                                   QStringLiteral("getwindowpid"), QStringLiteral("%@") },
                               &found)
                        && !found.trimmed().isEmpty();
                },
                60000)) {
            std::fprintf(stderr, "viewer_menu_rounds: no window of the viewer under %s\n", qPrintable(wrapper));
            return 1;
        }
        pid = found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed().toLongLong();
    }
    if (!session.waitForViewableWindow(pid, {}, 60000)) {
        std::fprintf(stderr, "viewer_menu_rounds: the viewer's window did not appear\n");
        return 1;
    }
    session.mouseMove(kClickAt);

    MenuDriver driver(session, appDir, pid);
    const QString smapsPrefix = qEnvironmentVariable("KALMORA_BENCH_VIEWER_SMAPS");
    int round = 0;
    for (int mark : marks) {
        for (; round < mark; ++round) {
            if (!driver.switchProject(round % 2, projects[round % 2]) || !driver.showMonth(round % 3)) {
                std::fprintf(stderr, "viewer_menu_rounds: stopped in round %d\n", round + 1);
                return 1;
            }
        }
        std::printf("rounds %d private_dirty_kib %ld\n", round, PrivateDirtyKiB(pid));
        std::fflush(stdout);
        if (!smapsPrefix.isEmpty())
            CopySmaps(pid, QStringLiteral("%1-%2").arg(smapsPrefix).arg(round));
    }
    // Under a wrapper the viewer ends normally, so that the wrapper writes what it found.
    if (!wrapper.isEmpty())
        QProcess::execute(QStringLiteral("kill"), { QStringLiteral("-TERM"), QString::number(pid) });
    return 0;
}
