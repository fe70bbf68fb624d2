#pragma once
// The toolkit's own Japanese texts: the buttons of message and input boxes ("キャンセル"), the open
// dialog and the colour dialog speak the language of the rest of the interface. The texts come from
// the toolkit's translation catalogue of the system (Debian: qt6-translations-l10n).

class QCoreApplication;

namespace kalmora::platform
{

// Installs the toolkit's Japanese catalogue into `app` and makes Japanese the toolkit's default
// locale, whatever the system's locale: the interface is Japanese throughout. Loading maps one file
// and reads nothing else, so it is cheap enough for a program's start-up. Returns false (and the
// toolkit's English stays) when the catalogue is not installed.
bool InstallToolkitTranslations(QCoreApplication &app);

} // namespace kalmora::platform
