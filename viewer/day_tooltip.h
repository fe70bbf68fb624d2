#pragma once
// Tooltips over the calendar's days: resting the pointer on a day number shows its date, the name
// of the holiday it is, and "今日" for today.
//
// The day labels let every mouse event through to the viewer's window, so the window receives the
// toolkit's tooltip event (sent once the pointer has rested; nothing runs while it is elsewhere)
// and this filter finds the day under the pointer in the labels' month grid. Presses are not
// touched: dragging and the menu work as before.

#include "calendar/calendar_layout.h"
#include "calendar/shown_holidays.h"
#include "core/clock.h"
#include "core/units.h"

#include <QDate>
#include <QObject>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace kalmora::calendar
{
class CalendarLabels;
}

class QTimer;

namespace kalmora::viewer
{

// The day under `pos` (window coordinates) among the days of `grid`, drawn at `tpp`, and the area
// it owns in pixels: its number and the gap up to the next column.
struct DayAtPoint {
    QDate date;
    QRect area;
};
std::optional<DayAtPoint> DayAt(const calendar::MonthGrid &grid, const platform::TwipsPerPixel &tpp, QPoint pos);

// The tooltip text of `date` when today is `today`, with the holiday's name from `holidays`.
QString DayTooltipText(QDate date, QDate today, const calendar::ShownHolidays &holidays);

class DayTooltip : public QObject
{
public:
    // Installs itself on `window`, which holds the labels; `window` owns it.
    DayTooltip(QWidget *window, const calendar::CalendarLabels &labels, const platform::Clock &clock,
        const calendar::ShownHolidays &holidays);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    // Brings up the tooltip that the toolkit drops when the window is activated under the pointer.
    QTimer *m_afterActivation;
    const calendar::CalendarLabels &m_labels;
    const platform::Clock &m_clock;
    const calendar::ShownHolidays &m_holidays;
};

} // namespace kalmora::viewer
