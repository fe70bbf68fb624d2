#include "viewer/day_tooltip.h"

#include "calendar/calendar_labels.h"
#include "calendar/calendar_layout.h"
#include "calendar/shown_holidays.h"
#include "core/dates.h"
#include "viewer/viewer_texts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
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

    // Window managers that focus the window under the pointer (jwm, fvwm3) activate the calendar
    // just after the pointer's move onto a day, and the toolkit drops the tooltip it was about to
    // show when a window is activated: a pointer resting there would never get one. After an
    // activation the tooltip is asked for again, once the usual delay has passed.
    m_afterActivation = new QTimer(this);
    m_afterActivation->setSingleShot(true);
    m_afterActivation->setInterval(window->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, window));
    connect(m_afterActivation, &QTimer::timeout, this, [this] {
        if (!m_window->isVisible() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        const QPoint global = QCursor::pos();
        const QPoint local = m_window->mapFromGlobal(global);
        if (!m_window->rect().contains(local))
            return;
        QHelpEvent help(QEvent::ToolTip, local, global);
        QCoreApplication::sendEvent(m_window, &help);
    });
}

bool DayTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_afterActivation->start();
        return false;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        m_afterActivation->stop();
        return false;
    case QEvent::ToolTip:
        break;
    default:
        return false;
    }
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
