#include "viewer/day_tooltip.h"

#include "calendar/calendar_labels.h"
#include "calendar/calendar_layout.h"
#include "calendar/shown_holidays.h"
#include "core/dates.h"
#include "viewer/viewer_texts.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

namespace kalmora::viewer
{

namespace
{

// The columns stand one and a half day numbers apart; the gap belongs to the day on its left.
constexpr double kColumnPitch = 1.5;

} // namespace

std::optional<DayAtPoint> DayAt(const calendar::CalendarLabels &labels, const QString &monthKey, QPoint pos)
{
    for (int k = 0; k < calendar::kDaysPerSet; ++k) {
        const QLabel *day = labels.dayLabel(k);
        if (!day || !day->isVisible() || day->text().isEmpty())
            continue;
        const QRect area(day->pos(), QSize(int(day->width() * kColumnPitch), day->height()));
        if (!area.contains(pos))
            continue;
        const std::optional<QDate> date = platform::ParseDateText(monthKey + u'/' + day->text());
        if (!date)
            return std::nullopt;
        return DayAtPoint { *date, area };
    }
    return std::nullopt;
}

QString DayTooltipText(QDate date, QDate today)
{
    return texts::DayTooltip(date, calendar::ShownHolidayName(date, true), date == today, platform::WeekdayName(date));
}

DayTooltip::DayTooltip(QWidget *window, const calendar::CalendarLabels &labels, const platform::Clock &clock,
    std::function<QString()> shownMonth)
    : QObject(window)
    , m_window(window)
    , m_labels(labels)
    , m_clock(clock)
    , m_shownMonth(std::move(shownMonth))
{
    // The viewer's window never takes the focus, and the toolkit shows tooltips only over the
    // active window unless told otherwise.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    window->installEventFilter(this);
}

bool DayTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::ToolTip)
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const std::optional<DayAtPoint> day = DayAt(m_labels, m_shownMonth(), m_window->mapFromGlobal(help->globalPos()));
    if (!day) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Shown until the pointer leaves the day's area (or a press).
    QToolTip::showText(help->globalPos(), DayTooltipText(day->date, m_clock.today()), m_window, day->area);
    return true;
}

} // namespace kalmora::viewer
