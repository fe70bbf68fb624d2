/*
 * Builds the maker's version dialog from the shared form, with the maker's product text and window
 * icon.
 */
#include "version_dialog.h"

#include "maker_texts.h"
#include "session/desktop_identity.h"
#include "ui/frm_version.h"

namespace kalmora::maker
{

QWidget *CreateVersionDialog(QWidget *parent, const platform::TwipsPerPixel &tpp)
{
    auto *dialog
        = new ui::frm_Version(texts::kVersionProductText, platform::WindowIcon(platform::Program::Maker), parent, tpp);
    dialog->setObjectName(QStringLiteral("frm_Version"));
    // Modeless, so the other windows keep taking input while it is open.
    dialog->setModal(false);
    return dialog;
}

} // namespace kalmora::maker
