#include "calendar/shown_holidays.h"
#include "early_jpeg.h"
#include "frm_main.h"
#include "image_loading.h"
#include "maker_texts.h"
#include "platform/data_folder.h"
#include "platform/desktop_identity.h"
#include "platform/fonts.h"
#include "platform/image_files.h"
#include "platform/platform_texts.h"
#include "platform/qt_dialogs.h"
#include "platform/session_platform.h"
#include "platform/toolkit_translations.h"
#include "startup_arguments.h"
#include "store/project_writer.h"

#include <QApplication>
#include <QDir>
#include <future>
#include <utility>

int main(int argc, char *argv[])
{
    kalmora::platform::PreferX11OnWayland();
    // A picture named on the command line is opened as the open command opens the one chosen
    // (further arguments are ignored). Decoding a photo takes longer than starting the toolkit and
    // building the windows together, so a JPEG starts decoding before either (see early_jpeg.h).
    // Only a first argument that is not an option can be the picture: the toolkit takes its own
    // options (-style, -platform, ...) out of the arguments when it starts.
    kalmora::maker::EarlyJpeg early(argc >= 2 && argv[1][0] != '-' ? argv[1] : "");
    QApplication app(argc, argv);
    kalmora::platform::InstallToolkitTranslations(app);
    kalmora::platform::ConfigureImageReading();
    const QStringList arguments = QCoreApplication::arguments();
    const QString picture = kalmora::maker::StartupImagePath(arguments, QDir::currentPath());
    const bool earlyIsPicture = !early.path().empty()
        && kalmora::maker::StartupImagePath(
               { arguments.value(0), QString::fromLocal8Bit(early.path().c_str()) }, QDir::currentPath())
            == picture;
    // The rest of the reading (or all of it, where the early decoding could not do it) on a thread
    // of its own while the windows are built.
    std::future<std::pair<QImage, QString>> decoding;
    if (!picture.isEmpty()) {
        decoding = std::async(std::launch::async, [picture, earlyIsPicture, &early] {
            QImage image = early.take();
            // The same checks as for any picture; the pixels are the reader's own.
            if (earlyIsPicture && !image.isNull() && kalmora::platform::IsImageFileReadableUpright(picture))
                return std::pair { std::move(image), QString() };
            QString error;
            image = kalmora::maker::ReadInputImage(picture, &error);
            return std::pair { std::move(image), std::move(error) };
        });
    }
    kalmora::platform::InstallFontSubstitutions();
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Maker);
    kalmora::platform::SystemClock clock;
    kalmora::platform::QtDialogs dialogs;
    if (kalmora::platform::ApplicationFolder().isEmpty()) {
        // Nowhere to keep the files safely: nothing is written anywhere else instead.
        dialogs.message(nullptr, kalmora::platform::texts::kNoApplicationFolder, kalmora::maker::texts::kProgramName);
        return 1;
    }
    kalmora::calendar::LoadHolidayFile(kalmora::platform::ApplicationFolder());
    // A registration the file system let neither complete nor undo is put right first.
    kalmora::store::RepairRegistrations(kalmora::platform::ApplicationFolder());
    kalmora::maker::frmMain window(
        { kalmora::platform::ApplicationFolder(), clock, dialogs, kalmora::platform::ScreenTwipsPerPixel() });
    window.show();
    if (decoding.valid()) {
        const auto [image, error] = decoding.get();
        window.ShowInputImage(picture, image, error);
    }
    return app.exec();
}
