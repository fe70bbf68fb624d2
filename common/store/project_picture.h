#pragma once
// Registering a calendar project from the picture itself: encoded as a 24-bit BMP, then written as
// project_writer.h says.

#include "store/project_writer.h"

#include <QImage>

namespace kalmora::store
{

bool WriteCalendarProject(const QString &appDir, const QString &name, const ProjectSettings &values,
    const QImage &picture, ProjectWriteFailure *failure);

} // namespace kalmora::store
