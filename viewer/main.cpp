#include "core/clock.h"
#include "files/data_folder.h"
#include "files/platform_texts.h"
#include "pictures/image_files.h"
#include "session/desktop_identity.h"
#include "session/fonts.h"
#include "session/qt_dialogs.h"
#include "session/session_platform.h"
#include "session/toolkit_translations.h"
#include "store/project_writer.h"
#include "viewer/form1.h"
#include "viewer/single_instance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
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
    // A second viewer of the same folder would stack a second calendar on the first and write the
    // same project: it shows the running one instead and ends.
    kalmora::viewer::SingleInstance instance(kalmora::platform::ApplicationFolder());
    if (!instance.claim())
        return 0;
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Viewer);
    kalmora::platform::SystemClock clock;
    // A registration the file system let neither complete nor undo is put right before any project
    // is shown.
    kalmora::store::RepairRegistrations(kalmora::platform::ApplicationFolder());
    kalmora::viewer::Form1 form(kalmora::platform::ApplicationFolder(), clock, dialogs);
    QObject::connect(&instance, &kalmora::viewer::SingleInstance::startedAgain, &form,
        &kalmora::viewer::Form1::ShowFromAnotherStart);
    form.Load();
    return app.exec();
}
