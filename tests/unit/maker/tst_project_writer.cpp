// Writing a project's two files: what lands on disk, replacing a project, and failures that must
// leave an earlier project as it was.

#include "platform/profile_file.h"
#include "project_writer.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalmora;
using namespace kalmora::maker;

class ProjectWriterTest : public QObject
{
    Q_OBJECT
private slots:
    void writesBothFiles();
    void replacingResetsWindowPosition();
    void pictureFailureKeepsEarlierProject();
    void projectFileFailureKeepsEarlierProject();
};

namespace
{
store::ProjectSettings Sample()
{
    store::ProjectSettings v;
    v.PKA = 4;
    v.PBG = 16777215;
    v.CHE = 16777215;
    v.CDO = 16711680;
    v.CNI = 255;
    v.CBG = 0;
    v.CXX = 1200;
    v.CYY = 900;
    return v;
}

QImage Picture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void ProjectWriterTest::writesBothFiles()
{
    QTemporaryDir app;
    ProjectWriteFailure failure;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::green), &failure));

    const QByteArray text = ReadAll(store::ProjectFilePath(app.path(), "cal"));
    // trimmed() drops the trailing newline first, so a file that ends with one still splits into
    // exactly eleven parts instead of gaining an empty twelfth.
    QCOMPARE(text.trimmed().split('\n').size(), 11); // the section and the ten keys, in their order
    // Starting at -1 lets a key at offset 0 pass. Each key must then be found later in the text
    // than the one before it, in the order of kProjectKeys, and a missing key gives -1 and fails.
    qsizetype previous = -1;
    for (const char *key : store::kProjectKeys) {
        const qsizetype at = text.indexOf(QByteArray(key) + '=');
        QVERIFY2(at > previous, key);
        previous = at;
    }
    store::ProjectSettings expected = Sample();
    // Comparing the whole struct read back through the store's reader checks the values as well as
    // the order checked above.
    QCOMPARE(store::ReadProjectSettings(app.path(), "cal"), expected);

    // A 24-bit Windows bitmap of the preview's size.
    const QByteArray bmp = ReadAll(store::PictureFilePath(app.path(), "cal"));
    QVERIFY(bmp.startsWith("BM"));
    // In a BMP the 14-byte file header is followed by the info header, whose bit count sits 14
    // bytes in, so bytes 28 and 29 hold the bits per pixel in little-endian.
    QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(24));
    QImage back(store::PictureFilePath(app.path(), "cal"));
    QCOMPARE(back.size(), QSize(256, 256));
    // A pixel well inside the 256 x 256 image shows that the colour survives the 24-bit round
    // trip. RGB32 has no alpha to lose.
    QCOMPARE(back.pixel(100, 100), QColor(Qt::green).rgb());

    // Nothing temporary is left behind, and nothing the viewer would list besides the project.
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.cpj" });
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.bmp" });
}

void ProjectWriterTest::replacingResetsWindowPosition()
{
    QTemporaryDir app;
    // A null failure pointer must be accepted when the caller does not want the details.
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::green), nullptr));
    // The viewer has since moved its window.
    QVERIFY(store::WriteProjectValue(app.path(), "cal", "Settings", "VXX", "-300"));
    QVERIFY(store::WriteProjectValue(app.path(), "cal", "Settings", "VYY", "4545"));

    store::ProjectSettings second = Sample();
    second.PKA = 5;
    // The second write uses a new PKA and a new picture size. After it, VXX and VYY read 0, so the
    // rewrite replaces the file rather than merging the viewer's values into it.
    QVERIFY(WriteCalendarProject(app.path(), "cal", second, Picture(QSize(198, 198), Qt::blue), nullptr));
    const store::ProjectSettings read = store::ReadProjectSettings(app.path(), "cal");
    QCOMPARE(read.PKA, 5);
    QCOMPARE(read.VXX, 0);
    QCOMPARE(read.VYY, 0);
    QCOMPARE(QImage(store::PictureFilePath(app.path(), "cal")).size(), QSize(198, 198));
}

void ProjectWriterTest::pictureFailureKeepsEarlierProject()
{
    QTemporaryDir app;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::green), nullptr));
    const QByteArray projectBefore = ReadAll(store::ProjectFilePath(app.path(), "cal"));
    const QByteArray pictureBefore = ReadAll(store::PictureFilePath(app.path(), "cal"));

    // A picture the encoder cannot write.
    store::ProjectSettings second = Sample();
    second.PKA = 7;
    ProjectWriteFailure failure;
    // A null QImage makes the bitmap encoder fail while the project settings themselves are valid.
    QVERIFY(!WriteCalendarProject(app.path(), "cal", second, QImage(), &failure));

    QCOMPARE(failure.what, ProjectWriteFailure::What::Picture);
    QVERIFY(failure.path.endsWith("cal.bmp"));
    // Both files must be byte-for-byte what they were, so PKA 7 never reached the project file
    // even though that file could have been written.
    QCOMPARE(ReadAll(store::ProjectFilePath(app.path(), "cal")), projectBefore);
    QCOMPARE(ReadAll(store::PictureFilePath(app.path(), "cal")), pictureBefore);
    // No half-written or temporary file may be left in either folder after the failure.
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.bmp" });
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.cpj" });
}

void ProjectWriterTest::projectFileFailureKeepsEarlierProject()
{
    // The project folder is in the way as a plain file: nothing can be written there, and the
    // picture must not be replaced either.
    QTemporaryDir app;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::green), nullptr));
    const QByteArray pictureBefore = ReadAll(store::PictureFilePath(app.path(), "cal"));
    // With the folder removed and a plain file created at its path, the project file cannot be
    // created there.
    QVERIFY(QDir(store::ProjectFolder(app.path())).removeRecursively());
    QFile blocker(store::ProjectFolder(app.path()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ProjectWriteFailure failure;
    // The picture is blue this time, so if it had been replaced, the comparison with the earlier
    // green picture below would fail.
    QVERIFY(!WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::blue), &failure));
    QCOMPARE(failure.what, ProjectWriteFailure::What::ProjectFile);
    QVERIFY(failure.path.endsWith("cal.cpj"));
    // The picture could be written but must stay unchanged, so it is not left replaced when the
    // project file fails.
    QCOMPARE(ReadAll(store::PictureFilePath(app.path(), "cal")), pictureBefore);
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.bmp" });
}

QTEST_GUILESS_MAIN(ProjectWriterTest)
#include "tst_project_writer.moc"
