#pragma once
// The toolkit's own Japanese texts: the buttons of message and input boxes ("キャンセル"), the open
// dialog and the colour dialog speak the language of the rest of the interface. The texts come from
// the toolkit's translation catalogue of the system (Debian: qt6-translations-l10n).

#include <QString>

class QCoreApplication;

namespace kalmora::platform
{

// Installs the toolkit's Japanese catalogue into `app` and makes Japanese the toolkit's default
// locale, whatever the system's locale: the interface is Japanese throughout. Loading maps one file
// and reads nothing else, so it is cheap enough for a program's start-up. Returns false (and the
// toolkit's English stays) when the catalogue is not installed. The few texts the catalogue lacks
// (the open dialog's "Folder", the colour dialog's "HTML:") come from a table of our own.
bool InstallToolkitTranslations(QCoreApplication &app);

// A file size as the open dialog shows it: "512 バイト", "10.3 KB", "25 MB" (the toolkit's own sizes
// say "KiB" whatever the language).
QString JapaneseDataSize(qint64 bytes);

} // namespace kalmora::platform
