// Settings and project files as other programs and other users can leave them: read-only, a FIFO,
// a link to a device, a sparse giant, a link planted in a shared folder, a folder whose lock a
// stopped process holds. Reads must return (empty when the file is not a real settings file) and
// writes must fail without touching anything.

#include "files/data_folder.h"
#include "files/profile_file.h"
#include "other_process.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using kalmora::platform::ReadProfileString;
using kalmora::platform::WriteProfileString;
namespace test = kalmora::test;

namespace
{

const QByteArray kProject("[Settings]\r\nPKA=4\r\nVXX=1200\r\n");

bool Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Everything under `root` but below `skip`: each entry's path with its bytes (a file), its target
// (a link) or nothing (a folder), its owner and its mode.
QMap<QString, QByteArray> Snapshot(const QString &root, const QString &skip)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path == skip || path.startsWith(skip + u'/'))
            continue;
        struct stat info = {};
        ::lstat(Native(path).constData(), &info);
        QByteArray entry = QByteArray::number(info.st_uid) + ' ' + QByteArray::number(info.st_mode, 8) + ' ';
        if (S_ISLNK(info.st_mode))
            entry += QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISREG(info.st_mode))
            entry += Bytes(path);
        entries.insert(path, entry);
    }
    return entries;
}

bool MakeFolder(const QString &path, mode_t mode, bool others)
{
    return QDir().mkpath(path) && ::chmod(Native(path).constData(), mode) == 0
        && (!others || ::chown(Native(path).constData(), test::OrdinaryUid(), test::OrdinaryGid()) == 0);
}

// Another user's link at `link` to `target`.
bool PlantLink(const QString &target, const QString &link)
{
    return ::symlink(Native(target).constData(), Native(link).constData()) == 0
        && ::lchown(Native(link).constData(), test::OrdinaryUid(), test::OrdinaryGid()) == 0;
}

} // namespace

class TestProfileFileSafety : public QObject
{
    Q_OBJECT

private slots:
    // Run as an ordinary user, who may replace the file (the folder is theirs) but may not write
    // it: the write fails and the file stays, for both files and both programs' writes.
    void readOnlyFilesAreKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("written");
        QTest::newRow("KALMORA.ini 0444") << "KALMORA.ini" << 0444 << false;
        QTest::newRow("project file 0444") << "cprj/cal.cpj" << 0444 << false;
        QTest::newRow("project file 0644") << "cprj/cal.cpj" << 0644 << true;
    }
    void readOnlyFilesAreKept()
    {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(bool, written);
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir("cprj"));
        const QString path = app.filePath(file);
        QVERIFY(Put(path, kProject));
        QCOMPARE(::chmod(Native(path).constData(), mode_t(mode)), 0);
        QVERIFY(test::GiveToOrdinaryUser(app.path()));
        const QString appDir = app.path();
        const bool ini = file == QLatin1String("KALMORA.ini");
        const bool result = test::RunAsOrdinaryUser([&] {
            return ini ? kalmora::store::WriteIni(appDir, "Settings", "VXX", "-300")
                       : kalmora::store::WriteProjectPosition(appDir, "cal", -300, 45);
        });
        QCOMPARE(result, written);
        if (!written)
            QCOMPARE(Bytes(path), kProject);
        else
            QCOMPARE(ReadProfileString(path, "Settings", "VXX"), QStringLiteral("-300"));
        struct stat info = {};
        QCOMPARE(::stat(Native(path).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), mode);
    }

    // What is not a regular file of sensible size reads as unreadable (every value empty) and is
    // never written; none of it may block or take memory in proportion to its size.
    void specialFilesAreUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("2 GB sparse file") << "sparse";
        QTest::newRow("folder") << "folder";
    }
    void specialFilesAreUnreadable()
    {
        QFETCH(QString, kind);
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir("cprj"));
        const QString path = kalmora::store::ProjectFilePath(app.path(), "cal");
        const QByteArray native = Native(path);
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0644), 0);
        } else if (kind == "zero") {
            QCOMPARE(::symlink("/dev/zero", native.constData()), 0);
        } else if (kind == "sparse") {
            QVERIFY(Put(path, kProject));
            QCOMPARE(::truncate(native.constData(), off_t(2) << 30), 0);
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        struct stat before = {};
        QCOMPARE(::stat(native.constData(), &before), 0);

        QCOMPARE(kalmora::store::ReadProjectValue(app.path(), "cal", "Settings", "PKA"), QString());
        QCOMPARE(kalmora::store::ReadProjectSettings(app.path(), "cal"), kalmora::store::ProjectSettings {});
        QVERIFY(!kalmora::store::WriteProjectPosition(app.path(), "cal", 15, 30));
        QVERIFY(!kalmora::store::WriteProjectValue(app.path(), "cal", "Settings", "VXX", "15"));

        struct stat after = {};
        QCOMPARE(::stat(native.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mode, before.st_mode);
    }

    // Just under the size limit a file is read; one byte more and it is not.
    void sizeLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.ini");
        QByteArray bytes = "[S]\nk=v\n;";
        bytes += QByteArray(kalmora::platform::kMaxProfileFileSize - bytes.size(), 'x');
        QVERIFY(Put(path, bytes));
        QCOMPARE(ReadProfileString(path, "S", "k"), QStringLiteral("v"));
        // At the limit, a write that would make the file longer fails and leaves it as it was (it
        // could not be read back); one that keeps its length is made.
        for (const char *key : { "k", "new" })
            QVERIFY(!WriteProfileString(path, "S", key, "longer"));
        QVERIFY(!WriteProfileString(path, "New", "k", "v"));
        QCOMPARE(Bytes(path), bytes);
        QVERIFY(WriteProfileString(path, "S", "k", "w"));
        QCOMPARE(ReadProfileString(path, "S", "k"), QStringLiteral("w"));
        QCOMPARE(Bytes(path).size(), kalmora::platform::kMaxProfileFileSize);

        QVERIFY(Put(path, bytes + 'x'));
        QCOMPARE(ReadProfileString(path, "S", "k"), QString());
        QVERIFY(!WriteProfileString(path, "S", "k", "w"));
    }

    // A peer stopped while it holds the folder lock: writes give up after a bounded wait and fail,
    // leaving the file as it was; once the peer is gone they work again.
    void stoppedLockHolder()
    {
        QTemporaryDir app;
        const QString ini = kalmora::store::IniPath(app.path());
        QVERIFY(Put(ini, "[Settings]\r\nFIX=TRUE\r\n"));
        {
            const test::StoppedLockHolder holder(app.path());
            QVERIFY(holder.holding());
            QVERIFY(!kalmora::store::WriteIni(app.path(), "Settings", "FIX", "FALSE"));
            QVERIFY(!kalmora::store::WriteIni(app.path(), "Settings", "LastName", "x"));
            QCOMPARE(Bytes(ini), QByteArray("[Settings]\r\nFIX=TRUE\r\n"));
            // Reading takes no lock.
            QCOMPARE(kalmora::store::ReadIni(app.path(), "Settings", "FIX"), QStringLiteral("TRUE"));
        }
        QVERIFY(kalmora::store::WriteIni(app.path(), "Settings", "FIX", "FALSE"));
        QCOMPARE(kalmora::store::ReadIni(app.path(), "Settings", "FIX"), QStringLiteral("FALSE"));
    }

    // KALMORA.ini as a link in a sticky, world-writable folder, pointing at a file of the writing
    // user. The link is followed only when it belongs to the writer, whoever owns the folder.
    void linksInSharedFolders_data()
    {
        QTest::addColumn<bool>("linkIsOthers");
        QTest::addColumn<bool>("folderIsOthers");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link in the writer's folder") << true << false << false;
        QTest::newRow("the writer's own link") << false << false << true;
        QTest::newRow("the folder owner's link") << true << true << false;
        QTest::newRow("the writer's own link in another user's folder") << false << true << true;
    }
    void linksInSharedFolders()
    {
        if (::geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QFETCH(bool, linkIsOthers);
        QFETCH(bool, folderIsOthers);
        QFETCH(bool, followed);
        QTemporaryDir root;
        const QString shared = root.filePath("shared");
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(Native(shared).constData(), 01777), 0);
        if (folderIsOthers)
            QCOMPARE(::chown(Native(shared).constData(), test::OrdinaryUid(), test::OrdinaryGid()), 0);
        const QString victim = root.filePath("profile.sh");
        const QByteArray startup("export PATH=/usr/bin\n");
        QVERIFY(Put(victim, startup));
        const QString link = shared + "/KALMORA.ini";
        QCOMPARE(::symlink(Native(victim).constData(), Native(link).constData()), 0);
        if (linkIsOthers)
            QCOMPARE(::lchown(Native(link).constData(), test::OrdinaryUid(), test::OrdinaryGid()), 0);

        QCOMPARE(kalmora::store::WriteIni(shared, "Settings", "LastName", "x;rm -rf ~"), followed);
        QCOMPARE(Bytes(victim) == startup, !followed);
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // Which folders may hold the user's files: the user's own (or the system's) that no one else
    // may change, below folders no one else may change either.
    void folderTrust_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("own folder 0700") << "own" << true;
        QTest::newRow("own folder 0755 in a sticky shared folder") << "sticky" << true;
        QTest::newRow("own link to an own folder") << "ownLink" << true;
        QTest::newRow("own folder 0775") << "groupWritable" << false;
        QTest::newRow("own folder 0757") << "worldWritable" << false;
        QTest::newRow("another user's folder 0700") << "others" << false;
        QTest::newRow("another user's link to an own folder") << "othersLink" << false;
        QTest::newRow("own folder in another user's folder") << "inOthers" << false;
        QTest::newRow("own folder in a world-writable folder without the sticky bit") << "inOpen" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void folderTrust()
    {
        if (::geteuid() != 0)
            QSKIP("giving folders to another user needs root");
        QFETCH(QString, setup);
        QFETCH(bool, trusted);
        QTemporaryDir root;
        const QString own = root.filePath("own");
        QVERIFY(MakeFolder(own, 0700, false));
        QString folder = own;
        if (setup == "sticky") {
            QVERIFY(MakeFolder(root.filePath("shared"), 01777, false));
            folder = root.filePath("shared/data");
            QVERIFY(MakeFolder(folder, 0755, false));
        } else if (setup == "ownLink" || setup == "othersLink") {
            folder = root.filePath("link");
            QCOMPARE(::symlink(Native(own).constData(), Native(folder).constData()), 0);
            if (setup == "othersLink")
                QCOMPARE(::lchown(Native(folder).constData(), test::OrdinaryUid(), test::OrdinaryGid()), 0);
        } else if (setup == "groupWritable" || setup == "worldWritable") {
            QVERIFY(MakeFolder(own, setup == "groupWritable" ? 0775 : 0757, false));
        } else if (setup == "others") {
            QVERIFY(MakeFolder(own, 0700, true));
        } else if (setup == "inOthers" || setup == "inOpen") {
            QVERIFY(MakeFolder(root.filePath("outer"), setup == "inOthers" ? 0755 : 0777, setup == "inOthers"));
            folder = root.filePath("outer/data");
            QVERIFY(MakeFolder(folder, 0700, false));
        } else if (setup == "missing") {
            folder = root.filePath("missing");
        }
        const QString distrust = kalmora::platform::FolderDistrust(folder);
        QVERIFY2(distrust.isEmpty() == trusted, qPrintable(distrust));
    }

    // Another user's traps around the data folder. XDG_DATA_HOME names a shared sticky folder in
    // which they made the data folder first, with KALMORA.ini and a project file as links to the
    // user's shell start-up file, or made it a link to the user's home folder; or the programs are
    // a copy in a world-writable folder of theirs holding the same links. The folder is turned down
    // with a reason, the user's data folder under HOME is used instead, and what both programs
    // write there changes nothing outside it.
    void othersFoldersAreNotUsed_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::newRow("data folder made by another user") << "dataFolder";
        QTest::newRow("data folder is another user's link to the home folder") << "dataLink";
        QTest::newRow("world-writable program folder of another user") << "programFolder";
    }
    void othersFoldersAreNotUsed()
    {
        if (::geteuid() != 0)
            QSKIP("giving folders to another user needs root");
        QFETCH(QString, trap);
        QTemporaryDir root;
        const QString home = root.filePath("home");
        QVERIFY(MakeFolder(home, 0755, false));
        const QString profile = home + "/.profile";
        QVERIFY(Put(profile, "export PATH=/usr/bin\n"));
        const QString shared = root.filePath("shared");
        QVERIFY(MakeFolder(shared, 01777, false));
        QString program = root.filePath("install");
        QVERIFY(MakeFolder(program + "/cprj", 0755, false));
        QVERIFY(Put(program + "/cprj/空豆商店.cpj", kProject));
        const auto plantFiles = [&](const QString &folder) {
            return MakeFolder(folder, 0777, true) && MakeFolder(folder + "/cprj", 0777, true)
                && PlantLink(profile, folder + "/KALMORA.ini") && PlantLink(profile, folder + "/cprj/空豆商店.cpj");
        };
        kalmora::platform::DataFolderEnvironment env { shared, home };
        bool useProgramFolder = false;
        if (trap == "dataFolder") {
            QVERIFY(plantFiles(shared + "/kalmora"));
        } else if (trap == "dataLink") {
            QVERIFY(PlantLink(home, shared + "/kalmora"));
        } else {
            program = root.filePath("portable");
            QVERIFY(plantFiles(program));
            env.xdgDataHome.clear();
            useProgramFolder = kalmora::platform::UsesProgramFolder(program);
            QVERIFY(useProgramFolder);
        }
        const QString expected = home + "/.local/share/kalmora";
        const QMap<QString, QByteArray> before = Snapshot(root.path(), home + "/.local");

        QString error;
        const QString folder = kalmora::platform::ChooseApplicationFolder(program, useProgramFolder, env, &error);
        QCOMPARE(folder, expected);
        QVERIFY2(error.contains("not used"), qPrintable(error));
        QVERIFY(kalmora::store::WriteIni(folder, "Settings", "LastName", "$(cd;id>x)"));
        QVERIFY(kalmora::store::WriteProjectValue(folder, "空豆商店", "Settings", "PKA", "2"));
        QVERIFY(kalmora::store::WriteProjectPosition(folder, "空豆商店", 300, 450));
        QCOMPARE(Snapshot(root.path(), home + "/.local"), before);
        QCOMPARE(kalmora::store::ReadIni(folder, "Settings", "LastName"), QStringLiteral("$(cd;id>x)"));
    }
};

QTEST_GUILESS_MAIN(TestProfileFileSafety)
#include "tst_profile_file_safety.moc"
