// The reasons the user reads when the system refuses a file: our own Japanese sentence for each
// error number, the same whatever LANG says, said once; and the real failures that give them (a
// full disk under pict/, a photo or a project file the user may not touch), run as an ordinary
// user where root would pass the permission bits.

#include "files/system_errors.h"
#include "other_process.h"
#include "pictures/image_files.h"
#include "store/app_files.h"
#include "store/project_picture.h"
#include "store/project_writer.h"
#include "support/tmpfs_mount.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace kalmora;
using kalmora::testsupport::TmpfsMount;

namespace
{
// Whether `text` is Japanese and says nothing in English: no Latin word of three letters or more.
bool SpeaksJapaneseOnly(const QString &text)
{
    int run = 0;
    for (const QChar c : text) {
        run = (c.unicode() < 0x80 && c.isLetter()) ? run + 1 : 0;
        if (run >= 3)
            return false;
    }
    return text.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]")));
}

QImage Photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}
} // namespace

class SystemMessagesTest : public QObject
{
    Q_OBJECT
private slots:
    void errorNumbers_data();
    void errorNumbers();
    void fullDiskUnderPictures();
    void unreadablePhoto();
    void readOnlyProjectSaysWhyOnce();
};

void SystemMessagesTest::errorNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says"); // a word the sentence must hold
    QTest::newRow("no permission") << EACCES << QStringLiteral("権限");
    QTest::newRow("not permitted") << EPERM << QStringLiteral("許可");
    QTest::newRow("read-only file system") << EROFS << QStringLiteral("読み取り専用");
    QTest::newRow("disk full") << ENOSPC << QStringLiteral("空き容量");
    QTest::newRow("quota") << EDQUOT << QStringLiteral("上限");
    QTest::newRow("missing") << ENOENT << QStringLiteral("ありません");
    QTest::newRow("name too long") << ENAMETOOLONG << QStringLiteral("長すぎ");
    QTest::newRow("input/output") << EIO << QStringLiteral("入出力");
    QTest::newRow("busy, try later") << EWOULDBLOCK << QStringLiteral("使用中");
    QTest::newRow("too many open files") << EMFILE << QStringLiteral("多すぎ");
}

void SystemMessagesTest::errorNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, says);
    const QString text = platform::SystemErrorText(number);
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(SpeaksJapaneseOnly(text), qPrintable(text));
    // One sentence, not ours followed by the C library's words for the same.
    QVERIFY2(!text.contains(QLatin1Char('(')), qPrintable(text));
}

// A file system full while the picture is written: the disk is full, not an "unknown error", and
// the earlier project stays.
void SystemMessagesTest::fullDiskUnderPictures()
{
    QTemporaryDir app;
    QDir().mkpath(store::ProjectFolder(app.path()));
    TmpfsMount mount(store::PictureFolder(app.path()), "size=64k,mode=0755");
    if (!mount.mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1)").arg(mount.error())));
    store::ProjectWriteFailure failure;
    // 300 x 300 pixels are 270 KB as a 24-bit BMP.
    QVERIFY(!store::WriteCalendarProject(app.path(), "cal", {}, Photo(QSize(300, 300)), &failure));
    QCOMPARE(failure.what, store::ProjectWriteFailure::What::Picture);
    QCOMPARE(failure.detail, platform::SystemErrorText(ENOSPC));
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A photo the user may not read is there: the reason is the permission, not a missing file.
void SystemMessagesTest::unreadablePhoto()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("secret.png");
    QVERIFY(Photo(QSize(32, 32)).save(path));
    QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
    QVERIFY(kalmora::test::GiveToOrdinaryUser(folder.path()));
    const QString denied = platform::SystemErrorText(EACCES);
    QVERIFY(kalmora::test::RunAsOrdinaryUser([&] {
        QString error;
        return platform::ReadImageFile(path, &error).isNull() && error == denied;
    }));
}

// A project file made read-only is kept, and the message says so in one sentence.
void SystemMessagesTest::readOnlyProjectSaysWhyOnce()
{
    QTemporaryDir app;
    QVERIFY(store::WriteCalendarProject(app.path(), "cal", {}, Photo(QSize(16, 16)), nullptr));
    QVERIFY(QFile::setPermissions(store::ProjectFilePath(app.path(), "cal"), QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(kalmora::test::GiveToOrdinaryUser(app.path()));
    const QString appDir = app.path();
    const QString denied = platform::SystemErrorText(EACCES);
    QVERIFY(kalmora::test::RunAsOrdinaryUser([&] {
        store::ProjectWriteFailure failure;
        return !store::WriteCalendarProject(appDir, "cal", {}, Photo(QSize(16, 16)), &failure)
            && failure.what == store::ProjectWriteFailure::What::ProjectFile && failure.detail == denied;
    }));
}

QTEST_GUILESS_MAIN(SystemMessagesTest)
#include "tst_system_messages.moc"
