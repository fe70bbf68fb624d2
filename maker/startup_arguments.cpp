/*
 * Turns the first command-line argument into an absolute, cleaned picture path.
 */
#include "startup_arguments.h"

#include <QDir>
#include <QUrl>

namespace kalmora::maker
{

QString StartupImagePath(const QStringList &arguments, const QString &workingFolder)
{
    if (arguments.size() < 2 || arguments[1].isEmpty())
        return {};
    QString path = arguments[1];
    // Only a file URL naming a local file is converted; any other text stays as it is and is taken
    // as a path.
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(path);
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
}

} // namespace kalmora::maker
