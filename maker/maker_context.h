#pragma once
// What the maker's windows get from outside: the application folder, the clock, the holidays to
// show, the dialogs and the screen's twips per pixel. main() passes the real ones, tests their own.

#include "calendar/shown_holidays.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/units.h"

#include <QString>

namespace kalmora::maker
{

struct MakerContext {
    QString appDir;
    const platform::Clock &clock;
    const calendar::ShownHolidays &holidays;
    platform::Dialogs &dialogs;
    platform::TwipsPerPixel tpp;
};

} // namespace kalmora::maker
