#pragma once
// Which folder the two programs keep their shared files in (KALMORA.ini, cprj/, pict/).
//
// A copy of the programs in a folder the user may write to (a portable copy, a build folder) keeps
// its files beside the program files. An installed copy (marked so by the install; its folder is
// not writable for its users anyway) keeps them in a per-user folder that is created at the first start and given the
// projects that ship with the programs. Both programs decide through ApplicationFolder(), so they always agree.

#include <QString>

namespace kalmora::platform
{

// The environment the per-user folder is derived from ($XDG_DATA_HOME and $HOME).
struct DataFolderEnvironment {
    QString xdgDataHome;
    QString home;

    static DataFolderEnvironment fromProcess();
};

// "<XDG_DATA_HOME>/kalmora", or "<HOME>/.local/share/kalmora" when XDG_DATA_HOME is unset, empty or
// relative (relative values are invalid by the XDG rules). Empty when neither gives an absolute path.
QString PerUserFolder(const DataFolderEnvironment &env);

// Whether the running user may create files in `folder` (a read-only mount counts as not writable).
bool IsWritableFolder(const QString &folder);

// The file an install puts beside the programs to say that they are an installed copy.
inline constexpr const char *kInstalledMarker = "kalmora-installed";

// Whether the programs in `programFolder` keep their files there: the folder is writable and is not
// an installed copy. An installed copy keeps its files in the user's data folder even for a user who
// could write to the install (root on a system-wide install, or an install into the user's own
// prefix), so that no settings or calendars end up among the program files.
bool UsesProgramFolder(const QString &programFolder);

// Makes `userFolder` with its cprj/ and pict/ folders (missing parents created private to the user)
// and copies every file of `programFolder`'s cprj/ and pict/ that `userFolder` does not have yet.
// Files the user already has are never touched. Copies are writable by the user even when the
// originals are read-only. False with a reason in `error` when a folder or a copy could not be made.
bool SeedUserFolder(const QString &programFolder, const QString &userFolder, QString *error = nullptr);

// Why `folder` may not hold the user's files, or empty when it may. It may when it is a folder of
// the user's (or the system's) that no one else may write to, when the folders above it belong to
// the user or the system and are writable for no one else (or sticky, as /tmp is), and when every
// link on the way is the user's or the system's. Otherwise another user could put links to the
// user's own files (a shell start-up file, say) into it, and the programs' writes would follow.
QString FolderDistrust(const QString &folder);

// The decision: `programFolder` when `useProgramFolder` (see UsesProgramFolder) and FolderDistrust
// has nothing against it, otherwise the per-user folder, seeded (or, when XDG_DATA_HOME names one
// that cannot be made or is not to be trusted, the one under HOME). A folder that is not to be
// trusted is not written to at all. When no per-user folder can be used, the program folder is
// returned after all when it is to be trusted (the programs then read what is there and their
// writes fail quietly), else a new private folder for this session (empty when none can be made).
// `error` says what was turned down and why.
QString ChooseApplicationFolder(
    const QString &programFolder, bool useProgramFolder, const DataFolderEnvironment &env, QString *error = nullptr);

// ChooseApplicationFolder for the running program and the process environment (call after the
// QCoreApplication exists), decided at the first call. What was turned down, and why, is logged.
QString ApplicationFolder();

} // namespace kalmora::platform
