#pragma once
// The screens of the desktop as the placement rules see them.

#include "core/units.h"

#include <QRect>
#include <QSize>
#include <vector>

namespace kalmora::platform
{

// From the primary screen's logical DPI; 15 by 15 when there is no screen (no GUI application).
TwipsPerPixel ScreenTwipsPerPixel();

// The primary screen's size in twips (width, height); 1024 x 768 pixels' worth with no screen.
QSize ScreenSizeTwips(const TwipsPerPixel &tpp);

// Every screen of the desktop (the primary screen and those beside it, not those of another X
// screen) in twips (virtual-desktop coordinates in logical pixels times `tpp`, the same factor the
// programs use for window positions), the primary screen first. One screen of
// 1024 x 768 pixels at 0, 0 when there is no GUI application or no screen.
std::vector<QRect> ScreenRectsTwips(const TwipsPerPixel &tpp);

// The primary screen's geometry in twips (the first of ScreenRectsTwips).
QRect PrimaryScreenTwips(const TwipsPerPixel &tpp);

// The parts of the screens that windows may use, in twips, the primary screen first: each screen
// less the panels and task bars the desktop keeps there (the whole screen where there are none).
// As ScreenRectsTwips without a GUI application.
std::vector<QRect> WorkAreasTwips(const TwipsPerPixel &tpp);

} // namespace kalmora::platform
