/*
 * Defines the shapes logging category, showing info and above by default.
 */
#include "shapes/shapes_log.h"

namespace kalmora::shapes
{

Q_LOGGING_CATEGORY(lcShapes, "kalmora.shapes", QtInfoMsg)

} // namespace kalmora::shapes
