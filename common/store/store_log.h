#pragma once
// The logging category of this library, "kalmora.store": warnings are on by default, debug messages
// off (QT_LOGGING_RULES="kalmora.store.debug=true" turns them on).

#include <QLoggingCategory>

namespace kalmora::store
{

Q_DECLARE_LOGGING_CATEGORY(lcStore)

// Passes `written` on; a value that could not be written is logged with its file and key (the
// programs carry on without telling the user).
bool WarnIfUnwritten(bool written, const QString &path, const QString &key);

} // namespace kalmora::store
