/*
 * Derives a scroll bar's range and steps from the canvas and viewport sizes.
 */
#include "image_scroll.h"

#include "core/numbers.h"

namespace kalmora::maker
{

ImageScrollSetup ComputeImageScroll(double canvas, double viewport, int twipsPerPixel)
{
    ImageScrollSetup setup;
    setup.maximum = platform::ToInt32(canvas - viewport);
    setup.smallStep = twipsPerPixel;
    setup.enabled = setup.maximum > 0;
    // The large step is a tenth of the range: a maximum of 1500 gives 150.
    setup.largeStep = setup.enabled ? setup.maximum / 10 : 0;
    return setup;
}

} // namespace kalmora::maker
