#include "frm_main.h"
#include "platform/data_folder.h"
#include "platform/desktop_identity.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/image_files.h"
#include "platform/session_platform.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    kalmora::platform::PreferX11OnWayland();
    QApplication app(argc, argv);
    kalmora::platform::ConfigureImageReading();
    kalmora::platform::InstallFontSubstitutions();
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Maker);
    kalmora::platform::SystemClock clock;
    kalmora::platform::QtDialogs dialogs;
    kalmora::maker::frmMain window(
        { kalmora::platform::ApplicationFolder(), clock, dialogs, kalmora::platform::ScreenTwipsPerPixel() });
    window.show();
    // A picture named on the command line is opened as the open command opens the one chosen
    // (further arguments are ignored).
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        window.LoadImageFile(QFileInfo(arguments.at(1)).absoluteFilePath());
    return app.exec();
}
