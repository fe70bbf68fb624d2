#include "core/clock.h"
#include "files/data_folder.h"
#include "files/platform_texts.h"
#include "pictures/image_files.h"
#include "session/allocator_settings.h"
#include "session/desktop_identity.h"
#include "session/fonts.h"
#include "session/qt_dialogs.h"
#include "session/session_platform.h"
#include "session/toolkit_translations.h"
#include "store/project_writer.h"
#include "viewer/form1.h"
#include "viewer/single_instance.h"
#include "viewer/viewer_arguments.h"
#include "viewer/viewer_texts.h"

#include <QApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char *argv[])
{
    // Before anything else: the viewer runs for months, and the C library's per-thread caches would
    // let its memory grow with every use of the menu.
    kalmora::platform::RestartWithoutThreadCaches(argv);
#if defined(__GLIBC__)
    // The C library's threshold for giving a large block its own mapping rises to the size of the
    // largest block freed, after which the pictures of later project switches (256 KiB and more)
    // come from the heap, whose free pages it keeps: the viewer's own memory then floated by
    // several hundred KiB from switch to switch. A fixed threshold maps every picture on its own
    // and gives its pages back when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    kalmora::platform::PreferX11OnWayland();
    QApplication app(argc, argv);
    kalmora::platform::InstallToolkitTranslations(app);
    kalmora::platform::ConfigureImageReading();
    kalmora::platform::InstallFontSubstitutions();
    kalmora::platform::QtDialogs dialogs;
    if (kalmora::platform::ApplicationFolder().isEmpty()) {
        // Nowhere to keep the files safely: nothing is written anywhere else instead.
        dialogs.message(nullptr, kalmora::platform::texts::kNoApplicationFolder, QStringLiteral("KALMORAV"));
        return 1;
    }
    // A project named on the command line that cannot be shown is said so before anything is
    // written or any running viewer is told.
    const kalmora::viewer::StartProject start
        = kalmora::viewer::ProjectOnCommandLine(QCoreApplication::arguments(), kalmora::platform::ApplicationFolder());
    if (!start.problem.isEmpty()) {
        dialogs.message(nullptr, start.problem, kalmora::viewer::texts::ProgramName());
        return 2;
    }
    // A second viewer of the same folder would stack a second calendar on the first and write the
    // same project: it shows the running one instead (with the project named, if any) and ends.
    kalmora::viewer::SingleInstance instance(kalmora::platform::ApplicationFolder());
    if (!instance.claim(start.name))
        return 0;
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Viewer);
    kalmora::platform::SystemClock clock;
    // A registration the file system let neither complete nor undo is put right before any project
    // is shown.
    kalmora::store::RepairRegistrations(kalmora::platform::ApplicationFolder());
    kalmora::viewer::Form1 form(kalmora::platform::ApplicationFolder(), clock, dialogs);
    QObject::connect(&instance, &kalmora::viewer::SingleInstance::startedAgain, &form,
        &kalmora::viewer::Form1::ShowFromAnotherStart);
    QObject::connect(&instance, &kalmora::viewer::SingleInstance::projectRequested, &form,
        [&form](const QString &name) { form.ShowProject(name); });
    form.Load(start.name);
    return app.exec();
}
