// The first start of an installed copy: the viewer and the maker, started together, both copy the
// shipped projects into the new per-user folder. Each must end up using that folder, and the copies
// must be whole, however the two interleave.

#include "files/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kalmora::platform;

namespace
{

// Writes the whole file or reports failure. Unlike the data-folder helper it makes no parent
// folders, so cprj and pict are created first.
bool Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file reads as empty, which fails the comparison against the non-empty shipped
// contents.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void programsStartedTogether()
    {
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkpath("cprj"));
        QVERIFY(QDir(program.path()).mkpath("pict"));
        const QByteArray project("[Settings]\r\nPKA=0\r\n");
        // The bytes follow i*7 truncated to char, not a constant fill, so a copy cut short or
        // stitched from two writers compares unequal.
        QByteArray picture(512 * 1024, '\0');
        for (qsizetype i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        const QString name = QStringLiteral("空豆商店");
        QVERIFY(Put(program.filePath("cprj/" + name + ".cpj"), project));
        QVERIFY(Put(program.filePath("pict/" + name + ".bmp"), picture));

        // Each round uses a new data home, so every round is a first start for all four processes.
        constexpr int kRounds = 12;
        constexpr int kPrograms = 4;
        for (int round = 0; round < kRounds; ++round) {
            QTemporaryDir data;
            const DataFolderEnvironment env { data.path(), QString() };
            const QString userFolder = PerUserFolder(env);
            int gate[2];
            QCOMPARE(::pipe(gate), 0);
            pid_t children[kPrograms];
            for (pid_t &child : children) {
                child = ::fork();
                // The child closes its own write end first; otherwise its read could never see end
                // of file. The read returns once the parent closes the last write end, which
                // releases all four children together.
                if (child == 0) {
                    ::close(gate[1]);
                    char byte;
                    (void)::read(gate[0], &byte, 1); // all start when the gate closes
                    QString error;
                    // The child exits with 0 only if it chose the per-user folder without an
                    // error. _exit skips the test framework's teardown in the forked copy.
                    const QString chosen = ChooseApplicationFolder(program.path(), false, env, &error);
                    ::_exit(chosen == userFolder && error.isEmpty() ? 0 : 1);
                }
            }
            ::close(gate[0]);
            ::close(gate[1]);
            // A child counts as failed unless it exited normally with status 0.
            int failed = 0;
            for (const pid_t child : children) {
                int status = 0;
                ::waitpid(child, &status, 0);
                failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            QCOMPARE(failed, 0);
            QCOMPARE(Bytes(userFolder + "/cprj/" + name + ".cpj"), project);
            QCOMPARE(Bytes(userFolder + "/pict/" + name + ".bmp"), picture);
            // Hidden files are listed too, so any temporary copy left in pict makes the list
            // differ.
            QCOMPARE(QDir(userFolder + "/pict").entryList(QDir::Files | QDir::Hidden), QStringList { name + ".bmp" });
        }
    }
};

QTEST_GUILESS_MAIN(TestFirstStart)
#include "tst_first_start.moc"
