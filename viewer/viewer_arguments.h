#pragma once
// The viewer's command line: `KALMORAV <name>` or `KALMORAV --project=<name>` shows the project
// <name> (the second form also for a name that begins with "-", which the first would take for an
// option). A viewer already running on the application folder is asked to switch to it instead.

#include <QString>
#include <QStringList>

namespace kalmora::viewer
{

struct StartProject {
    QString name; // the project named, empty when none was
    QString problem; // why it cannot be shown (Japanese, for the user), empty when it can
};

// The project named by `arguments` (the program's name first; further arguments are ignored), and
// whether the application folder `appDir` has it: a name that is no project name, or one without a
// project file, is a problem, and nothing is to be shown or written.
StartProject ProjectOnCommandLine(const QStringList &arguments, const QString &appDir);

// The arguments that name `name` for a viewer started by another program.
QStringList ArgumentsForProject(const QString &name);

} // namespace kalmora::viewer
