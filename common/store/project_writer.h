#pragma once
// Registering a calendar project: pict/<name>.bmp and cprj/<name>.cpj in the application folder,
// both or neither.

#include "store/project_settings.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kalmora::store
{

struct ProjectWriteFailure {
    enum class What { Nothing, Picture, ProjectFile };
    What what = What::Nothing;
    QString path; // the file that could not be written
    QString detail; // why, in Japanese (the system's reason where there is one)
};

// The bytes of a project file holding `values`: the section and the ten keys in their order.
QByteArray ProjectFileBytes(const ProjectSettings &values);

// Creates both folders when missing, then writes the picture as a 24-bit BMP and the project file.
// Both go to hidden temporary files first; then, under the project folder's lock (the one every
// write of a project value holds, so the viewer's position write cannot undo the new file), the
// project file is renamed into place and then the picture. Either both files change or neither:
// when the second rename fails the first is undone, and a registration killed between the two is
// completed by the next registration, which also removes what killed registrations left behind.
// A read-only project file or picture is not replaced. Returns false and fills `failure` when the
// project could not be registered; an earlier project of the same name then stays as it was.
bool WriteCalendarProject(const QString &appDir, const QString &name, const ProjectSettings &values,
    const QImage &picture, ProjectWriteFailure *failure);

} // namespace kalmora::store
