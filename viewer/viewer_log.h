#pragma once
// The logging category of this library, "kalmora.viewer": warnings are on by default, debug messages
// off (QT_LOGGING_RULES="kalmora.viewer.debug=true" turns them on).

#include <QLoggingCategory>

namespace kalmora::viewer
{

Q_DECLARE_LOGGING_CATEGORY(lcViewer)

} // namespace kalmora::viewer
