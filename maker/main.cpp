#include "frm_main.h"
#include "platform/data_folder.h"
#include "platform/desktop_identity.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/image_files.h"
#include "platform/session_platform.h"
#include "platform/toolkit_translations.h"
#include "startup_arguments.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    kalmora::platform::PreferX11OnWayland();
    QApplication app(argc, argv);
    kalmora::platform::InstallToolkitTranslations(app);
    kalmora::platform::ConfigureImageReading();
    kalmora::platform::InstallFontSubstitutions();
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Maker);
    kalmora::platform::SystemClock clock;
    kalmora::platform::QtDialogs dialogs;
    kalmora::maker::frmMain window(
        { kalmora::platform::ApplicationFolder(), clock, dialogs, kalmora::platform::ScreenTwipsPerPixel() });
    window.show();
    // A picture named on the command line opens once the windows are up, as "開く" would open it.
    const QString startupImage = kalmora::maker::StartupImagePath(app.arguments(), QDir::currentPath());
    if (!startupImage.isEmpty())
        QTimer::singleShot(0, &window, [&window, startupImage] { window.LoadImageFile(startupImage); });
    return app.exec();
}
