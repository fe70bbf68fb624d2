/*
 * Unit tests for the store helpers. Each test runs against its own temporary application folder.
 * The tests cover path building, INI reading and writing, converting a project file into
 * ProjectSettings, and listing project names from the cprj folder. Each data-driven test pairs a
 * _data function, which declares columns and rows, with a test function that fetches one row per
 * run. initTestCase runs before everything else and checks the locale only when asked to.
 */
#include "files/profile_file.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>

using namespace kalmora::store;

class TestStore : public QObject
{
    Q_OBJECT

private:
    // Parent folders are created first so callers can write straight into a cprj or pict path that
    // does not exist yet. A failed open is recorded as a test failure by QVERIFY.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // Also run under a comma-decimal locale (see CMakeLists.txt): make sure it is in force.
    void initTestCase()
    {
        // An unset or empty variable skips the check, so the plain run passes under any locale.
        // When it is set, the C library's decimal point must equal it exactly.
        const QByteArray expected = qgetenv("KALMORA_DECIMAL_POINT");
        if (!expected.isEmpty())
            QCOMPARE(QByteArray(std::localeconv()->decimal_point), expected);
    }

    void paths_data()
    {
        // clang-format off
        QTest::addColumn<QString>("appDir");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("picture");
        QTest::newRow("plain") << "/opt/k" << "/opt/k/KALMORA.ini" << "/opt/k/cprj/a.cpj" << "/opt/k/pict/a.bmp";
        // A trailing slash on the folder must not give a doubled separator in any built path.
        QTest::newRow("trailing separator")
            << "/opt/k/" << "/opt/k/KALMORA.ini" << "/opt/k/cprj/a.cpj" << "/opt/k/pict/a.bmp";
        // With the root folder, every path starts with a single slash.
        QTest::newRow("root folder") << "/" << "/KALMORA.ini" << "/cprj/a.cpj" << "/pict/a.bmp";
        // clang-format on
    }
    void paths()
    {
        QFETCH(QString, appDir);
        QFETCH(QString, ini);
        QFETCH(QString, project);
        QFETCH(QString, picture);
        QCOMPARE(IniPath(appDir), ini);
        QCOMPARE(ProjectFilePath(appDir, QStringLiteral("a")), project);
        QCOMPARE(PictureFilePath(appDir, QStringLiteral("a")), picture);
    }

    void iniRoundTripAndMissingFile()
    {
        QTemporaryDir dir;
        const QString app = dir.path();
        // Reading before any write covers the missing file, which gives a null QString.
        QCOMPARE(ReadIni(app, "Settings", "LastName"), QString());
        QVERIFY(WriteIni(app, "Settings", "LastName", QStringLiteral("空豆商店")));
        QVERIFY(WriteIni(app, "Settings", "FIX", "TRUE"));
        QVERIFY(WriteIni(app, "Location", "MLeft", "1200"));
        // Section and key are read in a different letter case than written, so lookups ignore
        // case.
        QCOMPARE(ReadIni(app, "settings", "lastname"), QStringLiteral("空豆商店"));
        QCOMPARE(ReadIni(app, "Settings", "FIX"), QStringLiteral("TRUE"));
        QCOMPARE(ReadIni(app, "Location", "MLeft"), QStringLiteral("1200"));
        QFile file(IniPath(app));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must keep CRLF line ends, sections in first-written order, keys in write order
        // within their section, and no blanks around the equals sign.
        QCOMPARE(file.readAll(),
            QByteArray("[Settings]\r\nLastName=\xE7\xA9\xBA\xE8\xB1\x86\xE5\x95\x86\xE5\xBA\x97\r\nFIX=TRUE\r\n"
                       "[Location]\r\nMLeft=1200\r\n"));
        // Only ASCII blanks are trimmed: a full-width space belongs to a Japanese name.
        QVERIFY(WriteIni(app, "Settings", "Name", QStringLiteral(" \u3000空豆\u3000 ")));
        QCOMPARE(ReadIni(app, "Settings", "Name"), QStringLiteral("\u3000空豆\u3000"));
    }

    void projectSettingsConversion()
    {
        QTemporaryDir dir;
        const QString app = dir.path();
        // Each value tests one conversion rule. Blanks around CHE are ignored, CNI keeps only its
        // leading digits, and CBG has none and gives 0.
        writeFile(ProjectFilePath(app, "p"),
            "[Settings]\r\nPKA=4\r\nPBG=16777215\r\nCHE= 255 \r\nCDO=16711680\r\nCNI=12ab\r\nCBG=abc\r\n"
            "CXX=1200.5\r\nCYY=1201.5\r\nVXX=-300\r\n");
        ProjectSettings expected;
        expected.PKA = 4;
        expected.PBG = 16777215;
        expected.CHE = 255;
        expected.CDO = 16711680;
        expected.CNI = 12;
        expected.CBG = 0;
        // 1200.5 becomes 1200 and 1201.5 becomes 1202, so halves go to the even neighbour. Under
        // the comma-decimal run, this also shows the dot is still read as the decimal point.
        expected.CXX = 1200;
        expected.CYY = 1202;
        expected.VXX = -300;
        expected.VYY = 0; // absent key
        QCOMPARE(ReadProjectSettings(app, "p"), expected);
        // A missing project gives default-constructed settings rather than an error.
        QCOMPARE(ReadProjectSettings(app, "missing"), ProjectSettings {});
    }

    void writeProjectValueCreatesFolder()
    {
        QTemporaryDir dir;
        // The fresh temporary folder has no cprj yet, so the write itself must create it.
        QVERIFY(WriteProjectValue(dir.path(), "new", "Settings", "VXX", "4545"));
        QCOMPARE(ReadProjectValue(dir.path(), "new", "Settings", "VXX"), QStringLiteral("4545"));
        QCOMPARE(ReadProjectSettings(dir.path(), "new").VXX, 4545);
        // A name is a file name stem, never a path into another folder.
        QVERIFY(!WriteProjectValue(dir.path(), "../escape", "Settings", "VXX", "1"));
        // From cprj, "../escape" would land one level up, so that file must not appear.
        QVERIFY(!QFile::exists(dir.filePath("escape.cpj")));
        QVERIFY(!WriteProjectValue(dir.path(), "", "Settings", "VXX", "1"));
    }

    void listProjectNames_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        // Names come back sorted, whatever order the files were created in.
        QTest::newRow("sorted") << QStringList { "c.cpj", "a.cpj", "b.cpj" } << QStringList { "a", "b", "c" };
        // Only names the viewer can open: the ".cpj" ending in any letter case, one entry per name.
        QTest::newRow("only project files")
            << QStringList { "memo.txt", "x.cpj", "x.cpj~", "UPPER.CPJ", "m.Cpj" } << QStringList { "UPPER", "m", "x" };
        // Two spellings of one stem give a single name.
        QTest::newRow("one entry for two spellings") << QStringList { "a.cpj", "a.CPJ" } << QStringList { "a" };
        // Only "abcde.cpj" ends in ".cpj", so it alone is listed; "abcd" is as long as the ending
        // itself and has no stem.
        QTest::newRow("short names")
            << QStringList { "ab", "abc", "abcd", "abcde.cpj" } << QStringList { "abcde" };
        // Sorting compares code points, so "B" precedes "a" and the Japanese name comes after
        // every Latin one.
        QTest::newRow("code point order")
            << QStringList { "b.cpj", "B.cpj", "空豆商店.cpj", "a.cpj" } << QStringList { "B", "a", "b", QStringLiteral("空豆商店") };
        QTest::newRow("empty") << QStringList {} << QStringList {};
        // clang-format on
    }
    void listProjectNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        // cprj is made first so each row's files land in the real project folder.
        QVERIFY(QDir(dir.path()).mkdir("cprj"));
        for (const QString &file : files)
            writeFile(ProjectFolder(dir.path()) + '/' + file, "[Settings]\r\n");
        // Neither folders nor hidden files are projects.
        QVERIFY(QDir(ProjectFolder(dir.path())).mkdir("sub.cpj"));
        writeFile(ProjectFolder(dir.path()) + "/.hidden.cpj", "");
        QCOMPARE(ListProjectNames(dir.path()), names);
    }

    void listProjectNamesWithoutFolder()
    {
        QTemporaryDir dir;
        // With no cprj folder at all, the list is empty rather than an error.
        QCOMPARE(ListProjectNames(dir.path()), QStringList());
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
