#pragma once
// Tooltips over the calendar's days: resting the pointer on a day number shows its date, the name
// of the holiday it is, and "今日" for today.
//
// The day labels let every mouse event through to the viewer's window, so the window receives the
// toolkit's tooltip event (sent once the pointer has rested; nothing runs while it is elsewhere)
// and this filter finds the day under the pointer from the labels' places. Presses are not
// touched: dragging and the menu work as before.

#include "core/clock.h"

#include <QDate>
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kalmora::calendar
{
class CalendarLabels;
}

namespace kalmora::viewer
{

// The day under `pos` (window coordinates) among the day numbers of the colour pass of `labels`,
// which show the month `monthKey` ("yyyy/mm"), and the area it owns: its number and the gap up to
// the next column.
struct DayAtPoint {
    QDate date;
    QRect area;
};
std::optional<DayAtPoint> DayAt(const calendar::CalendarLabels &labels, const QString &monthKey, QPoint pos);

// The tooltip text of `date` when today is `today`.
QString DayTooltipText(QDate date, QDate today);

class DayTooltip : public QObject
{
public:
    // Installs itself on `window`, which holds the labels; `window` owns it. `shownMonth` gives the
    // month key of the drawn month.
    DayTooltip(QWidget *window, const calendar::CalendarLabels &labels, const platform::Clock &clock,
        std::function<QString()> shownMonth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    const calendar::CalendarLabels &m_labels;
    const platform::Clock &m_clock;
    std::function<QString()> m_shownMonth;
};

} // namespace kalmora::viewer
