// What a user's bug report can carry: failures the programs pass over in silence are logged as
// warnings in the library's category, and debug messages stay off unless asked for.

#include "core/platform_log.h"
#include "files/platform_texts.h"
#include "pictures/image_files.h"
#include "shapes/region_check.h"
#include "shapes/shape_region.h"
#include "shapes/shapes_log.h"
#include "shapes/window_shaping.h"
#include "store/app_files.h"
#include "store/store_log.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kalmora;

// Each slot expects one warning through QTest::ignoreMessage, which also fails the test when that
// warning never comes, so every pattern must match the logged text whole.
class TestFailureLog : public QObject
{
    Q_OBJECT

private slots:
    void categories_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("warning");
        // The flags are read here, so a logging rule in the environment that turns debug on for
        // one of these categories makes its row fail below.
        for (const QLoggingCategory *c : { &platform::lcPlatform(), &shapes::lcShapes(), &store::lcStore() })
            QTest::newRow(c->categoryName())
                << QString::fromLatin1(c->categoryName()) << c->isDebugEnabled() << c->isWarningEnabled();
    }

    void categories()
    {
        QFETCH(QString, name);
        QFETCH(bool, debug);
        QFETCH(bool, warning);
        QVERIFY(name.startsWith(QLatin1String("kalmora.")));
        QVERIFY(!debug);
        QVERIFY(warning);
    }

    void unwrittenSettingNamesFileAndKey()
    {
        // An application folder that is a file: nothing can be written below it, not even by root.
        QTemporaryDir dir;
        // A plain file stands where the application folder should be, so neither KALMORA.ini nor
        // cprj/a.cpj can be created below it.
        const QString appDir = dir.filePath(QStringLiteral("not-a-folder"));
        QFile file(appDir);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // Anchored at both ends: the message must be exactly the key and the file's path, with .*
        // taking the temporary folder's part.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^could not write LastName to .*/not-a-folder/KALMORA.ini$")));
        QVERIFY(!store::WriteIni(appDir, QStringLiteral("Settings"), QStringLiteral("LastName"), QStringLiteral("x")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^could not write VXX to .*/not-a-folder/cprj/a.cpj$")));
        QVERIFY(!store::WriteProjectValue(
            appDir, QStringLiteral("a"), QStringLiteral("Settings"), QStringLiteral("VXX"), QStringLiteral("0")));
    }

    void unreadablePictureNamesFileAndReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // The reason must be the library's text for an empty file; escaping it lets any regex
        // characters in that text match literally.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^could not read the picture .*/empty.bmp: ")
                + QRegularExpression::escape(platform::texts::kFileEmpty) + QLatin1Char('$')));
        QVERIFY(platform::ReadImageFile(path, nullptr).isNull());
    }

    void refusedRegionDataNamesTheRule()
    {
        // A copy of the first shape's record, so zeroing rdh.nCount leaves the table from
        // ShapeRegions() as it was.
        shapes::ShapeRegion record = shapes::ShapeRegions()[0];
        record.rdh.nCount = 0;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^region data refused: .+")));
        QVERIFY(!shapes::RegionFromShape(record));
    }
};

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestFailureLog)
#include "tst_failure_log.moc"
