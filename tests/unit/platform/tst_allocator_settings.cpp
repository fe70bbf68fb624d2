// The restart without the allocator's per-thread caches: this test program runs itself as the
// program that restarts, and that copy prints its process id and the setting it ends up with.

#include "session/allocator_settings.h"

#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace kalmora;

class TestAllocatorSettings : public QObject
{
    Q_OBJECT

private slots:
    void restartsOnceWithTheCachesOff_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("nothing set") << QByteArray() << QByteArray("glibc.malloc.tcache_count=0");
        QTest::newRow("other settings kept") << QByteArray("glibc.malloc.arena_max=2")
                                             << QByteArray("glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0");
        QTest::newRow("the user's count kept")
            << QByteArray("glibc.malloc.tcache_count=3") << QByteArray("glibc.malloc.tcache_count=3");
    }
    void restartsOnceWithTheCachesOff()
    {
#if !defined(__GLIBC__)
        QSKIP("only the C library of Linux has these caches");
#endif
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, expected);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (!given.isEmpty())
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(given));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--restart"), QStringLiteral("kept") });
        QVERIFY(child.waitForStarted(30000));
        const qint64 pid = child.processId();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        QCOMPARE(lines.size(), 4); // pid, setting, argument, and the empty rest
        // The same process (an exec, not a second one), with its arguments, and the setting once.
        QCOMPARE(lines.at(0).toLongLong(), pid);
        QCOMPARE(lines.at(1), expected);
        QCOMPARE(lines.at(2), QByteArray("kept"));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--restart") == 0) {
        kalmora::platform::RestartWithoutThreadCaches(argv);
        const char *setting = std::getenv("GLIBC_TUNABLES");
        std::printf("%ld\n%s\n%s\n", long(getpid()), setting ? setting : "", argv[2]);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestAllocatorSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_allocator_settings.moc"
