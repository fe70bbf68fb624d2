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

namespace
{

using Decoded = std::pair<QImage, QString>;

std::future<Decoded> StartDecoding(const QString &picture)
{
    return std::async(std::launch::async, [picture] {
        QString error;
        QImage image = kalmora::maker::ReadInputImage(picture, &error);
        return Decoded { std::move(image), std::move(error) };
    });
}

// The picture named on the command line as it stands before the toolkit takes its own options out
// of it: only a first argument that is not an option can be the picture.
QString PictureBeforeToolkit(int argc, char *argv[])
{
    if (argc < 2 || argv[1][0] == '-')
        return {};
    return kalmora::maker::StartupImagePath(
        { QString::fromLocal8Bit(argv[0]), QString::fromLocal8Bit(argv[1]) }, QDir::currentPath());
}

} // namespace

int main(int argc, char *argv[])
{
    kalmora::platform::PreferX11OnWayland();
    kalmora::platform::ConfigureImageReading();
    // A picture named on the command line is opened as the open command opens the one chosen
    // (further arguments are ignored). Decoding a photo takes longer than starting the toolkit and
    // building the windows together, so it starts before either, on a thread of its own.
    const QString early = PictureBeforeToolkit(argc, argv);
    std::future<Decoded> decoding;
    if (!early.isEmpty())
        decoding = StartDecoding(early);
    QApplication app(argc, argv);
    kalmora::platform::InstallToolkitTranslations(app);
    // The toolkit's own options (-style, -platform, ...) are gone from the arguments now; when they
    // came first, the picture is only known here.
    const QString picture = kalmora::maker::StartupImagePath(QCoreApplication::arguments(), QDir::currentPath());
    if (picture != early) {
        if (decoding.valid())
            decoding.wait();
        decoding = picture.isEmpty() ? std::future<Decoded>() : StartDecoding(picture);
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
