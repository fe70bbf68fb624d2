// Where the shared files live: beside a writable program, else in the per-user data folder, which
// is created and given the shipped projects without ever replacing a file the user has.

#include "files/data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace kalmora::platform;

namespace
{

// Makes any missing parent folders first, so one call can put a file deep in a new tree. It
// reports success only when the open succeeds and every byte is written.
bool WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives a marker text instead of empty bytes when the file cannot be opened, so a failed
// comparison shows a missing file apart from an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Base name of both the shipped project and its picture, so each seeding check looks for files
// named from it under cprj and pict.
const QString kProject = QStringLiteral("空豆商店");

} // namespace

// Builds fake installs and homes under one temporary root and passes each environment in directly,
// so the real home is never touched.
class TestDataFolder : public QObject
{
    Q_OBJECT

private:
    // Every path the tests make lives under this folder, which is removed when the test object is
    // destroyed.
    QTemporaryDir m_root;
    QString m_install;

    // Gives each test a home of its own, because m_root is shared by the whole run and seeded
    // folders would otherwise be seen by later tests.
    QString userData(const char *name) const { return m_root.filePath(QStringLiteral("home-%1").arg(name)); }

private slots:
    // The install gets a project, a picture and a program file; later tests expect the first two
    // to be copied and the program file not to be.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // An installed copy: the programs beside the shipped default project.
        m_install = m_root.filePath(QStringLiteral("install"));
        QVERIFY(WriteFile(m_install + "/cprj/" + kProject + ".cpj", "[Settings]\nPKA=0\n"));
        QVERIFY(WriteFile(m_install + "/pict/" + kProject + ".bmp", "BM-shipped"));
        QVERIFY(WriteFile(m_install + "/KALMORAV", "program"));
    }

    // The expected column is the folder PerUserFolder returns, and an empty string stands for no
    // usable folder.
    void perUserFolder_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME set") << "/data/u"
                                           << "/home/u"
                                           << "/data/u/kalmora";
        QTest::newRow("XDG_DATA_HOME with trailing slash") << "/data/u/"
                                                           << "/home/u"
                                                           << "/data/u/kalmora";
        // With no data home the folder falls back to HOME plus "/.local/share/kalmora".
        QTest::newRow("XDG_DATA_HOME unset") << ""
                                             << "/home/u"
                                             << "/home/u/.local/share/kalmora";
        // A relative data home counts as unset, so "data" gives the HOME-based path, not
        // "data/kalmora".
        QTest::newRow("relative XDG_DATA_HOME is ignored") << "data"
                                                           << "/home/u"
                                                           << "/home/u/.local/share/kalmora";
        // With no usable base at all, ChooseApplicationFolder is expected to keep the program
        // folder and report an error, as the fallback test checks.
        QTest::newRow("neither set") << ""
                                     << ""
                                     << "";
        QTest::newRow("relative HOME") << ""
                                       << "u"
                                       << "";
    }
    void perUserFolder()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        // DataFolderEnvironment is built in braces with the data home first and the home second;
        // nothing in these tests reads the real environment.
        QCOMPARE(PerUserFolder({ xdgDataHome, home }), expected);
    }

    // The second argument is true here and false in the read-only tests. A writable install is
    // returned as it is, and afterwards the home must not exist, so choosing the install creates
    // nothing.
    void writableProgramFolderIsUsedAndNothingElseIsMade()
    {
        const QString home = userData("portable");
        QString error;
        QCOMPARE(ChooseApplicationFolder(m_install, true, { {}, home }, &error), m_install);
        QVERIFY(error.isEmpty());
        QVERIFY(!QFileInfo::exists(home));
    }

    void readOnlyProgramFolderGivesSeededUserFolder_data()
    {
        QTest::addColumn<bool>("withXdgDataHome");
        QTest::newRow("XDG_DATA_HOME set") << true;
        QTest::newRow("XDG_DATA_HOME unset") << false;
    }
    void readOnlyProgramFolderGivesSeededUserFolder()
    {
        QFETCH(bool, withXdgDataHome);
        const QString home = userData(withXdgDataHome ? "xdg" : "plain");
        // dataHome is where the folder should land: under the given data home, or under the
        // HOME/.local/share default when none is given.
        const QString dataHome = withXdgDataHome ? home + "/data" : home + "/.local/share";
        const DataFolderEnvironment env { withXdgDataHome ? dataHome : QString(), home };

        QString error;
        const QString folder = ChooseApplicationFolder(m_install, false, env, &error);
        QCOMPARE(folder, dataHome + "/kalmora");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(ReadFile(folder + "/cprj/" + kProject + ".cpj"), QByteArray("[Settings]\nPKA=0\n"));
        QCOMPARE(ReadFile(folder + "/pict/" + kProject + ".bmp"), QByteArray("BM-shipped"));
        // The program file in the install root must not be copied.
        QVERIFY(!QFileInfo::exists(folder + "/KALMORAV"));
        // Folders made for the user's data are the user's alone.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
        // The other program, starting next, decides the same.
        QCOMPARE(ChooseApplicationFolder(m_install, false, env), folder);
    }

    // The folder is filled first with a changed project, a project of the user's own and a
    // settings file. Seeding must leave all three byte for byte, add only the missing picture, and
    // leave no ".part" file beside it.
    void seedingKeepsTheUsersFiles()
    {
        const QString folder = userData("kept") + "/kalmora";
        // The user moved the default calendar (VXX) and made a project of their own; the picture is gone.
        QVERIFY(WriteFile(folder + "/cprj/" + kProject + ".cpj", "[Settings]\nVXX=4545\n"));
        QVERIFY(WriteFile(folder + "/cprj/trip.cpj", "[Settings]\nPKA=4\n"));
        QVERIFY(WriteFile(folder + "/KALMORA.ini", "[Settings]\nLastName=trip\n"));

        QString error;
        QVERIFY2(SeedUserFolder(m_install, folder, &error), qPrintable(error));
        QCOMPARE(ReadFile(folder + "/cprj/" + kProject + ".cpj"), QByteArray("[Settings]\nVXX=4545\n"));
        QCOMPARE(ReadFile(folder + "/cprj/trip.cpj"), QByteArray("[Settings]\nPKA=4\n"));
        QCOMPARE(ReadFile(folder + "/KALMORA.ini"), QByteArray("[Settings]\nLastName=trip\n"));
        QCOMPARE(ReadFile(folder + "/pict/" + kProject + ".bmp"), QByteArray("BM-shipped"));
        QVERIFY(!QFileInfo::exists(folder + "/pict/" + kProject + ".bmp.part"));
    }

    // The install here has no pict folder at all, yet one must exist afterwards. The copy must
    // also gain owner write, even though its source allows only reading.
    void copiesOfReadOnlyFilesAreWritable()
    {
        QTemporaryDir install;
        QVERIFY(WriteFile(install.filePath("cprj/a.cpj"), "[Settings]\n"));
        QVERIFY(QFile::setPermissions(install.filePath("cprj/a.cpj"), QFileDevice::ReadOwner | QFileDevice::ReadOther));
        const QString folder = userData("readonly-source") + "/kalmora";
        QVERIFY(SeedUserFolder(install.path(), folder));
        // The viewer writes its window position into the project it shows.
        QVERIFY(QFileInfo(folder + "/cprj/a.cpj").permissions() & QFileDevice::WriteOwner);
        QVERIFY(QFileInfo(folder + "/pict").isDir());
    }

    // Covers two unusable cases: a data home that names a regular file, and an environment with
    // nothing set. Both must give back the install folder with a non-empty error, even though the
    // install is read-only.
    void unusableUserFolderFallsBackToProgramFolder()
    {
        // XDG_DATA_HOME names a file, so no folder can be made below it.
        const QString blocker = m_root.filePath("blocker");
        QVERIFY(WriteFile(blocker, "not a folder"));
        QString error;
        QCOMPARE(ChooseApplicationFolder(m_install, false, { blocker, {} }, &error), m_install);
        QVERIFY(!error.isEmpty());

        // The error is cleared so the second check sees only its own message.
        error.clear();
        QCOMPARE(ChooseApplicationFolder(m_install, false, { {}, {} }, &error), m_install);
        QVERIFY(!error.isEmpty());
    }

    // UsesProgramFolder is true for an empty folder. It is false once the installed marker file
    // exists in the folder, and false for a folder that does not exist.
    void installedCopyKeepsNothingBesideThePrograms()
    {
        QTemporaryDir portable;
        QVERIFY(UsesProgramFolder(portable.path()));
        QVERIFY(WriteFile(portable.filePath(QString::fromLatin1(kInstalledMarker)), "installed"));
        QVERIFY(!UsesProgramFolder(portable.path()));
        QVERIFY(!UsesProgramFolder(m_root.filePath("missing")));
    }

    // A missing path and a regular file are both not writable folders. The permission case is
    // skipped for root, whom the mode bits do not stop.
    void writableFolderCheck()
    {
        QVERIFY(IsWritableFolder(m_root.path()));
        QVERIFY(!IsWritableFolder(m_root.filePath("missing")));
        QVERIFY(!IsWritableFolder(m_install + "/KALMORAV"));
        if (::geteuid() == 0)
            QSKIP("root may write to any folder; the read-only install is checked end to end as another user");
        QTemporaryDir readOnly;
        QVERIFY(QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QVERIFY(!IsWritableFolder(readOnly.path()));
        // The owner's write bit is restored before QTemporaryDir removes the folder.
        QFile::setPermissions(
            readOnly.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_data_folder.moc"
