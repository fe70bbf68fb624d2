#pragma once
// The viewer's start-up and its floor, shared by the start-up benchmark and the memory probe.
//
// ViewerFolder is an application folder holding only the default project, as a first start finds it.
// StartViewer does what the program's main() does after the application object exists: build the
// window and run its load handler. StartBareWindow is the least any program showing the same
// calendar window must do: a frameless window with the same picture, read from the same file, and
// the same outline, shown. Both return once the window is exposed, that is once the window system
// has mapped it and the first paint has reached it.
// The bare window shows no text; a calendar cannot do without a font and its labels, so the probes
// also measure the bare window with the calendar's hundred labels set directly.

#include "bare_window.h"
#include "core/clock.h"
#include "store/app_files.h"
#include "support/scripted_dialogs.h"
#include "viewer/form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace kalmora::benchsupport
{

inline const QString kDefaultProject = QStringLiteral("空豆商店");

struct ViewerFolder {
    QTemporaryDir dir;
    ViewerFolder()
    {
        const QString source = QStringLiteral(KALMORA_DEFAULT_PROJECT_DIR);
        QDir().mkpath(store::ProjectFolder(dir.path()));
        QDir().mkpath(store::PictureFolder(dir.path()));
        if (!QFile::copy(source + u'/' + kDefaultProject + QStringLiteral(".cpj"),
                store::ProjectFilePath(dir.path(), kDefaultProject))
            || !QFile::copy(source + u'/' + kDefaultProject + QStringLiteral(".bmp"),
                store::PictureFilePath(dir.path(), kDefaultProject)))
            qFatal("cannot copy the default project from %s", qPrintable(source));
    }
    QString path() const { return dir.path(); }
    QString picture() const { return store::PictureFilePath(dir.path(), kDefaultProject); }
};

struct Viewer {
    platform::FixedClock clock { QDateTime(QDate(2004, 5, 12), QTime(12, 0)) };
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<viewer::Form1> form;
};

inline bool StartViewer(Viewer &viewer, const QString &appDir)
{
    viewer.form = std::make_unique<viewer::Form1>(appDir, viewer.clock, viewer.dialogs);
    viewer.form->Load();
    return WaitExposed(viewer.form.get()) && viewer.dialogs.calls().isEmpty();
}

} // namespace kalmora::benchsupport
