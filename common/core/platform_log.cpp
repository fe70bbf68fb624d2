/*
 * Defines the library's logging category; info messages and above are on by default.
 */
#include "core/platform_log.h"

namespace kalmora::platform
{

Q_LOGGING_CATEGORY(lcPlatform, "kalmora.platform", QtInfoMsg)

} // namespace kalmora::platform
