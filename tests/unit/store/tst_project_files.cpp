// Which files a project name reaches, and the typed tables both programs read and write through.

#include "store/app_files.h"
#include "store/ini_keys.h"
#include "store/project_picture.h"
#include "store/project_settings.h"
#include "store/project_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kalmora::store;

namespace
{

bool Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    // A stored LastName that leads out of cprj/ and pict/ is a missing project: nothing outside is
    // read or written.
    void namesThatLeaveTheFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../secret";
        QTest::newRow("absolute") << "/x/../secret";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("empty") << "";
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + "b";
    }
    void namesThatLeaveTheFolders()
    {
        QFETCH(QString, name);
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir("cprj"));
        QVERIFY(Put(app.filePath("secret.cpj"), "[Settings]\r\nPKA=4\r\n"));
        QVERIFY(Put(app.filePath("cprj/...cpj"), "[Settings]\r\nPKA=5\r\n"));
        QVERIFY(!IsProjectName(name));
        QCOMPARE(ReadProjectSettings(app.path(), name), ProjectSettings {});
        QCOMPARE(ReadProjectValue(app.path(), name, "Settings", "PKA"), QString());
        QVERIFY(!WriteProjectValue(app.path(), name, "Settings", "VXX", "1"));
        QVERIFY(!WriteProjectPosition(app.path(), name, 1, 2));
        QCOMPARE(FilesIn(app.path()), QStringList { "secret.cpj" });
        QCOMPARE(FilesIn(app.filePath("cprj")), QStringList { "...cpj" });
    }

    // A listed name opens the file it was listed for, whatever the case of its ending, and the
    // viewer's position write goes into that file.
    void projectFileByItsRealName()
    {
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir("cprj"));
        QVERIFY(Put(app.filePath("cprj/UPPER.CPJ"), "[Settings]\r\nPKA=4\r\n"));
        QCOMPARE(ListProjectNames(app.path()), QStringList { "UPPER" });
        QCOMPARE(ReadProjectSettings(app.path(), "UPPER").PKA, 4);
        QVERIFY(WriteProjectPosition(app.path(), "UPPER", -300, 4545));
        QCOMPARE(FilesIn(app.filePath("cprj")), QStringList { "UPPER.CPJ" });
        const ProjectSettings read = ReadProjectSettings(app.path(), "UPPER");
        QCOMPARE(read.VXX, -300);
        QCOMPARE(read.VYY, 4545);
    }

    // The viewer stores its position after a drag; a project deleted meanwhile is not brought
    // back as a file holding only the position (which would be listed as a favourite).
    void positionWriteCreatesNoProject()
    {
        QTemporaryDir app;
        QVERIFY(
            WriteCalendarProject(app.path(), "cal", ProjectSettings {}, QImage(4, 4, QImage::Format_RGB32), nullptr));
        QVERIFY(QFile::remove(ProjectFilePath(app.path(), "cal")));
        QVERIFY(!WriteProjectPosition(app.path(), "cal", 15, 30));
        QCOMPARE(FilesIn(ProjectFolder(app.path())), QStringList());
        QCOMPARE(ListProjectNames(app.path()), QStringList());
    }

    // Every member goes to its own key and back, in the file's order.
    void projectTableRoundTrip()
    {
        ProjectSettings values;
        std::int32_t next = -5;
        for (const ProjectField &field : kProjectFields)
            values.*field.member = next++ * 1001;
        const QByteArray bytes = ProjectFileBytes(values);
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QStringLiteral("[Settings]"));
        QCOMPARE(lines.size(), int(kProjectFields.size()));
        for (std::size_t i = 0; i < kProjectFields.size(); ++i)
            QCOMPARE(lines[int(i)], QStringLiteral("%1=%2").arg(kProjectKeys[i]).arg(values.*kProjectFields[i].member));
        QTemporaryDir app;
        QVERIFY(QDir(app.path()).mkdir("cprj"));
        QVERIFY(Put(ProjectFilePath(app.path(), "p"), bytes));
        QCOMPARE(ReadProjectSettings(app.path(), "p"), values);
    }

    // What an absent key of KALMORA.ini reads as, and the on/off words.
    void iniTable()
    {
        QTemporaryDir app;
        QCOMPARE(ReadIni(app.path(), ini::LastName), QStringLiteral("空豆商店"));
        QCOMPARE(ReadIni(app.path(), ini::MakerLeft), QString());
        QVERIFY(!ReadIniOption(app.path(), ini::Fix));
        QVERIFY(WriteIni(app.path(), ini::Fix, QStringLiteral("true")));
        QVERIFY(!ReadIniOption(app.path(), ini::Fix));
        QVERIFY(WriteIniOption(app.path(), ini::AlwaysTop, true));
        QVERIFY(ReadIniOption(app.path(), ini::AlwaysTop));
        QVERIFY(WriteIni(app.path(), ini::ImageFolder, QStringLiteral("/home/josé/写真/")));
        QCOMPARE(ReadIni(app.path(), "Dir", "IN"), QStringLiteral("/home/josé/写真/"));
        // Each program writes only its own sections.
        for (const IniKey &key : ini::kViewerKeys)
            QCOMPARE(QLatin1String(key.section), QLatin1String("Settings"));
        for (const IniKey &key : ini::kMakerKeys)
            QVERIFY(QLatin1String(key.section) != QLatin1String("Settings"));
    }
};

QTEST_GUILESS_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
