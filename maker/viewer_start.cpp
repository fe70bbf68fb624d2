/*
 * Gives the viewer's path beside the maker, its project argument and a detached start.
 */
#include "viewer_start.h"

#include <QCoreApplication>
#include <QProcess>

namespace kalmora::maker
{

QString ViewerProgramPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/KALMORAV");
}

QStringList ViewerArgumentsFor(const QString &name)
{
    // Joined after the equals sign, a name beginning with "-" stays a value.
    return { QStringLiteral("--project=") + name };
}

bool StartDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace kalmora::maker
