#include "viewer/form1.h"

#include "calendar/calendar_labels.h"
#include "calendar/month_key.h"
#include "calendar/shown_holidays.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/dialogs.h"
#include "core/process.h"
#include "core/screen_placement.h"
#include "pictures/image_files.h"
#include "session/desktop_identity.h"
#include "session/focus_tracking.h"
#include "session/screens.h"
#include "session/session_platform.h"
#include "shapes/shape_region.h"
#include "shapes/window_shaping.h"
#include "store/app_files.h"
#include "store/ini_keys.h"
#include "ui/frm_version.h"
#include "viewer/day_change_notifier.h"
#include "viewer/day_tooltip.h"
#include "viewer/frm_menu.h"
#include "viewer/month_projects.h"
#include "viewer/viewer_log.h"
#include "viewer/viewer_placement.h"
#include "viewer/viewer_texts.h"
#include "x11/move_loop.h"
#include "x11/window_stacking.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

namespace kalmora::viewer
{
namespace
{

constexpr int kCalendarFontSize = 7;
// How long the window must have stayed put for its place to count as where it came to rest.
constexpr int kRestMs = 400;
// How long a move loop that seems to go on (the button still down) is waited for after the
// window's last move before the place is taken anyway: some window managers (through XWayland)
// never let the release be seen.
constexpr int kRestBoundMs = 2000;
// How often a placement the window manager put elsewhere than asked is asked for again.
constexpr int kPlaceCorrections = 4;
// How long the screens must have stayed unchanged before a calendar off them is brought back.
constexpr int kScreensSettleMs = 300;
// How long a second start brings the calendar in front of other windows.
constexpr int kShownInFrontMs = 3000;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelStep = 120;

// A shape index the table does not know would end the program on every start; such a project is
// shown as a heart, like a project without a file.
int ShapeIndex(int pka)
{
    return pka >= 0 && pka < shapes::kShapeCount ? pka : 0;
}

} // namespace

Form1::Form1(const QString &appDir, const platform::Clock &clock, platform::Dialogs &dialogs,
    const platform::TwipsPerPixel &tpp, QWidget *parent)
    // An ordinary window: every window manager and compositor lets the user move one (a tool
    // window is not movable on some). The taskbar and the window switcher leave it out by the
    // states it is shown with (platform::ShowAsDesktopWidget); without a frame the window manager
    // draws no decoration. Start at the bottom, where Load() puts it by default.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
    , m_appDir(appDir)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_tpp(tpp)
    , m_menu(std::make_unique<frmMenu>())
    , m_placesKnown(platform::WindowPlacesKnown())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::ProgramName());
    setWindowIcon(platform::WindowIcon(platform::Program::Viewer));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A window with an alpha channel, transparent outside the outline: a compositor that ignores
    // the window's shape mask (the X window manager of some Wayland compositors) still shows the
    // desktop there, not black corners or the previous project's picture. The mask stays: it
    // cuts the window where the shape is honoured and keeps presses outside the outline away.
    // Only where pixels outside the mask can show at all: on an X server without a compositing
    // manager the server cuts the window itself, and an alpha channel would only change how some
    // managers treat the window (fluxbox inside a nested X server put it at the top-left corner
    // instead of its place).
    if (platform::PixelsOutsideMaskMayShow())
        setAttribute(Qt::WA_TranslucentBackground);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Nothing is kept in the toolkit's pixmap cache. The style caches the pictures of the menu's
    // check boxes and highlighted items under names made from each painting's own palette copy,
    // new at nearly every opening, and emptying the cache frees the pictures but keeps the names:
    // the viewer grew by about 2 KiB a round of a favourites switch and a month change through the
    // menu (1.4 KiB pictures, kept up to the cache's 10 MiB limit, 0.6 KiB names, without limit),
    // and the cache's tidying timer woke the idle program. Drawn anew at each opening, the menu's
    // pictures cost less than a millisecond.
    QPixmapCache::setCacheLimit(0);

    m_labels = new calendar::CalendarLabels(this, calendar::CalendarHost::Viewer, m_clock, m_holidays, m_tpp, this);
    new DayTooltip(this, *m_labels, m_clock, m_holidays);

    connect(m_menu.get(), &frmMenu::projectChosen, this, &Form1::switchProject);
    connect(m_menu.get(), &frmMenu::monthChosen, this, &Form1::showMonth);
    connect(m_menu.get(), &frmMenu::thisMonthRequested, this, &Form1::ShowThisMonth);
    connect(m_menu.get(), &frmMenu::monthProjectChosen, this,
        [this](int month) { assignMonth(month, m_currentProjectName); });
    connect(m_menu.get(), &frmMenu::monthProjectCleared, this, [this](int month) { assignMonth(month, QString()); });
    connect(m_menu.get(), &frmMenu::fixToggled, this, &Form1::toggleFix);
    connect(m_menu.get(), &frmMenu::alwaysInFrontToggled, this, &Form1::toggleAlwaysInFront);
    connect(m_menu.get(), &frmMenu::versionRequested, this, &Form1::showVersion);
    connect(m_menu.get(), &frmMenu::exitRequested, this, &Form1::endProgram);
    // A desktop calendar runs for weeks: whenever the menu opens, make sure it shows the right days,
    // the projects registered or removed meanwhile and the months' projects as the file has them.
    connect(m_menu->mpop(), &QMenu::aboutToShow, this, &Form1::menuAboutToShow);

    m_restCheck = new QTimer(this);
    m_restCheck->setObjectName(QStringLiteral("restCheck"));
    m_restCheck->setSingleShot(true);
    m_restCheck->setInterval(kRestMs);
    connect(m_restCheck, &QTimer::timeout, this, &Form1::cameToRest);
    watchScreens();
}

Form1::~Form1() = default;

void Form1::Load(const QString &project)
{
    m_holidays = calendar::ShownHolidays::FromAppFolder(m_appDir);
    listProjects();
    listMonthProjects();

    const QDate today = m_clock.today();
    m_currentProjectName = !project.isEmpty()
        ? project
        : ProjectForMonth(m_appDir, today.month(), store::ReadIni(m_appDir, store::ini::LastName));

    // An unreadable picture does not end the program: the window goes on black, so that the
    // favourites still reach the other projects.
    QPixmap picture;
    loadPicture(m_currentProjectName, &picture);
    m_picture = picture;
    m_project = store::ReadProjectSettings(m_appDir, m_currentProjectName);

    store::WriteIni(m_appDir, store::ini::LastName, m_currentProjectName);
    m_menu->CheckProject(m_currentProjectName);

    applyShape();
    PlaceViewerWindow();

    m_labels->CreateCalendarLabels();
    m_today = today;
    showCalendar(calendar::MonthKeyOf(m_today));
    monthItemsFor(m_today);
    m_menu->CheckMonth(1);

    m_menu->mFIX()->setChecked(store::ReadIniOption(m_appDir, store::ini::Fix));
    if (store::ReadIniOption(m_appDir, store::ini::AlwaysTop)) {
        m_menu->mTemae()->setChecked(true);
        platform::SetWindowTopmost(this);
    } else {
        m_menu->mTemae()->setChecked(false);
        platform::SendWindowToBottom(this);
    }

    // Where the window system put the window on showing it is the place nobody has moved it from.
    if (m_placesKnown)
        m_restCheck->start();

    if (!m_dayChange) {
        m_dayChange = new DayChangeNotifier(this);
        connect(m_dayChange, &DayChangeNotifier::mayHaveChanged, this, &Form1::CheckDate);
    }

    // Showing the window put the sizes of the window icon into the toolkit's pixmap cache, which
    // would wake the idle program half a minute later only to tidy them away. Nothing drawn later
    // needs them.
    QPixmapCache::clear();
}

bool Form1::loadPicture(const QString &name, QPixmap *picture)
{
    const QString path = store::PictureFilePath(m_appDir, name);
    QString reason;
    // A name that is not a project name (a hand-edited LastName with "/") is a missing project.
    const QImage image = store::IsProjectName(name) ? platform::ReadImageFile(path, &reason) : QImage();
    if (image.isNull()) {
        m_dialogs.message(isVisible() ? this : nullptr,
            texts::PictureUnreadable(QDir::toNativeSeparators(path), reason), texts::ProgramName());
        return false;
    }
    *picture = QPixmap::fromImage(image);
    return true;
}

void Form1::applyShape()
{
    const int shape = ShapeIndex(m_project.PKA);
    if (shape != m_project.PKA)
        qCWarning(lcViewer, "project %s has no shape %d; shown as a heart", qPrintable(m_currentProjectName),
            int(m_project.PKA));
    // The mask first, while the window still has its old size; the new size goes with the new place
    // in one request (PlaceViewerWindow): a window manager may apply only the first of several.
    // A window that cannot take its shape must not go on half-made: after the message the program
    // ends at once, without the closing handler, which would store the window's place.
    if (!shapes::ApplyShapeRegion(shape, this, m_dialogs))
        platform::EndProgramNow(1);
    m_outline = mask();
}

void Form1::PlaceViewerWindow()
{
    const int shape = ShapeIndex(m_project.PKA);
    placeWindow(QPoint(m_project.VXX, m_project.VYY), shapes::ShapeWindowSize(shape, m_tpp));
}

void Form1::placeWindow(QPoint twips, QSize size)
{
    // A window that lies on one of several screens stays there; otherwise the single-screen rule
    // brings it onto the primary screen.
    const QSize windowTwips(platform::TwipsX(size.width(), m_tpp), platform::TwipsY(size.height(), m_tpp));
    const QPoint place = platform::KeepOnScreens(twips, windowTwips, platform::PrimaryScreenTwips(m_tpp),
        platform::ScreenRectsTwips(m_tpp), [](QPoint stored, QSize window, QSize screen) {
            return ViewerWindowPlace(stored.x(), stored.y(), window, screen);
        });
    const QPoint pixels(platform::PixelsX(place.x(), m_tpp), platform::PixelsY(place.y(), m_tpp));
    // The place of the window's own top-left corner, the point that is stored: a window manager that
    // draws a frame although asked for none would otherwise get the frame's place, and the calendar
    // would creep by the frame at every start. Size and place go in one request.
    // The window's size is fixed to the shape's (a tiling compositor floats a window of one size
    // instead of stretching it over a tile); the limits are opened first and set again after the
    // request, so that neither of them asks for a size of its own.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(QRect(pixels, size));
    setFixedSize(size);
    // The window system settles the move later; the place it then reports is this program's, not a
    // user's move.
    m_knownPlace = pixels;
    m_askedPlace = pixels;
    m_askedNow = pixels;
    m_placeCorrections = 0;
    m_placedHere = true;
    if (isVisible() && m_placesKnown)
        m_restCheck->start();
}

void Form1::keepOnScreens()
{
    if (!isVisible())
        return;
    // The window's place now, not the stored one: a calendar still on a screen stays where it is,
    // and what the project file holds is left alone (the next drag stores the new place).
    const QPoint pixels = platform::WindowPosition(this);
    placeWindow(QPoint(platform::TwipsX(pixels.x(), m_tpp), platform::TwipsY(pixels.y(), m_tpp)), size());
}

void Form1::watchScreens()
{
    // Several signals come for one change (a screen removed, the primary one changed, geometries),
    // and between them the toolkit may report a layout that is only half changed: the check runs
    // once the signals have stopped for a moment.
    m_screenCheck = new QTimer(this);
    m_screenCheck->setSingleShot(true);
    m_screenCheck->setInterval(kScreensSettleMs);
    connect(m_screenCheck, &QTimer::timeout, this, &Form1::keepOnScreens);
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, m_screenCheck, qOverload<>(&QTimer::start));
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        m_screenCheck->start();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, m_screenCheck, qOverload<>(&QTimer::start));
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, m_screenCheck, qOverload<>(&QTimer::start));
}

void Form1::ShowFromAnotherStart()
{
    // Whatever hid the calendar (a screen gone, shown desktop, other windows over it), it comes
    // onto a screen and in front of everything for a moment.
    platform::LeaveShownDesktop();
    keepOnScreens();
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (m_menu->mTemae()->isChecked()) {
        raise();
        return;
    }
    platform::SetWindowTopmost(this);
    QTimer::singleShot(kShownInFrontMs, this, [this] {
        if (!m_menu->mTemae()->isChecked())
            platform::SendWindowToBottom(this);
    });
}

void Form1::showCalendar(const QString &monthKey)
{
    m_labels->setColours({ std::uint32_t(m_project.CHE), std::uint32_t(m_project.CDO), std::uint32_t(m_project.CNI),
        std::uint32_t(m_project.CBG) });
    m_labels->ShowCalendar(monthKey, 0, m_project.CXX, m_project.CYY, kCalendarFontSize);
    m_shownMonth = monthKey;
}

void Form1::monthItemsFor(QDate today)
{
    m_menu->SetMonthCaptions({ calendar::MonthKeyOf(platform::AddMonths(today, -1)), calendar::MonthKeyOf(today),
        calendar::MonthKeyOf(platform::AddMonths(today, 1)) });
}

void Form1::CheckDate()
{
    const QDate today = m_clock.today();
    if (!m_today.isValid() || today == m_today)
        return;
    const QString oldCurrent = calendar::MonthKeyOf(m_today);
    const QString newCurrent = calendar::MonthKeyOf(today);
    m_today = today;
    monthItemsFor(today);
    // The current month is drawn anew to box the new day; another month stays as it is.
    if (m_shownMonth == oldCurrent || m_shownMonth == newCurrent)
        showCalendar(newCurrent);
    checkShownMonth();
    // A new month brings its own project, when it has one; the date is already the new one, so the
    // switch does not come back here.
    if (oldCurrent != newCurrent) {
        const QString monthProject = ProjectForMonth(m_appDir, today.month(), m_currentProjectName);
        if (monthProject != m_currentProjectName)
            ShowProject(monthProject);
    }
}

void Form1::checkShownMonth()
{
    int checked = -1;
    for (int i = 0; i < 3; ++i) {
        if (m_menu->mMM(i)->text() == m_shownMonth)
            checked = i;
    }
    m_menu->CheckMonth(checked);
}

void Form1::StepMonth(int months)
{
    const calendar::YearMonthText parts = calendar::SplitMonthKey(m_shownMonth);
    const QDate first(parts.year.toInt(), parts.month.toInt(), 1);
    if (!first.isValid() || months == 0)
        return;
    const QString key = calendar::MonthKeyOf(platform::AddMonths(first, months));
    // The calendar draws the months of the years it can write as four digits; further the wheel
    // stops.
    if (calendar::DaysInMonth(key) == 0)
        return;
    showCalendar(key);
    checkShownMonth();
}

void Form1::ShowThisMonth()
{
    // A day that ended unnoticed is caught first: this month is the month of today.
    CheckDate();
    showCalendar(calendar::MonthKeyOf(m_today));
    checkShownMonth();
}

void Form1::menuAboutToShow()
{
    CheckDate();
    listProjects();
    listMonthProjects();
}

void Form1::listProjects()
{
    // Listed again only when the folder's projects changed: the menu keeps its items otherwise.
    QStringList names = store::ListProjectNames(m_appDir);
    if (!m_projectNames.isEmpty() && names == m_projectNames)
        return;
    m_projectNames = std::move(names);
    m_menu->ListProjects(m_projectNames);
    m_menu->CheckProject(m_currentProjectName);
}

void Form1::listMonthProjects()
{
    QStringList projects;
    for (int month = 1; month <= 12; ++month)
        projects << MonthProject(m_appDir, month);
    m_menu->SetMonthProjects(projects);
}

void Form1::assignMonth(int month, const QString &name)
{
    if (!SetMonthProject(m_appDir, month, name))
        qCWarning(lcViewer, "the project of month %d could not be stored", month);
    listMonthProjects();
}

void Form1::switchProject(int index)
{
    ShowProject(m_menu->ProjectName(index));
}

bool Form1::ShowProject(const QString &name)
{
    QPixmap picture;
    if (name.isEmpty() || !loadPicture(name, &picture)) {
        // Nothing changes: the project shown stays, with its check mark.
        m_menu->CheckProject(m_currentProjectName);
        return false;
    }
    // A project registered since the menu was last listed is listed now, to carry its check mark
    // (never for a chosen favourite: its item is still being triggered and must not go).
    if (!m_projectNames.contains(name))
        listProjects();
    m_menu->CheckProject(name);
    const store::ProjectSettings project = store::ReadProjectSettings(m_appDir, name);
    if (platform::PixelsOutsideMaskMayShow()) {
        // Where the pixels outside the mask show (a compositor that ignores it), what the window
        // drew there stays until drawn over, and nothing can be drawn outside a mask once it is
        // set: the new picture and outline are drawn first, with the old mask still in force,
        // transparent outside the new outline.
        m_outline = shapes::RegionFromShape(shapes::ShapeRegions()[ShapeIndex(project.PKA)]).value_or(m_outline);
        m_picture = picture;
        repaint();
    }
    // The window stays mapped while it changes: hidden and shown again it would lose its states with
    // some window managers, and the toolkit would for a moment not know where it is. Drawing waits
    // until the new picture, outline and place are all set.
    setUpdatesEnabled(false);
    m_currentProjectName = name;
    m_picture = picture;
    m_project = project;
    applyShape();
    // The month shown stays, drawn anew at the new project's place in its colours; a day that ended
    // unnoticed is caught first, so that the today boxes go around today.
    CheckDate();
    showCalendar(m_shownMonth);
    PlaceViewerWindow();
    setUpdatesEnabled(true);
    update();
    store::WriteIni(m_appDir, store::ini::LastName, m_currentProjectName);
    return true;
}

void Form1::showMonth(int index)
{
    showCalendar(m_menu->mMM(index)->text());
    m_menu->CheckMonth(index);
}

void Form1::toggleFix(bool checked)
{
    store::WriteIniOption(m_appDir, store::ini::Fix, checked);
}

void Form1::toggleAlwaysInFront(bool checked)
{
    if (checked) {
        platform::SetWindowTopmost(this);
        store::WriteIniOption(m_appDir, store::ini::AlwaysTop, true);
    } else {
        platform::SendWindowToBottom(this);
        store::WriteIniOption(m_appDir, store::ini::AlwaysTop, false);
    }
}

void Form1::showVersion()
{
    if (m_versionDialog)
        return;
    ui::frm_Version dialog(texts::ProgramName(), windowIcon(), this, m_tpp);
    m_versionDialog = &dialog;
    dialog.exec();
}

void Form1::endProgram()
{
    if (m_ending)
        return;
    m_ending = true;
    if (m_versionDialog)
        m_versionDialog->reject();
    m_menu->mpop()->close();
    close();
    emit ended();
    QCoreApplication::quit();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The window has no close command of its own; a close request from the system ends the program
    // as "終了" does (a tool window would otherwise only vanish and leave the program running).
    event->accept();
    endProgram();
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Everything transparent first, whatever the window showed before (another project's picture
    // under another outline), then the picture over black inside the outline only.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!m_outline.isEmpty())
        painter.setClipRegion(m_outline);
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

void Form1::mousePressEvent(QMouseEvent *event)
{
    if (m_drag == Drag::System)
        endSystemMove(); // the release that ends a move never arrived
    m_drag = Drag::None;
    if (event->button() == Qt::RightButton) {
        m_menu->mpop()->exec(event->globalPosition().toPoint());
        // The closed menu's window kept the toolkit's focus connection of this opening: without
        // this the viewer grew by two of them (about 180 bytes) a round of a favourites switch and
        // a month change, without end.
        platform::ReleaseInactiveFocusTracking();
        return;
    }
    // A middle press brings back this month, and stores the place as any press does.
    if (event->button() == Qt::MiddleButton)
        ShowThisMonth();
    if (m_menu->mFIX()->isChecked())
        return;
    // From here on the window is the user's: a placement of ours still settling is over.
    m_placedHere = false;
    if (event->button() == Qt::LeftButton && platform::StartSystemMove(this, event->globalPosition().toPoint())) {
        // The window manager moves the window until the button goes up and then lets go of the
        // pointer, which nothing may tell this window: the place is stored once the window is at rest.
        m_drag = Drag::System;
        m_pressToStore = true;
        m_lastMove.start();
        if (m_placesKnown)
            m_restCheck->start();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // No move loop here: the window follows the pointer by its way until the release.
        m_drag = Drag::Own;
        m_dragPointer = event->globalPosition().toPoint();
        m_dragWindow = platform::WindowPosition(this); // the window's own corner, as move() takes it
    }
    // A press stores the place as it is; a drag that follows stores the new one when it ends.
    storeWindowPosition();
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag != Drag::Own || !(event->buttons() & Qt::LeftButton))
        return;
    // Only the place changes: a move by the pointer's way, not a placement of the program's own.
    move(m_dragWindow + event->globalPosition().toPoint() - m_dragPointer);
}

void Form1::wheelEvent(QWheelEvent *event)
{
    // Each notch away from the user shows the month before, each towards the user the month after;
    // the small turns of a touchpad add up to notches.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / kWheelStep;
    m_wheelRest -= steps * kWheelStep;
    if (steps != 0)
        StepMonth(-steps);
    event->accept();
}

void Form1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_drag == Drag::System) {
        // A quick click the window manager never took over, or one that reached us after all.
        endSystemMove();
        storeWindowPosition();
    } else if (m_drag == Drag::Own) {
        // The press stored the place; a new one is stored once the window is at rest there.
        m_drag = Drag::None;
        if (m_placesKnown)
            m_restCheck->start();
    }
}

void Form1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!m_placesKnown || m_ending || !isVisible())
        return;
    // Moves come one after the other while the window is dragged: the place counts once they stop.
    m_lastMove.start();
    m_restCheck->start();
}

void Form1::cameToRest()
{
    if (m_ending || !isVisible())
        return;
    // While the screens change, keepOnScreens decides where the window goes; that is no user's move.
    if (m_screenCheck->isActive()) {
        m_restCheck->start();
        return;
    }
    if (m_drag == Drag::Own)
        return; // the release stores
    if (m_drag == Drag::System) {
        if (platform::SystemMoveEnded()) {
            endSystemMove();
        } else if (m_lastMove.isValid() && m_lastMove.elapsed() < kRestBoundMs) {
            // The window only paused while the button is still down: look again.
            m_restCheck->start();
            return;
        }
        // Otherwise the window has stayed put for the bound with the loop seemingly still running:
        // a hand holding the button still, or a window system that never lets the end be seen.
        // The place is stored as it is, and the loop is left alone: the hand may move on, and its
        // next move starts the check again.
    }
    const QPoint place = platform::WindowPosition(this);
    if (m_placedHere && !m_pressToStore) {
        if (place != m_askedPlace && m_placeCorrections < kPlaceCorrections) {
            // The window manager put the window elsewhere than asked: some that frame a window
            // although it asks for no frame place it off by part of the frame, differently while
            // they map it and after (so that the calendar would creep by it at every start). The
            // request is corrected by the difference until the window is where it was asked to be,
            // a few times at most.
            m_askedNow += m_askedPlace - place;
            ++m_placeCorrections;
            move(m_askedNow);
            m_restCheck->start();
            return;
        }
        // Where the window system put the window for a placement of ours (it may differ from what
        // was asked, a place kept on the screen by the manager): the place nobody has moved it from.
        m_placedHere = false;
        m_knownPlace = place;
        return;
    }
    m_placedHere = false;
    if (m_pressToStore || place != m_knownPlace)
        storeWindowPosition();
    // Some managers raise a window the user clicks or drags (fvwm3 with its usual settings, which
    // leaves the stacking to the window's own requests): the calendar goes back below the others
    // once the hand has let go.
    if (!m_menu->mTemae()->isChecked())
        platform::SendWindowToBottom(this);
}

void Form1::endSystemMove()
{
    m_drag = Drag::None;
    platform::FinishSystemMove(this);
}

void Form1::storeWindowPosition()
{
    m_pressToStore = false;
    // Where the window system cannot say where the window is, the place stored stays as it was.
    if (!m_placesKnown)
        return;
    const QPoint pixels = platform::WindowPosition(this);
    m_knownPlace = pixels;
    // Into the project file as it is: a project deleted meanwhile is not brought back by this.
    store::WriteProjectPosition(
        m_appDir, m_currentProjectName, platform::TwipsX(pixels.x(), m_tpp), platform::TwipsY(pixels.y(), m_tpp));
}

} // namespace kalmora::viewer
