#include "calendar/shown_holidays.h"
#include "early_jpeg.h"
#include "files/data_folder.h"
#include "files/platform_texts.h"
#include "frm_main.h"
#include "image_loading.h"
#include "maker_texts.h"
#include "pictures/image_files.h"
#include "session/desktop_identity.h"
#include "session/fonts.h"
#include "session/qt_dialogs.h"
#include "session/screens.h"
#include "session/session_platform.h"
#include "session/toolkit_translations.h"
#include "startup_arguments.h"
#include "store/project_writer.h"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char *argv[])
{
    kalmora::platform::PreferX11OnWayland();
    // A picture named on the command line is opened as the open command opens the one chosen
    // (further arguments are ignored). Reading and decoding a photo takes longer than starting the
    // toolkit and building the windows together, so it starts before either (see early_jpeg.h).
    // Only a first argument that is not an option can be the picture: the toolkit takes its own
    // options (-style, -platform, ...) out of the arguments when it starts.
    auto early = std::make_unique<kalmora::maker::EarlyPicture>(argc >= 2 && argv[1][0] != '-' ? argv[1] : "");
    QApplication app(argc, argv);
    kalmora::platform::InstallToolkitTranslations(app);
    kalmora::platform::ConfigureImageReading();
    const QStringList arguments = QCoreApplication::arguments();
    const QString picture = kalmora::maker::StartupImagePath(arguments, QDir::currentPath());
    const bool earlyIsPicture = !early->path().empty()
        && kalmora::maker::StartupImagePath(
               { arguments.value(0), QString::fromLocal8Bit(early->path().c_str()) }, QDir::currentPath())
            == picture;
    kalmora::platform::InstallFontSubstitutions();
    kalmora::platform::SetUpDesktopIdentity(kalmora::platform::Program::Maker);
    kalmora::platform::SystemClock clock;
    kalmora::platform::QtDialogs dialogs;
    if (kalmora::platform::ApplicationFolder().isEmpty()) {
        // Nowhere to keep the files safely: nothing is written anywhere else instead.
        dialogs.message(nullptr, kalmora::platform::texts::kNoApplicationFolder, kalmora::maker::texts::kProgramName);
        return 1;
    }
    const auto holidays = kalmora::calendar::ShownHolidays::FromAppFolder(kalmora::platform::ApplicationFolder());
    // A registration the file system let neither complete nor undo is put right first.
    kalmora::store::RepairRegistrations(kalmora::platform::ApplicationFolder());
    kalmora::maker::frmMain window(
        { kalmora::platform::ApplicationFolder(), clock, holidays, dialogs, kalmora::platform::ScreenTwipsPerPixel() });
    window.show();
    // The rest of the reading goes on behind the windows, which answer meanwhile; the picture
    // shows once decoded.
    if (!picture.isEmpty() && earlyIsPicture)
        window.LoadStartupImage(picture, std::move(early));
    else if (!picture.isEmpty())
        window.LoadImageFile(picture);
    early.reset();
    return app.exec();
}
