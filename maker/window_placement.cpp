/*
 * Works out where the maker's main window and settings dialog open from stored placement texts,
 * read by their leading number. A main window that is large enough and lies on the screens keeps
 * its stored place. A damaged or oversized size sends it back beside the dialog. Every other
 * placement, and the dialog always, passes through platform::KeepOnScreens with ClampOntoScreen as
 * its rule for a single screen.
 */
#include "window_placement.h"

#include "core/numbers.h"
#include "core/screen_placement.h"

#include <algorithm>
#include <cstdint>

namespace kalmora::maker
{

namespace
{

int BoundOne(int wanted, int minimum, int screen)
{
    // The lower bound never exceeds the screen and the upper never falls below it, so clamp gets
    // lo <= hi. Wanted 5000, minimum 3600, screen 3000: lower 3000, result 3000.
    const int lower = std::min(minimum, screen);
    return std::clamp(wanted, lower, std::max(lower, screen));
}

QPoint StoredPoint(const QString &left, const QString &top)
{
    return QPoint(platform::ToInt32(platform::LeadingNumber(left)), platform::ToInt32(platform::LeadingNumber(top)));
}

} // namespace

int ClampToScreen(int position, int size, int screen)
{
    // In 64 bits, screen - size cannot overflow. A negative size can push screen - size above
    // INT32_MAX, hence the last cap. Position 5000, size 4000, screen 6000 gives 2000.
    std::int64_t placed = position;
    placed = std::min(placed, std::int64_t(screen) - size);
    placed = std::max<std::int64_t>(placed, 0);
    return int(std::min<std::int64_t>(placed, INT32_MAX));
}

QSize BoundWindowSize(QSize wanted, QSize minimum, QSize screen)
{
    return QSize(BoundOne(wanted.width(), minimum.width(), screen.width()),
        BoundOne(wanted.height(), minimum.height(), screen.height()));
}

QPoint ClampOntoScreen(QPoint position, QSize window, QSize screen)
{
    return QPoint(ClampToScreen(position.x(), window.width(), screen.width()),
        ClampToScreen(position.y(), window.height(), screen.height()));
}

QRect MainWindowPlacement(const StoredMainPlacement &stored, int dialogOuterWidth, QSize designedOuter,
    const QRect &primary, const std::vector<QRect> &screens)
{
    QPoint topLeft = primary.topLeft() + QPoint(dialogOuterWidth, 0);
    if (!stored.left.isEmpty() && !stored.top.isEmpty())
        topLeft = StoredPoint(stored.left, stored.top);
    QSize size = designedOuter;
    if (!stored.width.isEmpty() && !stored.height.isEmpty()) {
        const QPoint read = StoredPoint(stored.width, stored.height);
        size = QSize(read.x(), read.y());
    }
    const bool tooSmall = size.width() < kMainMinimumOuter.width() || size.height() < kMainMinimumOuter.height();
    if (!tooSmall && platform::LiesOnScreens(topLeft, size, screens))
        return QRect(topLeft, size);
    // A sound size that only misses the screens skips this block and is just clamped below.
    if (tooSmall || size.width() > primary.width() || size.height() > primary.height()) {
        // A damaged size, or one from a larger monitor: the window opens where it opens the first
        // time, beside the dialog, as large as the room there allows.
        topLeft = primary.topLeft() + QPoint(dialogOuterWidth, 0);
        QSize room(primary.width() - dialogOuterWidth, primary.height());
        // Primary 4000 wide with a 2000-wide dialog leaves 2000, under 3600, so the room becomes
        // the whole primary screen.
        if (room.width() < kMainMinimumOuter.width())
            room = primary.size();
        // A damaged dimension (negative, zero, a sliver) says nothing of the size wanted: it takes
        // the whole room; a sound one is kept within it.
        if (size.width() < kMainMinimumOuter.width())
            size.setWidth(room.width());
        if (size.height() < kMainMinimumOuter.height())
            size.setHeight(room.height());
        // Stored 0 x 9000 in a room of 8000 x 6000: width 0 takes 8000, height 9000 is bounded to
        // 6000.
        size = BoundWindowSize(size, kMainMinimumOuter, room);
    }
    return QRect(platform::KeepOnScreens(topLeft, size, primary, screens, ClampOntoScreen), size);
}

QPoint SettingsDialogPosition(const QString &storedLeft, const QString &storedTop, QSize dialogOuter,
    const QRect &primary, const std::vector<QRect> &screens)
{
    QPoint topLeft = primary.topLeft();
    if (!storedLeft.isEmpty() && !storedTop.isEmpty())
        topLeft = StoredPoint(storedLeft, storedTop);
    // Only the position is adjusted; the dialog keeps dialogOuter as its size.
    return platform::KeepOnScreens(topLeft, dialogOuter, primary, screens, ClampOntoScreen);
}

} // namespace kalmora::maker
