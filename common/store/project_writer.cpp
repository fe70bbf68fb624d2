#include "store/project_writer.h"

#include "files/file_io.h"
#include "files/folder_lock.h"
#include "files/profile_file.h"
#include "files/profile_text.h"
#include "files/system_errors.h"
#include "store/app_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace kalmora::store
{

namespace
{

// A registration in progress is tagged T and leaves, until it is done (a lock on the project
// temporary tells a registration still writing from one that was killed):
//   cprj/.new-project-T        the new project file, flock()ed by its writer until renamed
//   pict/.new-project-T.name   the project's name (its file name's bytes), written before the picture
//   pict/.new-project-T.part   the new picture
//   cprj/.old-project-T        a copy of the project file it replaces, if there was one
// None of these can be a project's own file: those end in ".cpj" and ".bmp". The name has a file of
// its own because no temporary name may be longer than the final ones: every name whose two final
// file names fit must register. Folders left by earlier versions may still hold pictures named
// pict/.new-project-T-<name>.part; the repair reads the name from those.
const QString kNewPrefix = QStringLiteral(".new-project-");
const QString kOldPrefix = QStringLiteral(".old-project-");
const QString kPartSuffix = QStringLiteral(".part");
const QString kNameSuffix = QStringLiteral(".name");
constexpr int kTagLength = 8;
// More than any name a file system holds: a longer record is not one of ours.
constexpr qint64 kMaxNameRecordSize = 4096;

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// The reason the last system call failed, in Japanese whatever the locale (the C library's own
// words follow LANG and are English under the C locale).
QString SystemError()
{
    return platform::SystemErrorText(errno);
}

// Makes `folder` and the missing folders above it. When one cannot be made, the system's reason
// for that one (a read-only disk, no permission), not the "no such file" the writes into the
// missing folder would give later.
bool MakeFolders(const QString &folder, QString *detail)
{
    if (platform::MakeFolders(folder, 0777))
        return true;
    *detail = SystemError();
    return false;
}

bool Fail(ProjectWriteFailure *failure, ProjectWriteFailure::What what, const QString &path, const QString &detail)
{
    if (failure) {
        *failure = ProjectWriteFailure();
        failure->what = what;
        failure->path = QDir::toNativeSeparators(path);
        failure->detail = detail;
    }
    return false;
}

QString NewTag()
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(36)]);
    return tag;
}

struct Paths {
    QString name;
    QString project, picture; // the final files
    QString newProject, newPicture, nameRecord, oldProject; // the temporaries of one registration
};

Paths PathsOf(const QString &appDir, const QString &name, const QString &tag)
{
    const QDir projects(ProjectFolder(appDir));
    const QDir pictures(PictureFolder(appDir));
    return { name, ProjectFilePath(appDir, name), PictureFilePath(appDir, name), projects.filePath(kNewPrefix + tag),
        pictures.filePath(kNewPrefix + tag + kPartSuffix), pictures.filePath(kNewPrefix + tag + kNameSuffix),
        projects.filePath(kOldPrefix + tag) };
}

void Remove(const QString &path)
{
    platform::RemoveFile(path);
}

// Keeps the project file being replaced under its temporary name, for undoing the registration: a
// second link to it, or, where the file system has none, a copy (of a file of sensible size only).
bool KeepOldProject(const Paths &paths)
{
    if (platform::LinkFile(paths.project, paths.oldProject))
        return true;
    QFile file(paths.project);
    if (file.size() > platform::kMaxProfileFileSize || !file.open(QIODevice::ReadOnly)) {
        errno = EFBIG;
        return false;
    }
    return platform::WriteNewFile(paths.oldProject, file.readAll());
}

// Puts the project file of before the registration back: its copy, or no file when there was none.
// False when the file system refused.
bool RestoreProject(const Paths &paths)
{
    if (QFileInfo::exists(paths.oldProject))
        return platform::RenameFile(paths.oldProject, paths.project);
    return platform::RemoveFile(paths.project) || errno == ENOENT;
}

const QDir::Filters kHidden = QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive;

// Whether registration `tag` left its new picture, under either form of its temporary name.
bool PictureLeft(const QDir &pictures, const QString &tag)
{
    return !pictures.entryList({ kNewPrefix + tag + kPartSuffix, kNewPrefix + tag + QLatin1String("-*") }, kHidden)
                .isEmpty();
}

// The name in a registration's name record, empty when there is none or it holds no name. False
// when the record is there but could not be read: it is kept, with its picture, for a later repair.
bool ReadNameRecord(const QString &path, QString *name)
{
    name->clear();
    // Only a regular file of a name's size is read (never a pipe someone put there).
    using Outcome = platform::SmallFile::Outcome;
    const platform::SmallFile record = platform::ReadSmallRegularFile(path, kMaxNameRecordSize);
    switch (record.outcome) {
    case Outcome::Read:
        *name = QFile::decodeName(record.bytes);
        return true;
    case Outcome::Missing:
    case Outcome::NotRegular:
    case Outcome::TooLarge:
        return true;
    case Outcome::CannotOpen:
    case Outcome::CannotRead:
        break;
    }
    return false;
}

// Under the project folder's lock: completes the registrations that were killed between their two
// renames and removes what the others left. Registrations that are still writing their temporary
// files are left alone.
void RepairInterrupted(const QString &appDir)
{
    const QDir projects(ProjectFolder(appDir));
    const QDir pictures(PictureFolder(appDir));
    // A project temporary that is still there was never renamed: its registration did not commit.
    for (const QString &file : projects.entryList(kHidden)) {
        if (!file.startsWith(kNewPrefix) || platform::IsLockedElsewhere(projects.filePath(file)))
            continue;
        const QString tag = file.mid(kNewPrefix.size());
        const QStringList left
            = pictures.entryList({ kNewPrefix + tag + kPartSuffix, kNewPrefix + tag + QLatin1String("-*") }, kHidden);
        for (const QString &picture : left)
            Remove(pictures.filePath(picture));
        Remove(pictures.filePath(kNewPrefix + tag + kNameSuffix));
        Remove(projects.filePath(kOldPrefix + tag));
        Remove(projects.filePath(file));
    }
    for (const QString &file : pictures.entryList(kHidden)) {
        if (!file.startsWith(kNewPrefix) || !file.endsWith(kPartSuffix))
            continue;
        const QString tag = file.mid(kNewPrefix.size(), kTagLength);
        if (QFileInfo::exists(projects.filePath(kNewPrefix + tag)))
            continue; // still being written
        // ".part" after the tag, the name in its record; or, from an earlier version, "-<name>.part".
        const QString rest = file.mid(kNewPrefix.size() + kTagLength);
        const QString record = pictures.filePath(kNewPrefix + tag + kNameSuffix);
        QString name;
        if (rest == kPartSuffix) {
            if (!ReadNameRecord(record, &name))
                continue;
        } else if (rest.startsWith(QLatin1Char('-'))) {
            name = rest.mid(1).chopped(kPartSuffix.size());
        }
        Paths paths = PathsOf(appDir, name, tag);
        paths.newPicture = pictures.filePath(file);
        if (!IsProjectName(name)) {
            Remove(paths.newPicture);
            Remove(record);
            continue;
        }
        // The project file was renamed into place (its temporary is gone): finish with the picture,
        // or else undo. The new picture goes only once the earlier project file is back: until
        // then it is the only whole copy of the new project. The record goes with the picture.
        if (platform::RenameFile(paths.newPicture, paths.picture)) {
            Remove(record);
        } else if (RestoreProject(paths)) {
            Remove(paths.newPicture);
            Remove(record);
        }
    }
    for (const QString &file : projects.entryList(kHidden)) {
        if (!file.startsWith(kOldPrefix))
            continue;
        const QString tag = file.mid(kOldPrefix.size());
        if (!QFileInfo::exists(projects.filePath(kNewPrefix + tag)) && !PictureLeft(pictures, tag))
            Remove(projects.filePath(file));
    }
    // Name records of registrations that were killed after their picture's rename.
    for (const QString &file : pictures.entryList(kHidden)) {
        if (!file.startsWith(kNewPrefix) || !file.endsWith(kNameSuffix))
            continue;
        const QString tag = file.mid(kNewPrefix.size()).chopped(kNameSuffix.size());
        if (!QFileInfo::exists(projects.filePath(kNewPrefix + tag)) && !PictureLeft(pictures, tag))
            Remove(pictures.filePath(file));
    }
}

// The temporary files of one registration, removed again unless committed.
struct Temporaries {
    Paths paths;
    int projectFd = -1; // open and locked while the registration runs
    bool committed = false;
    bool keptForRepair = false; // neither completed nor undone: what a repair needs stays

    ~Temporaries()
    {
        // The picture first: a picture whose project temporary is gone reads as committed.
        if (!committed && !keptForRepair) {
            Remove(paths.newPicture);
            Remove(paths.nameRecord);
            Remove(paths.oldProject);
            Remove(paths.newProject);
        }
        platform::CloseFile(projectFd);
    }
};

bool WritePicture(const QString &path, const ProjectPicture &picture, QString *detail)
{
    if (!picture.problem.isEmpty()) {
        *detail = picture.problem;
        return false;
    }
    if (!platform::WriteNewFile(path, picture.bytes)) {
        *detail = SystemError();
        return false;
    }
    return true;
}

} // namespace

QByteArray ProjectFileBytes(const ProjectSettings &values)
{
    QByteArray bytes;
    for (const ProjectField &field : kProjectFields) {
        platform::SetProfileValue(
            bytes, QLatin1String(kProjectSection), QLatin1String(field.key), QString::number(values.*field.member));
    }
    return bytes;
}

namespace
{

using What = ProjectWriteFailure::What;

// The project file first: while it exists and is locked, the picture beside it is known to be a
// registration in progress.
bool WriteTemporaries(
    Temporaries &temps, const ProjectSettings &values, const ProjectPicture &picture, ProjectWriteFailure *failure)
{
    const Paths &paths = temps.paths;
    temps.projectFd = platform::CreateNewFile(paths.newProject);
    if (temps.projectFd < 0)
        return Fail(failure, What::ProjectFile, paths.project, SystemError());
    if (!platform::LockFile(temps.projectFd) || !platform::WriteAll(temps.projectFd, ProjectFileBytes(values))
        || !platform::SyncFile(temps.projectFd))
        return Fail(failure, What::ProjectFile, paths.project, SystemError());
    // The name before the picture: a picture whose project temporary is gone is completed by the
    // repair, which needs the name to know where it goes.
    if (!platform::WriteNewFile(paths.nameRecord, Native(paths.name)))
        return Fail(failure, What::Picture, paths.picture, SystemError());
    QString detail;
    if (!WritePicture(paths.newPicture, picture, &detail))
        return Fail(failure, What::Picture, paths.picture, detail);
    return true;
}

// Under the project folder's lock: the two renames, the first undone when the second fails.
bool Commit(Temporaries &temps, ProjectWriteFailure *failure)
{
    const Paths &paths = temps.paths;
    // A file the user made read-only stays as it is (the folder would allow replacing it).
    if (platform::IsReadOnlyFile(paths.project))
        return Fail(failure, What::ProjectFile, paths.project, platform::SystemErrorText(EACCES));
    if (platform::IsReadOnlyFile(paths.picture))
        return Fail(failure, What::Picture, paths.picture, platform::SystemErrorText(EACCES));
    if (QFileInfo(paths.project).isFile() && !KeepOldProject(paths))
        return Fail(failure, What::ProjectFile, paths.project, SystemError());

    if (!platform::RenameFile(paths.newProject, paths.project))
        return Fail(failure, What::ProjectFile, paths.project, SystemError());
    if (!platform::RenameFile(paths.newPicture, paths.picture)) {
        const QString error = SystemError();
        if (RestoreProject(paths))
            return Fail(failure, What::Picture, paths.picture, error);
        // Neither completed nor undone: the new project file stands beside the earlier picture.
        // The new picture and the copy of the earlier project file stay where they are, so each
        // project is whole somewhere, and the next repair (the next start of either program, or
        // the next registration) completes the pair, or undoes it when it cannot.
        temps.keptForRepair = true;
        Fail(failure, What::Picture, paths.picture, error);
        if (failure) {
            failure->unfinished = true;
            failure->project = QDir::toNativeSeparators(paths.project);
            failure->newPicture = QDir::toNativeSeparators(paths.newPicture);
            if (QFileInfo::exists(paths.oldProject))
                failure->oldProject = QDir::toNativeSeparators(paths.oldProject);
        }
        return false;
    }
    temps.committed = true;
    Remove(paths.oldProject);
    Remove(paths.nameRecord);
    return true;
}

} // namespace

bool WriteCalendarProject(const QString &appDir, const QString &name, const ProjectSettings &values,
    const ProjectPicture &picture, ProjectWriteFailure *failure)
{
    QString detail;
    if (!MakeFolders(ProjectFolder(appDir), &detail))
        return Fail(failure, What::ProjectFile, ProjectFilePath(appDir, name), detail);
    if (!MakeFolders(PictureFolder(appDir), &detail))
        return Fail(failure, What::Picture, PictureFilePath(appDir, name), detail);
    if (!IsProjectName(name))
        return Fail(failure, What::ProjectFile, ProjectFilePath(appDir, name), QString());

    Temporaries temps { PathsOf(appDir, name, NewTag()) };
    if (!WriteTemporaries(temps, values, picture, failure))
        return false;
    platform::FolderLock lock(Native(ProjectFolder(appDir)));
    if (!lock.locked())
        return Fail(failure, What::ProjectFile, temps.paths.project, platform::SystemErrorText(EWOULDBLOCK));
    RepairInterrupted(appDir);
    if (!Commit(temps, failure))
        return false;
    platform::SyncFile(lock.fd());
    return true;
}

bool RepairRegistrations(const QString &appDir)
{
    if (!QFileInfo(ProjectFolder(appDir)).isDir() || !QFileInfo(PictureFolder(appDir)).isDir())
        return true;
    platform::FolderLock lock(Native(ProjectFolder(appDir)));
    if (!lock.locked())
        return false;
    RepairInterrupted(appDir);
    platform::SyncFile(lock.fd());
    return true;
}

} // namespace kalmora::store
