#pragma once
// The maker's command line: `KALMORAM photo.jpg` opens the photo as the open command would, which
// is how a file manager's "Open with" hands a file over.

#include <QString>
#include <QStringList>

namespace kalmora::maker
{

// The picture to open at start-up: the first argument after the program's own name, as an
// absolute path (a relative one is taken from `workingFolder`, a file URL becomes its local path).
// Empty when there is no argument or it is empty. Further arguments are ignored.
QString StartupImagePath(const QStringList &arguments, const QString &workingFolder);

} // namespace kalmora::maker
