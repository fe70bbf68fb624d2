#pragma once
// When the local date may have changed: the notifier lives with the other services of the desktop
// session (session/day_change_notifier.h); the viewer knows it by its own name.

#include "session/day_change_notifier.h"

namespace kalmora::viewer
{

using platform::DayChangeNotifier;
using platform::NextMidnight;

} // namespace kalmora::viewer
