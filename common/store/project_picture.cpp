/*
 * Encodes the picture as 24-bit BMP bytes and passes them, with any encoding problem, to the
 * byte-based WriteCalendarProject.
 */
#include "store/project_picture.h"

#include "pictures/picture_encoding.h"

namespace kalmora::store
{

bool WriteCalendarProject(const QString &appDir, const QString &name, const ProjectSettings &values,
    const QImage &picture, ProjectWriteFailure *failure)
{
    ProjectPicture file;
    file.bytes = platform::Bmp24Bytes(picture, &file.problem);
    return WriteCalendarProject(appDir, name, values, file, failure);
}

} // namespace kalmora::store
