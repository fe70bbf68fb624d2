#pragma once
// The logging category of this library, "kalmora.platform": warnings are on by default, debug messages
// off (QT_LOGGING_RULES="kalmora.platform.debug=true" turns them on).

#include <QLoggingCategory>

namespace kalmora::platform
{

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace kalmora::platform
