#pragma once
// Showing a newly registered calendar on the desktop: the viewer beside the maker is started with
// the project's name (`KALMORAV --project=<name>`). Where a viewer already runs on the application
// folder, that start only tells the running one to switch to the project, and ends.

#include <QString>
#include <QStringList>
#include <functional>

namespace kalmora::maker
{

// Starts a program detached from the maker with the given arguments; false when it could not be started.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

// The viewer program beside the running maker.
QString ViewerProgramPath();
// The viewer's arguments that name the project `name` (any name, also one beginning with "-").
QStringList ViewerArgumentsFor(const QString &name);

// QProcess::startDetached: the viewer runs on after the maker ends.
bool StartDetached(const QString &program, const QStringList &arguments);

} // namespace kalmora::maker
