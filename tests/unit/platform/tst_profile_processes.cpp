#include "files/profile_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using kalmora::platform::ReadProfileString;
using kalmora::platform::WriteProfileString;

// Several processes on one profile file: the lock around each read-modify-write and the atomic
// replace, seen from outside.
class TestProfileProcesses : public QObject
{
    Q_OBJECT

private slots:
    // Two processes adding keys to one file at once, a thousand each unless a slow (instrumented,
    // loaded) machine spends their time budget first: each stops then, having written at least
    // 200, and says how many it wrote. Every key written is there.
    void twoWritersLoseNoKey()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("shared.ini");
        const QStringList limits = { QString::number(1000), QString::number(200), QString::number(20000) };
        QProcess first;
        QProcess second;
        first.start(PROFILE_WRITER, QStringList { file, "keys", "a" } + limits);
        second.start(PROFILE_WRITER, QStringList { file, "keys", "b" } + limits);
        QVERIFY(first.waitForFinished(-1));
        QVERIFY(second.waitForFinished(-1));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        bool isNumber = false;
        const int firstCount = first.readAllStandardOutput().trimmed().toInt(&isNumber);
        QVERIFY(isNumber && firstCount >= 200);
        const int secondCount = second.readAllStandardOutput().trimmed().toInt(&isNumber);
        QVERIFY(isNumber && secondCount >= 200);
        for (const auto &[prefix, count] :
            { std::pair { QStringLiteral("a"), firstCount }, { QStringLiteral("b"), secondCount } }) {
            for (int i = 0; i < count; ++i)
                QCOMPARE(ReadProfileString(file, "S", prefix + QString::number(i)), QString::number(i));
        }
        qInfo("counts: two writers adding keys: %d and %d keys written at once, none lost", firstCount, secondCount);
    }

    // Writers killed at random moments of their loop. Each kill is timed from the writer's word
    // that its first write is done, so that on a slow (instrumented, loaded) machine too the kill
    // lands in the middle of its writes and not in its start-up. The rounds go on to kMaxRounds
    // unless the time budget runs out first; the budget only shortens the loop, which always makes
    // kMinRounds.
    void killedWriterNeverLeavesABrokenFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("project.cpj");
        for (int i = 0; i < 50; ++i)
            QVERIFY(WriteProfileString(file, "S", "F" + QString::number(i), QString(i + 1, QLatin1Char('f'))));

        constexpr int kMinRounds = 10;
        constexpr int kMaxRounds = 40;
        constexpr qint64 kBudgetMs = 20000;
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 highestCounter = 0;
        int rounds = 0;
        QRandomGenerator random(20040709);
        while (rounds < kMinRounds || (rounds < kMaxRounds && elapsed.elapsed() < kBudgetMs)) {
            QProcess writer;
            writer.start(PROFILE_WRITER, { file, "churn" });
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
            while (!writer.canReadLine())
                QVERIFY2(writer.waitForReadyRead(60000), "the writer never reported its first write");
            QCOMPARE(writer.readLine(), QByteArray("written\n"));
            // The kill lands at a random moment in the middle of the writer's loop.
            QThread::usleep(random.bounded(20000));
            writer.kill();
            QVERIFY(writer.waitForFinished());
            // Killed while still writing: it never ends by itself.
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            for (int i = 0; i < 50; ++i)
                QCOMPARE(ReadProfileString(file, "S", "F" + QString::number(i)), QString(i + 1, QLatin1Char('f')));
            // Each writer counts from 1 and had written its 1 before the kill.
            const QString counterText = ReadProfileString(file, "S", "counter");
            bool isNumber = false;
            const qint64 counter = counterText.toLongLong(&isNumber);
            QVERIFY2(isNumber && counter > 0, qPrintable(counterText));
            highestCounter = std::max(highestCounter, counter);
            const QString pad = ReadProfileString(file, "S", "pad");
            QCOMPARE(pad, QString(pad.size(), QLatin1Char('p')));
            // The dead writer's lock is gone: this write would block otherwise.
            QVERIFY(WriteProfileString(file, "S", "parent", QString::number(rounds)));
            ++rounds;
        }
        QCOMPARE(ReadProfileString(file, "S", "parent"), QString::number(rounds - 1));
        // Only the file itself, at most one temporary of the last killed writer beside it.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() <= 2);
        qInfo("counts: killed churning writer: %d writers killed after their first write, highest counter %lld, "
              "%lld ms",
            rounds, highestCounter, elapsed.elapsed());
    }
};

QTEST_GUILESS_MAIN(TestProfileProcesses)
#include "tst_profile_processes.moc"
