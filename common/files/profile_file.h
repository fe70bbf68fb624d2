#pragma once
// Initialization (.ini) files read and written one value per call.
//
// Reading follows the rules programs made on Windows expect of these files: any run of CR/LF ends
// a line, lines are trimmed, "[name]" headers, "key=value" entries split at the first "=", ";"
// comment lines, names compared without regard to ASCII case, first section and first key win,
// values in matching quotes unquoted, at most 510 characters returned, cut at an embedded NUL.
// Encodings are described in profile_text.h.
//
// Only regular files of at most kMaxProfileFileSize bytes are read: a FIFO, a device or a huge
// file reads as unreadable (every value empty) and is never rewritten.
//
// Writing keeps every other line of the file as it was, replaces the file atomically (temporary
// file in the same folder, then rename) and holds an advisory lock on the folder for the whole
// read-modify-write, so two processes writing different keys of one file lose nothing. A write
// fails, leaving everything as it was, when the user may not write the file (a read-only file is
// not replaced even though the folder would allow it), when the folder lock is not had within
// kFolderLockWait, when the new file would be larger than kMaxProfileFileSize (it could not be read
// back), or when the path is a symbolic link that is not to be trusted: a link is followed only
// when it belongs to the writing user, whoever owns the folder it is in.

#include "files/profile_text.h"

#include <QString>

namespace kalmora::platform
{

// Far above any real settings file (a few hundred bytes), far below what would hurt to read.
inline constexpr qint64 kMaxProfileFileSize = 1024 * 1024;

// The value of `key` in `section` of the file at `path`, trimmed of spaces; empty when the file,
// the section or the key is missing or cannot be read.
QString ReadProfileString(const QString &path, const QString &section, const QString &key);

// The file at `path` read and parsed once, for reading several values of one load from it; every
// value empty when the file is missing or cannot be read.
ProfileValues ReadProfile(const QString &path);

enum class ProfileWrite {
    CreateFile, // the file is created when missing
    ExistingFile, // a missing file is not created: the write fails
};

// Sets `key` in `section` to `value`, creating section and key (and, with CreateFile, the file) as
// needed. Returns false, and leaves the file as it was, when the file cannot be written (see above)
// or when a name or the value contains a line break (which would inject further entries).
bool WriteProfileString(const QString &path, const QString &section, const QString &key, const QString &value,
    ProfileWrite mode = ProfileWrite::CreateFile);

} // namespace kalmora::platform
