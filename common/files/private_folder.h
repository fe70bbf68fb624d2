#pragma once
// A folder that is this user's alone, for the files other users must neither read, make nor hold:
// the viewer's lock and socket, the write locks of the application folders.
//
// $XDG_RUNTIME_DIR when it is a folder of the user's with no access for anybody else; else a folder
// of our own in the temporary folder ($TMPDIR, then /tmp), made 0700 and checked before each use.
// A name another user took first (a folder of theirs, a link, a file, a folder open to others) is
// passed over for the next of a few names; the same walk in every process of the user finds the same
// folder. A temporary folder others may write to without the sticky bit (where our folder could be
// renamed away and replaced) is not used at all.

#include <QString>
#include <optional>

namespace kalmora::platform
{

// The path of the user's private folder, or nothing (logged once per process) when none can be had.
std::optional<QString> PrivateFolder();

// True when `path` is a folder (not a link) of the effective user with no access for group or others.
bool IsPrivateFolder(const QString &path);

// A lock file `name` in the folder open as `folderFd`: made 0600 if missing, never through a link,
// and used only when it is a regular file of the effective user with one name and no access for
// anybody else. The open descriptor (close-on-exec), or -1 with errno set (EPERM: not the user's own).
int OpenOwnLockFile(int folderFd, const char *name);

} // namespace kalmora::platform
