#pragma once
// 0x00BBGGRR colours as the toolkit's colours and back.

#include "core/colour.h"

#include <QColor>
#include <cstdint>

namespace kalmora::platform
{

// Bits above the low 24 are ignored.
QColor ToQColor(std::uint32_t bgr);
std::uint32_t ToBgr(const QColor &colour);

} // namespace kalmora::platform
