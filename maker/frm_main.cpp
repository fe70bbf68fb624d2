#include "frm_main.h"

#include "calendar/month_key.h"
#include "frm_sub.h"
#include "grab_area.h"
#include "image_canvas.h"
#include "image_holder.h"
#include "image_loading.h"
#include "image_scale.h"
#include "main_layout.h"
#include "maker_texts.h"
#include "selection_outline.h"
#include "session/desktop_identity.h"
#include "session/screens.h"
#include "session/session_platform.h"
#include "shapes/shape_region.h"
#include "store/app_files.h"
#include "store/ini_keys.h"
#include "twips_geometry.h"
#include "version_dialog.h"
#include "window_placement.h"
#include "x11/owner_stacking.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <utility>

namespace kalmora::maker
{

namespace
{
// Client area as designed, twips.
constexpr int kClientWidth = 5025;
constexpr int kClientHeight = 4155;
// The scroll bars keep these sizes.
constexpr int kVScrollWidth = 255;
constexpr int kHScrollHeight = 255;
} // namespace

frmMain::frmMain(const MakerContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("frmMain"));
    setAcceptDrops(true);
    setWindowIcon(platform::WindowIcon(platform::Program::Maker));
    // The layout was made for the usual Japanese user-interface font at 9 points; the same metrics
    // keep every caption inside its control.
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    BuildControls();
    BuildMenus();
    // The designed size is the client area's; the menu bar comes on top of it.
    resize(
        PixelRect(0, 0, kClientWidth, kClientHeight, m_context.tpp).size() + QSize(0, menuBar()->sizeHint().height()));
    Form_Load();
}

frmMain::~frmMain()
{
    // Abandons a decoding still going on and waits for its thread, before the window's parts go.
    delete std::exchange(m_loader, nullptr);
    EndLoadingSigns();
}

void frmMain::BuildControls()
{
    const auto &tpp = m_context.tpp;
    const auto place = [&tpp](QWidget *w, const char *name, int l, int t, int wd, int ht) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(PixelRect(l, t, wd, ht, tpp));
    };

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    m_vScroll1 = new QScrollBar(Qt::Vertical, m_client);
    place(m_vScroll1, "VScroll1", 6930, 3510, kVScrollWidth, 2655);
    m_hScroll1 = new QScrollBar(Qt::Horizontal, m_client);
    place(m_hScroll1, "HScroll1", 3180, 6330, 2895, kHScrollHeight);
    for (QScrollBar *bar : { m_vScroll1, m_hScroll1 }) {
        // The canvas moves when a dragged thumb is let go; arrows and track move it at once.
        bar->setTracking(false);
        bar->setMinimum(0);
        bar->setEnabled(false);
        connect(bar, &QScrollBar::valueChanged, this, &frmMain::ScrollImage);
    }

    m_base = new QWidget(m_client);
    place(m_base, "Base", 210, 420, 6555, 5415);
    m_base->setAutoFillBackground(true);
    m_base->setBackgroundRole(QPalette::Button);
    m_base->setAcceptDrops(true);
    m_base->installEventFilter(this);
    // The viewport takes the keyboard (on a click, or with Tab): the arrow keys scroll the photo or
    // move the rectangle on it.
    m_base->setFocusPolicy(Qt::StrongFocus);

    // Drawn on the viewport itself, below the canvas: bPic, then Box(0) and LBox(1).
    m_bPic = new ImageHolder(m_base);
    place(m_bPic, "bPic", 5040, 255, 915, 855);
    m_box0 = new SelectionOutline(m_base);
    place(m_box0, "Box_0", 0, 0, 2100, 2040);
    m_lbox1 = new GrabArea(m_base);
    place(m_lbox1, "LBox_1", 0, 0, 660, 615);

    m_picture1 = new ImageCanvas(m_base);
    place(m_picture1, "Picture1", 240, 330, 2475, 2235);
    m_picture1->installEventFilter(this);
    m_picture1->hide();
    m_scaler = new SmoothScaler(this);
    connect(m_scaler, &SmoothScaler::scaled, this, &frmMain::SmoothScaleReady);
    m_previewComposer = new SmoothScaler(this);
    connect(m_previewComposer, &SmoothScaler::scaled, this, &frmMain::SmoothPreviewReady);

    m_box1 = new SelectionOutline(m_picture1);
    place(m_box1, "Box_1", 0, 0, 2100, 2040);
    m_lbox0 = new GrabArea(m_picture1);
    place(m_lbox0, "LBox_0", 255, 165, 660, 615);
    // The status text stands at the canvas's top-left corner and scrolls with it, but lies on the
    // viewport, so that an image narrower or lower than the text does not cut it.
    m_lXY = new QLabel(m_base);
    place(m_lXY, "lXY", 360, 90, 1275, 210);
    m_lXY->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lXY->setAttribute(Qt::WA_TranslucentBackground);

    for (GrabArea *grab : { m_lbox0, m_lbox1 }) {
        grab->setMouseTracking(true);
        grab->installEventFilter(this);
    }
}

void frmMain::BuildMenus()
{
    const auto action = [this](QMenu *menu, const char *name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_mfile = menuBar()->addMenu(texts::kMenuFile);
    m_mfile->setObjectName(QStringLiteral("mfile"));
    m_mOpen = action(m_mfile, "mOpen", texts::kMenuOpen);
    m_mSave = action(m_mfile, "mSave", texts::kMenuSave);
    m_mSave->setEnabled(false);
    m_sep01 = m_mfile->addSeparator();
    m_sep01->setObjectName(QStringLiteral("sep01"));
    m_mEnd = action(m_mfile, "mEnd", texts::kMenuEnd);

    m_mDisp = menuBar()->addMenu(texts::kMenuDisp);
    m_mDisp->setObjectName(QStringLiteral("mDisp"));
    m_mDisp->menuAction()->setObjectName(QStringLiteral("mDispAction"));
    m_mDisp->setEnabled(false);
    m_mDisp->menuAction()->setEnabled(false);
    m_mIcon = action(m_mDisp, "mIcon", texts::kMenuIcon);

    m_mHelp = menuBar()->addMenu(texts::kMenuHelp);
    m_mHelp->setObjectName(QStringLiteral("mHelp"));
    m_mVer = action(m_mHelp, "mVer", texts::kMenuVersion);

    // The usual keys, in either window: the settings dialog is where the focus starts.
    m_mOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_mEnd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction *a : { m_mOpen, m_mEnd })
        a->setShortcutContext(Qt::ApplicationShortcut);
    addAction(m_mOpen);
    addAction(m_mEnd);
    // The menus from the keyboard: F10 and Alt alone open the first menu (keyPressEvent), Alt+F the
    // file menu, Alt+V and Alt+H the others; the arrow keys then go from menu to menu.
    const auto menuKey = [this](const QKeySequence &keys, QMenu *menu) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, menu] { OpenMenuFromKeyboard(menu); });
    };
    menuKey(QKeySequence(Qt::Key_F10), m_mfile);
    menuKey(QKeySequence(Qt::ALT | Qt::Key_F), m_mfile);
    menuKey(QKeySequence(Qt::ALT | Qt::Key_V), m_mDisp);
    menuKey(QKeySequence(Qt::ALT | Qt::Key_H), m_mHelp);
    auto *selectAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this);
    selectAll->setContext(Qt::ApplicationShortcut);
    connect(selectAll, &QShortcut::activated, this, &frmMain::SelectWholeImage);

    connect(m_mOpen, &QAction::triggered, this, &frmMain::OpenImageCommand);
    connect(m_mSave, &QAction::triggered, this, &frmMain::CreateCalendarProject);
    connect(m_mEnd, &QAction::triggered, this, &frmMain::EndCommand);
    connect(m_mIcon, &QAction::triggered, this, [this] {
        m_sub->show();
        m_sub->raise();
        m_sub->activateWindow();
    });
    connect(m_mVer, &QAction::triggered, this, &frmMain::ShowVersionDialog);
}

void frmMain::Form_Load()
{
    const auto &tpp = m_context.tpp;
    FollowCanvas();
    m_state.FrameColors = DefaultFrameColors();
    m_state.FixedSelectionSize = 0;
    m_state.ImageLoaded = false;
    m_state.selection.MovingSelection = false;
    m_state.selection.DrawingSelection = false;

    // The calendar labels live in the settings dialog's preview, so the dialog is loaded here; its
    // own load handler runs its list handlers, which already need FrameColors.
    m_sub = new frmSub(this, m_context);
    ConnectSettingsDialog();
    m_sub->Load();
    m_sub->calendar()->CreateCalendarLabels();
    m_sub->calendar()->ShowCalendar(calendar::MonthKeyOf(m_context.clock.today()), 0, 1200, 1200, 7);
    for (QScrollBar *bar : { m_sub->HScroll1(), m_sub->VScroll1() }) {
        bar->setValue(1200);
        bar->setPageStep(8 * tpp.x);
        bar->setSingleStep(tpp.x);
    }

    PlaceWindow();
    m_placementPending = true;

    m_base->setGeometry(QRect(QPoint(0, 0), m_client->size()));
    m_picture1->setGeometry(QRect(QPoint(0, 0), m_base->size()));
    setWindowTitle(texts::kProductCaption);
    setSelectionVisible(false);
    // The settings dialog is shown together with this window (showEvent).
    m_subPending = true;
}

void frmMain::ShowSettingsDialog()
{
    // The dialog belongs to this window: with this window as its transient parent, window
    // managers keep it above this window, leave it out of the task bar, and minimise and restore it
    // together with this window. A manager reads that relation when it maps the dialog and finds
    // the owner only if the owner is mapped already, so the dialog is shown right after this
    // window, never before it.
    if (!m_subPending)
        return;
    m_subPending = false;
    // (The toolkit makes a window with a parent widget transient for the parent's window when it
    // creates it, at this show; asking for its native window earlier would make every sibling of
    // the dialog, the menu bar and the client area, a native window of its own.)
    platform::ShowOwnedDialog(m_sub);
    // Where the manager lets this window be raised over its dialog all the same, the dialog
    // comes back on top.
    new platform::OwnerStacking(m_sub, this);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Not every window manager minimises, restores and stacks a transient dialog with its owner;
    // whenever this window comes back, so does the dialog (without the focus).
    // Minimised, this window takes its dialog along, as a dialog minimised alone takes this window.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_sub && !m_unloading && m_sub->isVisible()
        && !m_sub->isMinimized()) {
        m_sub->showMinimized();
        return;
    }
    // Raising the dialog whenever this window becomes active would hand the dialog the keyboard
    // under some managers (a raise is an activation there): the window the user clicked keeps it.
    // Stacking the dialog above this window is the managers' work (it is transient for this
    // window) and OwnerStacking's where a manager lets this window cover it.
    const bool back = event->type() == QEvent::WindowStateChange && !isMinimized()
        && (static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized);
    // Some managers (xfwm4) restore this window without a state change from minimised reaching
    // it: this window active again while its dialog is still minimised brings the dialog back.
    const bool activeWithDialogAway = event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized()
        && m_sub && m_sub->isMinimized();
    // A modal box or dialog is left on top.
    if ((back || activeWithDialogAway) && m_sub && !m_unloading && isVisible() && m_sub->isVisible()
        && !QApplication::activeModalWidget()) {
        if (m_sub->isMinimized())
            m_sub->showNormal();
        m_sub->raise();
    }
}

void frmMain::ConnectSettingsDialog()
{
    connect(m_sub, &frmSub::previewSizeChanged, this, [this](QSize twips) {
        m_state.PreviewWidth = twips.width();
        m_state.PreviewHeight = twips.height();
    });
    connect(m_sub, &frmSub::frameSizeChanged, this, [this](bool fixed) {
        m_state.FixedSelectionSize = fixed ? 1 : 0;
        if (!selectionShown())
            return;
        if (fixed)
            ResizeSelection(float(m_state.PreviewWidth), float(m_state.PreviewHeight));
        CopySelectionToPreview();
    });
    connect(m_sub, &frmSub::frameColourChanged, this, [this](int index) {
        if (index >= 0 && index < int(m_state.FrameColors.size()))
            setSelectionColour(m_state.FrameColors[std::size_t(index)]);
    });
    connect(m_sub, &frmSub::shapeChanged, this, [this] {
        ResizeSelection(float(m_state.PreviewWidth), float(m_state.PreviewHeight));
        CopySelectionToPreview();
    });
    connect(m_sub, &frmSub::scaleChanged, this, [this](int scale) {
        // Without an image the scale waits for the next load.
        if (!m_state.ImageLoaded)
            return;
        StepImageScale(scale);
        CopySelectionToPreview();
    });
    connect(m_sub, &frmSub::coloursChanged, this, &frmMain::CopySelectionToPreview);
    connect(m_sub, &frmSub::createRequested, this, &frmMain::CreateCalendarProject);
    // The two windows go and come back together: a dialog minimised on its own would leave no way
    // back (it has no task bar entry, and "表示" is switched off).
    connect(m_sub, &frmSub::minimised, this, [this] {
        if (!isMinimized())
            showMinimized();
    });
    connect(m_sub, &frmSub::closed, this, [this] {
        CloseVersionDialog();
        close();
    });
}

void frmMain::PlaceWindow()
{
    const auto &tpp = m_context.tpp;
    StoredMainPlacement stored;
    stored.left = store::ReadIni(m_context.appDir, store::ini::MakerLeft);
    stored.top = store::ReadIni(m_context.appDir, store::ini::MakerTop);
    stored.width = store::ReadIni(m_context.appDir, store::ini::MakerWidth);
    stored.height = store::ReadIni(m_context.appDir, store::ini::MakerHeight);
    const QRect outer = frameGeometry();
    const QSize designedOuter(outer.width() * tpp.x, outer.height() * tpp.y);
    // The dialog is shown after this window, so its frame may not be known yet: the window manager
    // frames both windows alike.
    int dialogOuterWidth = m_sub->frameGeometry().width();
    if (dialogOuterWidth == m_sub->width())
        dialogOuterWidth += outer.width() - width();
    // Placed within the screens' work areas: a window under a panel would have its title bar
    // pushed off the screen by the window manager.
    const std::vector<QRect> areas = platform::WorkAreasTwips(tpp);
    const QRect placement = MainWindowPlacement(stored, dialogOuterWidth * tpp.x, designedOuter, areas.front(), areas);
    if (placement.size() != designedOuter) {
        const QSize wanted = PixelRect(0, 0, placement.width(), placement.height(), tpp).size();
        resize(wanted - (outer.size() - size()));
    }
    move(platform::PixelsX(placement.x(), tpp), platform::PixelsY(placement.y(), tpp));
}

void frmMain::FinishPlacement()
{
    // Stored sizes and the clamping to the screen count the window frames, which are only known
    // once the window manager has framed the windows; the placement is made once more then.
    if (!m_placementPending || !windowHandle() || windowHandle()->frameMargins().isNull())
        return;
    m_placementPending = false;
    PlaceWindow();
}

void frmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ShowSettingsDialog();
    FinishPlacement();
}

void frmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    FinishPlacement();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FinishPlacement();
}

void frmMain::FollowCanvas()
{
    m_lXY->move(m_picture1->pos());
    m_lXY->setVisible(!m_picture1->isHidden());
    m_lXY->raise();
}

void frmMain::Form_Resize()
{
    LayoutClientArea();
    UpdateScrollBars();
}

void frmMain::LayoutClientArea()
{
    const auto &tpp = m_context.tpp;
    const MainLayout layout
        = ComputeMainLayout(m_client->width() * tpp.x, m_client->height() * tpp.y, kVScrollWidth, kHScrollHeight);
    if (layout.vScroll)
        m_vScroll1->setGeometry(PixelRect(*layout.vScroll, tpp));
    if (layout.hScroll)
        m_hScroll1->setGeometry(PixelRect(*layout.hScroll, tpp));
    if (layout.base)
        m_base->setGeometry(PixelRect(*layout.base, tpp));
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Closing is never refused; both windows store their placement on the way.
    if (!m_unloading) {
        m_unloading = true;
        CloseVersionDialog();
        m_sub->Unload();
        // Where the window system does not say where windows are, the placement stored stays.
        if (platform::WindowPlacesKnown()) {
            const auto &tpp = m_context.tpp;
            const QRect outer = frameGeometry();
            store::WriteIni(m_context.appDir, store::ini::MakerLeft, QString::number(outer.x() * tpp.x));
            store::WriteIni(m_context.appDir, store::ini::MakerTop, QString::number(outer.y() * tpp.y));
            store::WriteIni(m_context.appDir, store::ini::MakerWidth, QString::number(outer.width() * tpp.x));
            store::WriteIni(m_context.appDir, store::ini::MakerHeight, QString::number(outer.height() * tpp.y));
        }
    }
    event->accept();
}

void frmMain::EndCommand()
{
    CloseVersionDialog();
    m_sub->close();
    close();
}

void frmMain::ShowVersionDialog()
{
    if (!m_version) {
        m_version = CreateVersionDialog(this, m_context.tpp);
        m_version->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_version->show();
    m_version->raise();
    m_version->activateWindow();
}

void frmMain::CloseVersionDialog()
{
    if (m_version)
        m_version->close();
}

void frmMain::ShowFilePopup(const QPoint &globalPos)
{
    m_mEnd->setVisible(false);
    m_sep01->setVisible(false);
    m_mfile->exec(globalPos);
    m_mEnd->setVisible(true);
    m_sep01->setVisible(true);
}

void frmMain::OpenMenuFromKeyboard(QMenu *menu)
{
    if (!menu->menuAction()->isEnabled())
        menu = m_mfile;
    m_altAlone = false;
    activateWindow();
    menuBar()->setActiveAction(menu->menuAction());
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Alt pressed and let go alone opens the menus, as F10 does (where the style has no such
    // navigation of its own).
    m_altAlone = event->key() == Qt::Key_Alt && event->modifiers() == Qt::AltModifier
        && !style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, this);
    QMainWindow::keyPressEvent(event);
}

void frmMain::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Alt && m_altAlone && !event->isAutoRepeat()) {
        m_altAlone = false;
        OpenMenuFromKeyboard(m_mfile);
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

bool frmMain::ViewportKey(QKeyEvent *key)
{
    // With a rectangle on the photo the arrows move it (Shift: ten pixels at a time); without, they
    // scroll the photo as its scroll bars do.
    const int step = key->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    int dx = 0;
    int dy = 0;
    switch (key->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_PageUp:
        m_vScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        m_vScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    default:
        return false;
    }
    if (selectionShown()) {
        MoveSelectionBy(dx, dy);
        return true;
    }
    const auto scroll = [](QScrollBar *bar, int by) {
        if (by != 0 && bar->isEnabled())
            bar->triggerAction(by < 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    };
    scroll(m_hScroll1, dx);
    scroll(m_vScroll1, dy);
    return true;
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    const auto &tpp = m_context.tpp;
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_client)
            Form_Resize();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_picture1)
            FollowCanvas();
        break;
    case QEvent::KeyPress:
        if (watched == m_base && ViewportKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (watched == m_base || watched == m_picture1 || watched == m_lbox0 || watched == m_lbox1)
            return handleDrop(event);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const float x = float(mouse->position().x() * tpp.x);
        const float y = float(mouse->position().y() * tpp.y);
        const QEvent::Type type = event->type();
        if (watched == m_base) {
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
                ShowFilePopup(mouse->globalPosition().toPoint());
                return true;
            }
        } else if (watched == m_picture1) {
            if (type == QEvent::MouseButtonPress) {
                if (mouse->button() == Qt::RightButton)
                    ShowFilePopup(mouse->globalPosition().toPoint());
                else
                    Picture1_MouseDown(mouse->button(), x, y);
            } else if (type == QEvent::MouseMove) {
                Picture1_MouseMove(x, y);
            } else {
                Picture1_MouseUp(x, y);
            }
            return true;
        } else if (watched == m_lbox0 || watched == m_lbox1) {
            if (type == QEvent::MouseButtonPress)
                LBox_MouseDown(x, y);
            else if (type == QEvent::MouseMove)
                LBox_MouseMove(x, y);
            else
                LBox_MouseUp(x, y);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::handleDrop(QEvent *event)
{
    if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        drop->acceptProposedAction();
        LoadDroppedImage(drop->mimeData());
        return true;
    }
    // Only a list of local files is taken; the pointer says so while it passes.
    auto *move = static_cast<QDragMoveEvent *>(event);
    const QMimeData *data = move->mimeData();
    bool hasFile = false;
    if (data && data->hasUrls()) {
        for (const QUrl &url : data->urls())
            hasFile = hasFile || url.isLocalFile();
    }
    if (hasFile)
        move->acceptProposedAction();
    else
        move->ignore();
    return true;
}

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    handleDrop(event);
}

void frmMain::dropEvent(QDropEvent *event)
{
    handleDrop(event);
}

} // namespace kalmora::maker
