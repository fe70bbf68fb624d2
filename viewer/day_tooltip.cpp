#include "viewer/day_tooltip.h"

#include "calendar/calendar_labels.h"
#include "platform/dates.h"
#include "viewer/viewer_texts.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace kalmora::viewer
{

std::optional<DayAtPoint> DayAt(const calendar::MonthGrid &grid, const platform::TwipsPerPixel &tpp, QPoint pos)
{
    for (int k = 0; k < calendar::kDaysPerSet; ++k) {
        if (!grid.dates[k].isValid())
            continue;
        const calendar::TwipsRect &cell = grid.cells[k];
        const QRect area(QPoint(platform::PixelsX(cell.left, tpp), platform::PixelsY(cell.top, tpp)),
            QSize(
                int(platform::PixelsX(cell.width, tpp) * calendar::kColumnPitch), platform::PixelsY(cell.height, tpp)));
        if (area.contains(pos))
            return DayAtPoint { grid.dates[k], area };
    }
    return std::nullopt;
}

QString DayTooltipText(QDate date, QDate today, const calendar::ShownHolidays &holidays)
{
    return texts::DayTooltip(date, holidays.name(date, true), date == today, platform::WeekdayName(date));
}

DayTooltip::DayTooltip(QWidget *window, const calendar::CalendarLabels &labels, const platform::Clock &clock,
    const calendar::ShownHolidays &holidays)
    : QObject(window)
    , m_window(window)
    , m_labels(labels)
    , m_clock(clock)
    , m_holidays(holidays)
{ // The viewer's window never takes the focus, and the toolkit shows tooltips only over the
    // active window unless told otherwise.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    window->installEventFilter(this);
}

bool DayTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::ToolTip)
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const std::optional<DayAtPoint> day
        = DayAt(m_labels.monthGrid(), m_labels.twipsPerPixel(), m_window->mapFromGlobal(help->globalPos()));
    if (!day) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Shown until the pointer leaves the day's area (or a press).
    QToolTip::showText(help->globalPos(), DayTooltipText(day->date, m_clock.today(), m_holidays), m_window, day->area);
    return true;
}

} // namespace kalmora::viewer
