// Which starts count as the same viewer (the socket and lock name of an application folder), and a
// later start reaching the running viewer through the socket.
#include "viewer/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using kalmora::viewer::SingleInstance;

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void oneNamePerFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("app")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("other")));
        const QString app = dir.filePath(QStringLiteral("app"));
        QVERIFY(QFile::link(app, dir.filePath(QStringLiteral("link"))));
        const QString name = SingleInstance::NameFor(app);

        // Every spelling of the folder: a start from autostart and one from a menu or a shell.
        for (const QString &same : { app + QStringLiteral("/"), dir.filePath(QStringLiteral("other/../app")),
                 dir.filePath(QStringLiteral("link")), dir.filePath(QStringLiteral("./app/.")) })
            QVERIFY2(SingleInstance::NameFor(same) == name, qPrintable(same));
        QVERIFY(SingleInstance::NameFor(dir.filePath(QStringLiteral("other"))) != name);
        // A socket name, not a path: no separators, short enough for any socket path.
        QVERIFY(!name.contains(QLatin1Char('/')));
        QVERIFY(name.size() < 64);
    }

    // A later start of the same folder (here on a thread, as it blocks while it waits for the
    // answer) is told to end, and the running viewer hears of it; the socket is the user's alone.
    // A socket file left behind by a viewer that was killed is replaced.
    void laterStartReachesTheRunningViewer_data()
    {
        QTest::addColumn<bool>("leftover");
        QTest::newRow("first start") << false;
        QTest::newRow("socket and lock file of a killed viewer left behind") << true;
    }
    void laterStartReachesTheRunningViewer()
    {
        QFETCH(bool, leftover);
        QTemporaryDir dir;
        const QString socketPath = SingleInstance::SocketPathFor(dir.path());
        QVERIFY(!socketPath.isEmpty());
        if (leftover) {
            const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(socketPath);
            qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
            QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
            ::close(stale); // bound, never listened, its process gone: connecting is refused
            // The lock file stays too (with whatever an older viewer wrote into it); nobody holds it.
            QFile lock(socketPath + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write("4711\nanother-host\nKALMORAV\n");
        }

        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        QCOMPARE(QFileInfo(socketPath).permissions()
                & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
            QFile::Permissions());
        QSignalSpy startedAgain(&running, &SingleInstance::startedAgain);

        bool laterClaimed = true;
        QThread *later = QThread::create([&] {
            SingleInstance again(dir.path() + QStringLiteral("/."));
            laterClaimed = again.claim();
        });
        later->start();
        QVERIFY(startedAgain.wait(5000));
        QVERIFY(later->wait(5000));
        delete later;
        QVERIFY(!laterClaimed);
        QCOMPARE(startedAgain.size(), 1);
    }

    // A later start that names a project hands the name over whole (spaces, "&", a leading "-", a
    // name as long as a file name may be), before it asks the viewer to show itself; a plain later
    // start names none.
    void laterStartNamesAProject_data()
    {
        QTest::addColumn<QString>("project");
        QTest::newRow("none") << QString();
        QTest::newRow("Japanese with spaces") << QStringLiteral("春の 桜 & 月");
        QTest::newRow("leading dash") << QStringLiteral("-reverse");
        QTest::newRow("longest file name") << QString(80, QChar(0x685C)); // 240 bytes of UTF-8
    }
    void laterStartNamesAProject()
    {
        QFETCH(QString, project);
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        QStringList order;
        connect(&running, &SingleInstance::projectRequested, this, [&](const QString &name) { order << name; });
        connect(&running, &SingleInstance::startedAgain, this, [&] { order << QStringLiteral("shown"); });
        QSignalSpy startedAgain(&running, &SingleInstance::startedAgain);

        bool laterClaimed = true;
        QThread *later = QThread::create([&] {
            SingleInstance again(dir.path());
            laterClaimed = again.claim(project);
        });
        later->start();
        QVERIFY(startedAgain.wait(5000));
        QVERIFY(later->wait(5000));
        delete later;
        QVERIFY(!laterClaimed); // the running viewer answered
        QCOMPARE(order, project.isEmpty() ? QStringList { "shown" } : QStringList({ project, "shown" }));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
