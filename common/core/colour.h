#pragma once
// Colours cross the file boundary as 0x00BBGGRR numbers (red in the low byte). The toolkit's colour
// type is reached through session/qt_colour.h.

#include <cstdint>

namespace kalmora::platform
{

constexpr std::uint32_t Bgr(int red, int green, int blue)
{
    return std::uint32_t(red & 0xff) | (std::uint32_t(green & 0xff) << 8) | (std::uint32_t(blue & 0xff) << 16);
}

} // namespace kalmora::platform
