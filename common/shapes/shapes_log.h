#pragma once
// The logging category of this library, "kalmora.shapes": warnings are on by default, debug messages
// off (QT_LOGGING_RULES="kalmora.shapes.debug=true" turns them on).

#include <QLoggingCategory>

namespace kalmora::shapes
{

Q_DECLARE_LOGGING_CATEGORY(lcShapes)

} // namespace kalmora::shapes
