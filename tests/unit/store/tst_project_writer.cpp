// Writing a project's two files: what lands on disk, replacing a project, and failures that must
// leave an earlier project as it was.

#include "files/profile_file.h"
#include "files/system_errors.h"
#include "other_process.h"
#include "store/app_files.h"
#include "store/project_picture.h"
#include "store/project_settings.h"
#include "store/project_writer.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalmora;
using namespace kalmora::store;

class ProjectWriterTest : public QObject
{
    Q_OBJECT
private slots:
    void writesBothFiles();
    void replacingResetsWindowPosition();
    void pictureFailureKeepsEarlierProject();
    void projectFileFailureKeepsEarlierProject();
    void secondRenameFailing_data();
    void secondRenameFailing();
    void readOnlyProjectIsKept();
    void folderThatCannotBeMadeSaysWhy();
    void leftoversOfKilledRegistrationsRemoved();
    void killedRegistrationIsRepaired_data();
    void killedRegistrationIsRepaired();
    void doubleFailureKeepsBothProjects_data();
    void doubleFailureKeepsBothProjects();
    void recreationAgainstPositionWrites();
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

const QString kRenames = QStringLiteral("rename,renameat,renameat2");

// The store peer run with `args`, under the tracer when there are `faults` to inject (strace's
// "inject=" expressions, such as "rename:error=EIO:when=2..3"). Its exit code (-1 when it did not
// end), and what it printed in `out`.
int RunPeer(const QStringList &args, const QStringList &faults = {}, QByteArray *out = nullptr)
{
    QProcess peer;
    if (faults.isEmpty()) {
        peer.start(STORE_PEER, args);
    } else {
        QStringList tracer { "-f", "-o", "/dev/null" };
        for (const QString &fault : faults)
            tracer << "-e"
                   << "inject=" + fault;
        // LeakSanitizer cannot work under ptrace: in a sanitizer build it would end the traced
        // peer with a fatal error of its own (and its output unwritten).
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        peer.setProcessEnvironment(environment);
        peer.start("strace", tracer + QStringList { STORE_PEER } + args);
    }
    if (!peer.waitForFinished(60000))
        return -1;
    if (out)
        *out = peer.readAllStandardOutput();
    return peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1;
}

QRgb PixelOf(const QString &path)
{
    const QImage image(path, "BMP");
    return image.isNull() ? 0 : image.pixel(0, 0);
}

QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

void ProjectWriterTest::writesBothFiles()
{
    QTemporaryDir app;
    ProjectWriteFailure failure;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::green), &failure));

    const QByteArray text = ReadAll(store::ProjectFilePath(app.path(), "cal"));
    QCOMPARE(text.trimmed().split('\n').size(), 11); // the section and the ten keys, in their order
    qsizetype previous = -1;
    for (const char *key : store::kProjectKeys) {
        const qsizetype at = text.indexOf(QByteArray(key) + '=');
        QVERIFY2(at > previous, key);
        previous = at;
    }
    store::ProjectSettings expected = Sample();
    QCOMPARE(store::ReadProjectSettings(app.path(), "cal"), expected);

    // A 24-bit Windows bitmap of the preview's size.
    const QByteArray bmp = ReadAll(store::PictureFilePath(app.path(), "cal"));
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(24));
    QImage back(store::PictureFilePath(app.path(), "cal"));
    QCOMPARE(back.size(), QSize(256, 256));
    QCOMPARE(back.pixel(100, 100), QColor(Qt::green).rgb());

    // Nothing temporary is left behind, and nothing the viewer would list besides the project.
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.cpj" });
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.bmp" });
}

void ProjectWriterTest::replacingResetsWindowPosition()
{
    QTemporaryDir app;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::green), nullptr));
    // The viewer has since moved its window.
    QVERIFY(store::WriteProjectValue(app.path(), "cal", "Settings", "VXX", "-300"));
    QVERIFY(store::WriteProjectValue(app.path(), "cal", "Settings", "VYY", "4545"));

    store::ProjectSettings second = Sample();
    second.PKA = 5;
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
    QVERIFY(!WriteCalendarProject(app.path(), "cal", second, QImage(), &failure));

    QCOMPARE(failure.what, ProjectWriteFailure::What::Picture);
    QVERIFY(failure.path.endsWith("cal.bmp"));
    QCOMPARE(ReadAll(store::ProjectFilePath(app.path(), "cal")), projectBefore);
    QCOMPARE(ReadAll(store::PictureFilePath(app.path(), "cal")), pictureBefore);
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
    QVERIFY(QDir(store::ProjectFolder(app.path())).removeRecursively());
    QFile blocker(store::ProjectFolder(app.path()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ProjectWriteFailure failure;
    QVERIFY(!WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(256, 256), Qt::blue), &failure));
    QCOMPARE(failure.what, ProjectWriteFailure::What::ProjectFile);
    QVERIFY(failure.path.endsWith("cal.cpj"));
    QCOMPARE(ReadAll(store::PictureFilePath(app.path(), "cal")), pictureBefore);
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.bmp" });
}

// Either both files change or neither: a name taken by a folder in either place makes the
// registration fail with the earlier project, picture and values, as it was.
void ProjectWriterTest::secondRenameFailing_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<int>("what");
    QTest::newRow("project file is a folder") << "cprj/cal.cpj" << int(ProjectWriteFailure::What::ProjectFile);
    QTest::newRow("picture is a folder") << "pict/cal.bmp" << int(ProjectWriteFailure::What::Picture);
}
void ProjectWriterTest::secondRenameFailing()
{
    QFETCH(QString, blocked);
    QFETCH(int, what);
    QTemporaryDir app;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(64, 64), Qt::green), nullptr));
    QVERIFY(QFile::remove(app.filePath(blocked)));
    QVERIFY(QDir(app.path()).mkpath(blocked + "/inside"));
    const QByteArray projectBefore = ReadAll(store::ProjectFilePath(app.path(), "cal"));
    const QByteArray pictureBefore = ReadAll(store::PictureFilePath(app.path(), "cal"));

    store::ProjectSettings second = Sample();
    second.PKA = 7;
    ProjectWriteFailure failure;
    QVERIFY(!WriteCalendarProject(app.path(), "cal", second, Picture(QSize(64, 64), Qt::blue), &failure));
    QCOMPARE(int(failure.what), what);
    QVERIFY(!failure.detail.isEmpty());
    QCOMPARE(ReadAll(store::ProjectFilePath(app.path(), "cal")), projectBefore);
    QCOMPARE(ReadAll(store::PictureFilePath(app.path(), "cal")), pictureBefore);
    QVERIFY(QFileInfo(app.filePath(blocked)).isDir());
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden),
        QFileInfo(store::ProjectFilePath(app.path(), "cal")).isFile() ? QStringList { "cal.cpj" } : QStringList {});
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden),
        QFileInfo(store::PictureFilePath(app.path(), "cal")).isFile() ? QStringList { "cal.bmp" } : QStringList {});
}

// A project file the user made read-only (to pin the calendar's place) is not replaced, though the
// folder would allow it; run as an ordinary user, whom permission bits bind.
void ProjectWriterTest::readOnlyProjectIsKept()
{
    QTemporaryDir app;
    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(64, 64), Qt::green), nullptr));
    const QString project = store::ProjectFilePath(app.path(), "cal");
    QVERIFY(QFile::setPermissions(project, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(kalmora::test::GiveToOrdinaryUser(app.path()));
    const QByteArray projectBefore = ReadAll(project);
    const QByteArray pictureBefore = ReadAll(store::PictureFilePath(app.path(), "cal"));
    const QString appDir = app.path();
    // The ordinary user reaches the files (so the refusal below is the file's own).
    QVERIFY(kalmora::test::RunAsOrdinaryUser([&] { return store::ReadProjectSettings(appDir, "cal").PKA == 4; }));
    QVERIFY(!kalmora::test::RunAsOrdinaryUser(
        [&] { return WriteCalendarProject(appDir, "cal", Sample(), Picture(QSize(32, 32), Qt::blue), nullptr); }));
    QCOMPARE(ReadAll(project), projectBefore);
    QCOMPARE(ReadAll(store::PictureFilePath(app.path(), "cal")), pictureBefore);
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.cpj" });
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden), QStringList { "cal.bmp" });
}

// An application folder that cannot be made (its parent not the user's to write in): the reason
// the user reads is the system's for that folder, not "no such file" for the project file that
// could not be written into it afterwards.
void ProjectWriterTest::folderThatCannotBeMadeSaysWhy()
{
    QTemporaryDir parent;
    QVERIFY(kalmora::test::GiveToOrdinaryUser(parent.path()));
    QVERIFY(QFile::setPermissions(parent.path(),
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString appDir = parent.filePath("app");
    const QString denied = platform::SystemErrorText(EACCES);
    QVERIFY(kalmora::test::RunAsOrdinaryUser([&] {
        store::ProjectWriteFailure failure;
        return !WriteCalendarProject(appDir, "cal", Sample(), Picture(QSize(16, 16), Qt::green), &failure)
            && failure.what == store::ProjectWriteFailure::What::ProjectFile && failure.detail == denied
            && failure.path == QDir::toNativeSeparators(store::ProjectFilePath(appDir, "cal"));
    }));
    QVERIFY(!QFileInfo::exists(appDir));
}

// What registrations killed before their renames left is removed by the next one; what a
// registration still writing has (its project temporary is locked) is left alone.
void ProjectWriterTest::leftoversOfKilledRegistrationsRemoved()
{
    QTemporaryDir app;
    QVERIFY(QDir(app.path()).mkpath("cprj"));
    QVERIFY(QDir(app.path()).mkpath("pict"));
    const auto put = [&](const QString &file) {
        QFile f(app.filePath(file));
        return f.open(QIODevice::WriteOnly) && f.write("[Settings]\r\n") > 0;
    };
    QVERIFY(put("cprj/.new-project-AbC123")); // an older writer's temporary name
    QVERIFY(put("cprj/.new-project-deadbeef")); // with its picture named as earlier versions did
    QVERIFY(put("pict/.new-project-deadbeef-cal.part"));
    QVERIFY(put("cprj/.new-project-0123abcd")); // with its picture and the name beside it
    QVERIFY(put("pict/.new-project-0123abcd.part"));
    QVERIFY(put("pict/.new-project-0123abcd.name"));
    QVERIFY(put("pict/.new-project-fedc0000.name")); // its picture renamed already
    QVERIFY(put("pict/.new-project-nonamexx.part")); // the name lost: nowhere to go
    QVERIFY(put("cprj/.new-project-busy0001"));
    QVERIFY(put("pict/.new-project-busy0001.part"));
    QVERIFY(put("pict/.new-project-busy0001.name"));
    const int running = ::open(QFile::encodeName(app.filePath("cprj/.new-project-busy0001")).constData(), O_RDONLY);
    QVERIFY(running >= 0);
    QCOMPARE(::flock(running, LOCK_EX), 0);

    QVERIFY(WriteCalendarProject(app.path(), "cal", Sample(), Picture(QSize(16, 16), Qt::green), nullptr));
    QCOMPARE(QDir(store::ProjectFolder(app.path())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({ ".new-project-busy0001", "cal.cpj" }));
    QCOMPARE(QDir(store::PictureFolder(app.path())).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({ ".new-project-busy0001.name", ".new-project-busy0001.part", "cal.bmp" }));
    QCOMPARE(QImage(store::PictureFilePath(app.path(), "cal")).pixel(0, 0), QColor(Qt::green).rgb());
    ::close(running);
}

// A registration killed by the tracer at one of its steps (on entering the system call named),
// with an earlier project of the name on disk. A kill before the project file's rename leaves the
// earlier project; a kill after it, the new project file beside the earlier picture. The next
// registration, of any name, puts a whole pair in place and removes the temporaries. The longest
// names whose two final file names fit are killed at each step too: their temporaries must fit as
// well.
void ProjectWriterTest::killedRegistrationIsRepaired_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fault"); // where the kill is delivered
    QTest::addColumn<int>("projectAfterKill"); // the project file then: 1 the earlier, 2 the new one
    QTest::addColumn<int>("pictureAfterKill");
    QTest::addColumn<int>("expected"); // the pair after the repair
    QTest::addColumn<bool>("olderForm"); // the picture renamed as an earlier version named it
    struct Step {
        const char *what, *fault;
        int projectAfterKill, pictureAfterKill, expected;
    };
    // The registration's fsyncs: the project file's temporary, the name's, the picture's.
    const Step steps[] = {
        { "name written", "fsync:when=2", 1, 1, 1 },
        { "picture written", "fsync:when=3", 1, 1, 1 },
        { "first rename", "rename,renameat,renameat2:when=1", 1, 1, 1 },
        { "second rename", "rename,renameat,renameat2:when=2", 2, 1, 2 },
        { "removing the temporaries", "unlink,unlinkat:when=1", 2, 2, 2 },
    };
    // 83 kanji and two letters: 251 bytes, the most a name with ".cpj" after it can have.
    const QString longest = QString(83, QChar(u'暦')) + QStringLiteral("ab");
    QCOMPARE(longest.toUtf8().size() + 4, 255);
    for (const QString &name : { QStringLiteral("cal"), longest }) {
        for (const Step &step : steps) {
            QTest::addRow("%s, %d bytes", step.what, int(name.toUtf8().size()))
                << name << QString::fromLatin1(step.fault) << step.projectAfterKill << step.pictureAfterKill
                << step.expected << false;
        }
    }
    // A folder left by an earlier version, whose picture temporaries carried the name.
    QTest::newRow("second rename, earlier version's temporary")
        << QStringLiteral("cal") << QStringLiteral("rename,renameat,renameat2:when=2") << 2 << 1 << 2 << true;
}
void ProjectWriterTest::killedRegistrationIsRepaired()
{
    QFETCH(QString, name);
    QFETCH(QString, fault);
    QFETCH(int, projectAfterKill);
    QFETCH(int, pictureAfterKill);
    QFETCH(int, expected);
    QFETCH(bool, olderForm);
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QFAIL("strace is needed (cmake/deps.sh installs it)");
    // A container without ptrace cannot deliver the kill at that point.
    if (QProcess::execute("strace", { "-o", "/dev/null", "true" }) != 0)
        QSKIP("strace cannot trace here (ptrace not permitted)");
    QTemporaryDir app;
    const QString pictures = store::PictureFolder(app.path());
    QCOMPARE(RunPeer({ "register", app.path(), name, "1" }), 0);
    QCOMPARE(RunPeer({ "register", app.path(), name, "2" }, { fault + ":signal=KILL:error=EIO" }), -1);
    QCOMPARE(store::ReadProjectSettings(app.path(), name).CXX, projectAfterKill);
    QCOMPARE(PixelOf(store::PictureFilePath(app.path(), name)), qRgb(pictureAfterKill, 0, 128));
    // Killed with temporaries left behind, for the repair to deal with.
    QVERIFY(Files(store::ProjectFolder(app.path())).size() + Files(pictures).size() > 2);
    if (olderForm) {
        const QStringList part = QDir(pictures).entryList({ ".new-project-*.part" }, QDir::Files | QDir::Hidden);
        QCOMPARE(part.size(), 1);
        const QString tagged = part[0].chopped(5);
        QVERIFY(QFile::rename(pictures + "/" + part[0], pictures + "/" + tagged + "-" + name + ".part"));
        QVERIFY(QFile::remove(pictures + "/" + tagged + ".name"));
    }

    QCOMPARE(RunPeer({ "register", app.path(), "other", "5" }), 0);
    QCOMPARE(store::ReadProjectSettings(app.path(), name).CXX, expected);
    QCOMPARE(PixelOf(store::PictureFilePath(app.path(), name)), qRgb(expected, 0, 128));
    const auto sorted = [](QStringList files) {
        files.sort();
        return files;
    };
    QCOMPARE(sorted(Files(store::ProjectFolder(app.path()))), sorted({ name + ".cpj", "other.cpj" }));
    QCOMPARE(sorted(Files(pictures)), sorted({ name + ".bmp", "other.bmp" }));
}

// The file system refuses the picture's rename and then the undoing too (an input/output error,
// or a disk turned read-only, at both steps). The registration fails and says where each file is;
// whatever the two projects need stays (the new project file with its picture under a temporary
// name, the earlier picture with a copy of its project file); the next start of either program puts
// a whole pair in place: the new one, or, when its picture still cannot be renamed, the earlier one.
void ProjectWriterTest::doubleFailureKeepsBothProjects_data()
{
    QTest::addColumn<QStringList>("faults"); // of the registration
    QTest::addColumn<bool>("earlier"); // an earlier project of the name exists
    QTest::addColumn<QStringList>("repairFaults"); // of a first repair, before one without faults
    QTest::addColumn<int>("expected"); // the registration on disk after the repairs: 1 earlier, 2 new
    const QStringList eio { kRenames + ":error=EIO:when=2..3" };
    const QStringList erofs { kRenames + ":error=EROFS:when=2..3" };
    QTest::newRow("EIO, completed") << eio << true << QStringList() << 2;
    QTest::newRow("EROFS, completed") << erofs << true << QStringList() << 2;
    QTest::newRow("EIO, completing fails: undone")
        << eio << true << QStringList { kRenames + ":error=EIO:when=1" } << 1;
    QTest::newRow("EROFS, both fail again: kept, then completed")
        << erofs << true << QStringList { kRenames + ":error=EROFS:when=1..2" } << 2;
    // Without an earlier project the undoing is the new project file's removal.
    QTest::newRow("EROFS, first registration of the name")
        << QStringList { kRenames + ":error=EROFS:when=2", "unlink,unlinkat:error=EROFS:when=1" } << false
        << QStringList() << 2;
}
void ProjectWriterTest::doubleFailureKeepsBothProjects()
{
    QFETCH(QStringList, faults);
    QFETCH(bool, earlier);
    QFETCH(QStringList, repairFaults);
    QFETCH(int, expected);
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QFAIL("strace is needed (cmake/deps.sh installs it)");
    if (QProcess::execute("strace", { "-o", "/dev/null", "true" }) != 0)
        QSKIP("strace cannot trace here (ptrace not permitted)");
    QTemporaryDir app;
    const QString project = store::ProjectFilePath(app.path(), "cal");
    const QString picture = store::PictureFilePath(app.path(), "cal");
    if (earlier)
        QCOMPARE(RunPeer({ "register", app.path(), "cal", "1" }), 0);
    else
        QVERIFY(QDir(app.path()).mkpath("cprj") && QDir(app.path()).mkpath("pict"));
    const QByteArray projectBefore = ReadAll(project);
    const QByteArray pictureBefore = ReadAll(picture);

    QByteArray out;
    QCOMPARE(RunPeer({ "register", app.path(), "cal", "2" }, faults, &out), 1);
    // Where the failure says each file is, and each there: the new project whole...
    const QList<QByteArray> places = out.split('\n');
    QCOMPARE(places.size(), 4);
    QCOMPARE(QString::fromLocal8Bit(places[0]), project);
    QCOMPARE(store::ReadProjectSettings(app.path(), "cal").CXX, 2);
    QCOMPARE(PixelOf(QString::fromLocal8Bit(places[1])), qRgb(2, 0, 128));
    // ... and the earlier one.
    QCOMPARE(ReadAll(picture), pictureBefore);
    if (earlier)
        QCOMPARE(ReadAll(QString::fromLocal8Bit(places[2])), projectBefore);
    else
        QVERIFY(places[2].isEmpty());

    if (!repairFaults.isEmpty()) {
        const QStringList kept = Files(store::ProjectFolder(app.path())) + Files(store::PictureFolder(app.path()));
        QCOMPARE(RunPeer({ "repair", app.path(), "-", "0" }, repairFaults), 0);
        // Neither completed nor undone: nothing was removed either.
        if (expected == 2)
            QCOMPARE(Files(store::ProjectFolder(app.path())) + Files(store::PictureFolder(app.path())), kept);
    }
    QCOMPARE(RunPeer({ "repair", app.path(), "-", "0" }), 0);
    if (expected == 2) {
        QCOMPARE(store::ReadProjectSettings(app.path(), "cal").CXX, 2);
        QCOMPARE(PixelOf(picture), qRgb(2, 0, 128));
    } else {
        QCOMPARE(ReadAll(project), projectBefore);
        QCOMPARE(ReadAll(picture), pictureBefore);
    }
    QCOMPARE(Files(store::ProjectFolder(app.path())), QStringList { "cal.cpj" });
    QCOMPARE(Files(store::PictureFolder(app.path())), QStringList { "cal.bmp" });
}

// The maker re-creating a project while the viewer stores its window position after drags, two
// processes writing with the store's own functions: no re-creation may be undone afterwards by a
// position write of the older file, and picture and values always belong together.
void ProjectWriterTest::recreationAgainstPositionWrites()
{
    QTemporaryDir app;
    QCOMPARE(QProcess::execute(STORE_PEER, { "register", app.path(), "cal", "0" }), 0);
    QProcess viewer;
    viewer.start(STORE_PEER, { "position", app.path(), "cal", "1000000" }); // ended below
    QVERIFY(viewer.waitForStarted());
    // The maker starts once the viewer is writing, however slowly this build starts a process.
    while (!viewer.canReadLine())
        QVERIFY2(viewer.waitForReadyRead(60000), "the position writer never reported its first write");
    QCOMPARE(viewer.readLine(), QByteArray("written\n"));
    QProcess maker;
    maker.start(STORE_PEER, { "recreate", app.path(), "cal", "20" });
    QVERIFY(maker.waitForFinished(120000));
    // Still writing: the race went on to the maker's last registration.
    QCOMPARE(viewer.state(), QProcess::Running);
    viewer.kill();
    QVERIFY(viewer.waitForFinished(10000));
    QCOMPARE(maker.readAllStandardOutput().trimmed(), QByteArray("0"));
    QCOMPARE(maker.exitCode(), 0);
    QCOMPARE(store::ReadProjectSettings(app.path(), "cal").CXX, 20);
}

QTEST_GUILESS_MAIN(ProjectWriterTest)
#include "tst_project_writer.moc"
