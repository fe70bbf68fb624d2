#include "calendar/shown_holidays.h"
#include "frm_main.h"
#include "image_loading.h"
#include "platform/data_folder.h"
#include "platform/desktop_identity.h"
#include "platform/fonts.h"
#include "platform/image_files.h"
#include "platform/qt_dialogs.h"
#include "platform/session_platform.h"
#include "platform/toolkit_translations.h"
#include "startup_arguments.h"

#include <QApplication>
#include <QDir>
#include <future>
#include <utility>

int main(int argc, char *argv[])
{
    kalmora::platform::PreferX11OnWayland();
    QApplication app(argc, argv);
    kalmora::platform::InstallToolkitTranslations(app);
    kalmora::platform::ConfigureImageReading();
    // A picture named on the command line is opened as the open command opens the one chosen
    // (further arguments are ignored). Decoding a photo takes longer than building the windows,
    // so it starts at once on a thread of its own and the windows are built meanwhile.
    const QStringList arguments = QCoreApplication::arguments();
    const QString picture = kalmora::maker::StartupImagePath(arguments, QDir::currentPath());
    std::future<std::pair<QImage, QString>> decoding;
    if (!picture.isEmpty()) {
        decoding = std::async(std::launch::async, [picture] {
            QString error;
            QImage image = kalmora::maker::ReadInputImage(picture, &error);
            return std::pair { std::move(image), std::move(error) };
        });
    }
    kalmora::platform::InstallFontSubstitutions();
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Maker);
    kalmora::platform::SystemClock clock;
    kalmora::platform::QtDialogs dialogs;
    kalmora::calendar::LoadHolidayFile(kalmora::platform::ApplicationFolder());
    kalmora::maker::frmMain window(
        { kalmora::platform::ApplicationFolder(), clock, dialogs, kalmora::platform::ScreenTwipsPerPixel() });
    window.show();
    if (decoding.valid()) {
        const auto [image, error] = decoding.get();
        window.ShowInputImage(picture, image, error);
    }
    return app.exec();
}
