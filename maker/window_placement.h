#pragma once
// Where the maker's two windows open, from the placement stored in KALMORA.ini. All values twips.
//
// Stored values may come from another, larger monitor or be damaged (negative, tiny, beyond any
// screen, the ends of the 32-bit range). A window always opens usable: at least kMainMinimumOuter,
// at most the screen it is put on, and with its top-left corner (the title bar) on that screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace kalmora::maker
{

// The smallest main window that still shows its menu bar, a strip of the image and both scroll
// bars (240 x 180 pixels at 15 twips per pixel), outer size in twips.
inline constexpr QSize kMainMinimumOuter(3600, 2700);

// Pulls one coordinate onto the screen: past `screen - size` becomes `screen - size`, then below 0
// becomes 0. A window larger than the screen thus starts at the screen's edge, its title bar
// reachable. Computed in 64 bits: any 32-bit inputs are safe.
int ClampToScreen(int position, int size, int screen);

// `wanted` bounded per dimension to at least `minimum` and at most `screen`; where the screen is
// smaller than the minimum, the screen wins. Negative and zero sizes become the minimum.
QSize BoundWindowSize(QSize wanted, QSize minimum, QSize screen);

// The stored texts of the main window ("MLeft", "MTop", "MWidth", "MHeight").
struct StoredMainPlacement {
    QString left;
    QString top;
    QString width;
    QString height;
};

// ClampToScreen for both coordinates: the single-screen rule (positions relative to the screen).
QPoint ClampOntoScreen(QPoint position, QSize window, QSize screen);

// The main window's outer rectangle. Without a stored position it opens at the right of the
// settings dialog (left = `dialogOuterWidth`, top 0, on the primary screen); without a stored size
// it keeps `designedOuter`. Stored numbers are read with the leading-number rule, non-numbers as 0.
// A window that lies on `screens` as stored stays there (a large window on a large second screen
// included); one that does not is clamped onto `primary`. A stored size below kMainMinimumOuter
// (damaged) or larger than `primary` (from a larger monitor) is not used as it stands: the window
// then opens beside the dialog as on a first start, bounded to the room there (to `primary` when
// that room is too small) and to at least kMainMinimumOuter; a damaged dimension fills the room.
QRect MainWindowPlacement(const StoredMainPlacement &stored, int dialogOuterWidth, QSize designedOuter,
    const QRect &primary, const std::vector<QRect> &screens);

// The settings dialog's top-left corner: 0, 0 of the primary screen unless both "SLeft" and "STop"
// are stored; kept on the screens as the main window is. The dialog has a fixed size, so a screen
// smaller than it gets the dialog at its top-left corner.
QPoint SettingsDialogPosition(const QString &storedLeft, const QString &storedTop, QSize dialogOuter,
    const QRect &primary, const std::vector<QRect> &screens);

} // namespace kalmora::maker
