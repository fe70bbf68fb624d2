/*
 * Takes the project a start names from its second argument, either bare or after "--project=", and
 * checks the name and its project file in the application folder. ArgumentsForProject writes the
 * option form, which reads back for any name.
 */
#include "viewer/viewer_arguments.h"

#include "store/app_files.h"
#include "viewer/viewer_texts.h"

#include <QFileInfo>

namespace kalmora::viewer
{
namespace
{

const QString kProjectOption = QStringLiteral("--project=");

} // namespace

StartProject ProjectOnCommandLine(const QStringList &arguments, const QString &appDir)
{
    if (arguments.size() < 2)
        return {};
    const QString &argument = arguments.at(1);
    StartProject start;
    if (argument.startsWith(kProjectOption))
        start.name = argument.mid(kProjectOption.size());
    else if (!argument.startsWith(u'-'))
        start.name = argument;
    else
        return {}; // an option of the toolkit's that it left alone
    // A bad name skips the file check; the name is kept either way.
    if (!store::IsProjectName(start.name))
        start.problem = texts::NotAProjectName(start.name);
    else if (!QFileInfo(store::ExistingProjectFilePath(appDir, start.name)).isFile())
        start.problem = texts::NoSuchProject(start.name);
    return start;
}

QStringList ArgumentsForProject(const QString &name)
{
    return { kProjectOption + name };
}

} // namespace kalmora::viewer
