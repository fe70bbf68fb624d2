#pragma once
// The viewer's window: a borderless window cut to the project's die-cut shape, the project's picture
// unscaled at its top-left corner over black, and the month calendar drawn over it as labels.
//
// How things flow: Load() is the whole start-up (holiday list, favourites, the last project, shape,
// place, calendar, month items, the two options). After it only three things act: the popup menu
// (frmMenu reports a command, a slot here carries it out), mouse presses (the labels let presses
// through to this window: left drags through the window manager's move loop, or by moving the
// window ourselves where the manager has none; any press but the right one stores the window's
// place in the project file, the right one pops the menu up), the window coming to rest at a new
// place (whoever moved it: the place is stored), and the date changing (midnight, wake-up, clock
// set, or found when the menu opens). Screens changing at run time bring a calendar that is on none
// of them back by the placement rule at once.
//
// Where the window system does not tell a program where its windows are (Wayland), no place is
// stored: what the project holds stays for the next X11 session.
//
// The window has no taskbar or switcher entry, shows on every virtual desktop and does not take the
// focus when shown. It stays in front of ordinary windows or below them as the "常に手前に表示"
// option says.

#include "calendar/shown_holidays.h"
#include "core/units.h"
#include "session/screens.h"
#include "store/project_settings.h"
#include "ui/frm_version.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <memory>

class QTimer;

namespace kalmora::platform
{
class Clock;
class DayChangeNotifier;
class Dialogs;
} // namespace kalmora::platform
namespace kalmora::calendar
{
class CalendarLabels;
}
namespace kalmora::ui
{
class frm_Version;
}

namespace kalmora::viewer
{

class frmMenu;
using platform::DayChangeNotifier;

class Form1 : public QWidget
{
    Q_OBJECT
public:
    // `appDir` is the application folder (KALMORA.ini, cprj/, pict/); `clock` gives 'today';
    // `dialogs` shows the messages. All three must outlive the window.
    Form1(const QString &appDir, const platform::Clock &clock, platform::Dialogs &dialogs,
        const platform::TwipsPerPixel &tpp = platform::ScreenTwipsPerPixel(), QWidget *parent = nullptr);
    ~Form1() override;

    // The load handler: runs once, shows the window at its end. The project shown is `project` when
    // given (named on the command line; the caller has checked that it is there), else the project of
    // today's month when one is assigned, else the project shown last.
    void Load(const QString &project = QString());

    // Shows the project `name` as the favourites do; false, with the shown project kept, when it
    // cannot be (no such project, an unreadable picture: the dialogs say why).
    bool ShowProject(const QString &name);

    // The calendar shows the month `months` away from the one it shows (negative: earlier), or
    // today's month again; the check marks of "表示月" follow.
    void StepMonth(int months);
    void ShowThisMonth();

    // Moves the window to the current project's stored place, kept on the primary screen.
    void PlaceViewerWindow();

    // Another start of the viewer on the same folder: the calendar comes back onto a screen, out of a
    // shown desktop, and in front of other windows for a few seconds.
    void ShowFromAnotherStart();

    // Looks at the date again: when it has changed since the last look, the month items get the new
    // months and, if the current month was shown, the new current month is drawn with today boxed.
    void CheckDate();

    QString CurrentProjectName() const { return m_currentProjectName; }
    const store::ProjectSettings &project() const { return m_project; }
    const QPixmap &picture() const { return m_picture; }
    // The month key the calendar shows.
    QString shownMonth() const { return m_shownMonth; }
    frmMenu *menu() const { return m_menu.get(); }
    calendar::CalendarLabels *calendarLabels() const { return m_labels; }
    ui::frm_Version *versionDialog() const { return m_versionDialog; }

signals:
    // The program is ending ("終了" or a close request from the system).
    void ended();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The commands of the popup menu.
    void switchProject(int index);
    void showMonth(int index);
    void checkShownMonth();
    void menuAboutToShow();
    void listProjects();
    void listMonthProjects();
    void assignMonth(int month, const QString &name);
    void toggleFix(bool checked);
    void toggleAlwaysInFront(bool checked);
    void showVersion();
    void endProgram();

    bool loadPicture(const QString &name, QPixmap *picture);
    void applyShape();
    void placeWindow(QPoint twips, QSize size);
    void showCalendar(const QString &monthKey);
    void monthItemsFor(QDate today);
    void cameToRest();
    void endSystemMove();
    void keepOnScreens();
    void watchScreens();
    void storeWindowPosition();

    QString m_appDir;
    const platform::Clock &m_clock;
    platform::Dialogs &m_dialogs;
    platform::TwipsPerPixel m_tpp;
    // The rules until Load() reads the folder's holiday list; the labels and the tooltip hold it.
    calendar::ShownHolidays m_holidays;

    std::unique_ptr<frmMenu> m_menu;
    calendar::CalendarLabels *m_labels = nullptr;
    DayChangeNotifier *m_dayChange = nullptr;
    QTimer *m_restCheck = nullptr;
    QElapsedTimer m_lastMove; // since the window last moved, or a press of ours
    QTimer *m_screenCheck = nullptr;
    QPointer<ui::frm_Version> m_versionDialog;

    QString m_currentProjectName;
    store::ProjectSettings m_project;
    QPixmap m_picture;
    QRegion m_outline; // where the picture is drawn: the shape's outline, transparent around it
    QString m_shownMonth;
    QDate m_today; // the date of the last look at the clock
    QStringList m_projectNames; // the favourites as last listed
    int m_wheelRest = 0; // wheel turns short of a whole step, in eighths of a degree
    const bool m_placesKnown;
    // A drag of ours: the window manager's move loop, or moved here by the pointer's way.
    enum class Drag { None, System, Own };
    Drag m_drag = Drag::None;
    bool m_pressToStore = false; // a press asked for the place to be stored when the window is at rest
    QPoint m_dragPointer; // where an own drag's press was, and the window then (global pixels)
    QPoint m_dragWindow;
    // The place the window is at without anyone having moved it since: the last one set here, or
    // stored. A rest elsewhere is a move of the user's (or the window manager's) and is stored.
    QPoint m_knownPlace;
    bool m_placedHere = false; // the next rest follows a placement of the program's own
    // The place of the window's own corner the program's last placement asked for, the place last
    // requested to get there, and how often it has been asked again.
    QPoint m_askedPlace;
    QPoint m_askedNow;
    int m_placeCorrections = 0;
    bool m_ending = false;
};

} // namespace kalmora::viewer
