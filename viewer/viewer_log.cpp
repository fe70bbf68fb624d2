/*
 * Defines lcViewer; QtInfoMsg leaves info messages, warnings and errors on by default.
 */
#include "viewer/viewer_log.h"

namespace kalmora::viewer
{

Q_LOGGING_CATEGORY(lcViewer, "kalmora.viewer", QtInfoMsg)

} // namespace kalmora::viewer
