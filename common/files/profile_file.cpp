#include "files/profile_file.h"

#include "files/file_io.h"
#include "files/folder_lock.h"
#include "profile_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalmora::platform
{

namespace
{

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// Reads the whole file; nothing (and `exists` false) when it does not exist. Only a regular file
// of at most kMaxProfileFileSize bytes is read.
std::optional<QByteArray> ReadAll(const QByteArray &path, bool &exists)
{
    const SmallFile file = ReadSmallRegularFile(path, kMaxProfileFileSize);
    exists = file.outcome != SmallFile::Outcome::Missing;
    if (!exists)
        return QByteArray();
    if (file.outcome != SmallFile::Outcome::Read)
        return std::nullopt;
    return file.bytes;
}

// Whether a symbolic link may be followed by a write: only one the writing user made. Another
// user's link, even in a folder of theirs, could point the write at one of the user's own files
// (a shell start-up file, say), which the user may write and they may not.
bool MayFollow(const struct stat &linkInfo)
{
    return linkInfo.st_uid == ::geteuid();
}

// The file a write to `path` replaces: `path` itself, or what its chain of symbolic links names
// when every link in it may be followed. Nothing when a link may not be followed.
std::optional<QByteArray> WriteTarget(const QByteArray &path)
{
    QByteArray current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info = {};
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        if (!MayFollow(info))
            return std::nullopt;
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return std::nullopt;
        target.truncate(n);
        if (!target.startsWith('/'))
            target = current.left(current.lastIndexOf('/') + 1) + target;
        current = target;
    }
    return std::nullopt; // a loop
}

QString TemporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QLatin1Char('.');
}

// A writer killed between creating its temporary file and renaming it leaves the temporary
// behind. Under the folder lock no other writer is between those two steps, so every temporary
// of this file is such a leftover.
void RemoveStaleTemporaries(const QFileInfo &info)
{
    QDir folder = info.absoluteDir();
    const QString prefix = TemporaryPrefix(info.fileName());
    // Compared by hand rather than as a wildcard pattern: a file name may hold "[" or "*".
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(".tmp")))
            folder.remove(name);
    }
}

// Writes `bytes` to a new file in `folder` and renames it over `target`: readers see either
// the old or the new file, never a part of one.
bool ReplaceFile(const QByteArray &folder, const QByteArray &target, const QByteArray &fileName,
    const QByteArray &bytes, int folderFd)
{
    struct stat old = {};
    const bool hadFile = ::stat(target.constData(), &old) == 0;

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Hidden, so that folder listings never show a half-written file.
        temp = folder + "/." + fileName + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    if (ok && hadFile)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    ::fsync(folderFd);
    return true;
}

} // namespace

ProfileValues ReadProfile(const QString &path)
{
    bool exists = false;
    const std::optional<QByteArray> bytes = ReadAll(QFile::encodeName(path), exists);
    if (!bytes)
        return {};
    return ProfileValues(*bytes);
}

QString ReadProfileString(const QString &path, const QString &section, const QString &key)
{
    return ReadProfile(path).value(section, key);
}

namespace
{

bool ValidNames(const QString &section, const QString &key, const QString &value)
{
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    // A key with "=" in it, or one that would read as a header or a comment, could never be
    // found again.
    const QString trimmedKey = key.trimmed();
    return !trimmedKey.contains(u'=') && !trimmedKey.startsWith(u'[') && !trimmedKey.startsWith(u';');
}

} // namespace

bool WriteProfileString(
    const QString &path, const QString &section, const QString &key, const QString &value, ProfileWrite mode)
{
    if (path.isEmpty() || !ValidNames(section, key, value))
        return false;
    const std::optional<QByteArray> resolved = WriteTarget(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
    if (!resolved)
        return false;
    const QFileInfo info(QFile::decodeName(*resolved));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(QDir::cleanPath(info.absoluteFilePath()));
    const QByteArray fileName = QFile::encodeName(info.fileName());

    FolderLock lock(folder);
    if (!lock.locked())
        return false;

    RemoveStaleTemporaries(info);

    bool exists = false;
    std::optional<QByteArray> content = ReadAll(target, exists);
    if (!content || (!exists && mode == ProfileWrite::ExistingFile))
        return false;
    // The folder would allow the file to be replaced, but a file the user may not write is kept.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    switch (SetProfileValue(*content, section, key, value)) {
    case ProfileEdit::Unchanged:
        return true;
    case ProfileEdit::Unencodable:
        return false;
    case ProfileEdit::Changed:
        break;
    }
    // A file past the read limit would read as unreadable from then on: every value empty and
    // every later write refused. The write fails instead and the file stays as it was.
    if (content->size() > kMaxProfileFileSize)
        return false;
    return ReplaceFile(folder, target, fileName, *content, lock.fd());
}

} // namespace kalmora::platform
