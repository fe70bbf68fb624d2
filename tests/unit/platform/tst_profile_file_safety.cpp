// Settings and project files as other programs and other users can leave them: read-only, a FIFO,
// a link to a device, a sparse giant, a link planted in a shared folder, a folder whose lock a
// stopped process holds. Reads must return (empty when the file is not a real settings file) and
// writes must fail without touching anything.

#include "other_process.h"
#include "platform/profile_file.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QDir>
#include <QFile>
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
    // user. The link is followed only when it belongs to the writer or to the folder's owner.
    void linksInSharedFolders_data()
    {
        QTest::addColumn<bool>("linkIsOthers");
        QTest::addColumn<bool>("folderIsOthers");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link in the writer's folder") << true << false << false;
        QTest::newRow("the writer's own link") << false << false << true;
        QTest::newRow("the folder owner's link") << true << true << true;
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
};

QTEST_GUILESS_MAIN(TestProfileFileSafety)
#include "tst_profile_file_safety.moc"
