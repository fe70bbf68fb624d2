#pragma once
// Registering a calendar project: pict/<name>.bmp and cprj/<name>.cpj in the application folder,
// both or neither. The picture's bytes are made by the caller (store/project_picture.h from an image).

#include "store/project_settings.h"

#include <QByteArray>
#include <QString>

namespace kalmora::store
{

struct ProjectWriteFailure {
    enum class What { Nothing, Picture, ProjectFile };
    What what = What::Nothing;
    QString path; // the file that could not be written
    QString detail; // why, in Japanese (the system's reason where there is one)

    // Set when the registration could be neither completed nor undone (the file system refused
    // the picture's rename and then the undoing too): the new project file is in place beside the
    // earlier picture. Each project is still whole on disk: the new one as `project` and
    // `newPicture`, the earlier one as `oldProject` (empty when there was none) and `path`. The
    // next RepairRegistrations, at the next start of either program or in the next registration,
    // puts a whole pair in place.
    bool unfinished = false;
    QString project, newPicture, oldProject;
};

// The bytes of a project file holding `values`: the section and the ten keys in their order.
QByteArray ProjectFileBytes(const ProjectSettings &values);

// The picture of a registration: the bytes of its file, or why there are none (in Japanese).
struct ProjectPicture {
    QByteArray bytes;
    QString problem;
};

// Creates both folders when missing, then writes the picture's file and the project file.
// Both go to hidden temporary files first; then, under the project folder's lock (the one every
// write of a project value holds, so the viewer's position write cannot undo the new file), the
// project file is renamed into place and then the picture. Either both files change or neither:
// when the second rename fails the first is undone, and a registration killed between the two is
// completed by the next registration, which also removes what killed registrations left behind.
// When the undoing fails too, nothing needed by either project is removed (see `unfinished`).
// A read-only project file or picture is not replaced. Returns false and fills `failure` when the
// project could not be registered; an earlier project of the same name then stays as it was.
bool WriteCalendarProject(const QString &appDir, const QString &name, const ProjectSettings &values,
    const ProjectPicture &picture, ProjectWriteFailure *failure);

// What a registration does first, for the programs' start: under the project folder's lock,
// completes (or, where that fails, undoes) registrations that were interrupted between their two
// renames and removes what others left. False when the lock was not had (nothing was done).
bool RepairRegistrations(const QString &appDir);

} // namespace kalmora::store
