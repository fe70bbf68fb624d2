// Which starts count as the same viewer: the socket and lock name of an application folder.
#include "viewer/single_instance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
