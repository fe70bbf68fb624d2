/*
 * Converts twips to pixels by dividing by the factor, using 15 when the factor is not positive:
 * 22.5 twips gives 1.5, which rounds to 2.
 */
#include "core/units.h"

#include "core/numbers.h"

namespace kalmora::platform
{

int PixelsX(double twips, const TwipsPerPixel &tpp)
{
    return ToInt32(twips / (tpp.x > 0 ? tpp.x : 15));
}
int PixelsY(double twips, const TwipsPerPixel &tpp)
{
    return ToInt32(twips / (tpp.y > 0 ? tpp.y : 15));
}

} // namespace kalmora::platform
