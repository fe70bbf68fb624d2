#pragma once
// One viewer per application folder: the channel lives with the other services of the desktop
// session (session/single_instance.h); the viewer knows it by its own name.

#include "session/single_instance.h"

namespace kalmora::viewer
{

using platform::SingleInstance;

} // namespace kalmora::viewer
