#pragma once
// `frmMain`, the maker's main window: the input image in a scrolling viewport, the selection box
// on it, the menus, and the owner of the settings dialog `frmSub`.
//
// How input flows: the open command, dropped files and the picture named on the command line go to
// the PhotoLoader, which decodes the file once on a thread of its own while the windows go on
// answering; the picture arrives in ShowInputImage, into the hidden holder `bPic`, which redraws the canvas `Picture1`
// at the chosen scale (ApplyImageScale). Mouse presses on `Picture1` draw the selection box, presses on its grab areas
// `LBox` move it; at each release CopySelectionToPreview stretches the marked part of the canvas
// into the settings dialog's preview. The settings dialog signals when the shape, the scale, the
// frame options or a colour change, and for project creation; this window reacts and reads the
// dialog's settings as one value (frmSub::settings). The selection box's rules are a value of
// their own (selection_box.h); this window feeds it the mouse and applies its steps.
//
// Places and sizes are kept in twips as designed and turned into pixels at the widgets
// (twips_geometry.h); the arithmetic lives in plain functions (selection_geometry.h,
// selection_status.h, image_scroll.h, main_layout.h, image_scale.h, window_placement.h).

#include "maker_context.h"
#include "maker_state.h"
#include "selection_geometry.h"
#include "viewer_start.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QScrollBar;

namespace kalmora::maker
{

class EarlyPicture;
class frmSub;
class GrabArea;
class PhotoLoader;
class ImageCanvas;
class ImageHolder;
class SelectionOutline;
class SmoothScaler;

class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the window and runs its load handler: the settings dialog is created, the placement
    // restored. The caller shows the main window afterwards, which shows the dialog with it.
    explicit frmMain(const MakerContext &context, QWidget *parent = nullptr);
    ~frmMain() override;

    // Image loading.
    void OpenImageCommand();
    // Starts decoding the picture at `path` (abandoning one still decoding); it is shown, or the
    // reason it cannot be, once decoded.
    void LoadImageFile(const QString &path);
    // The same for the picture named on the command line, whose reading started early.
    void LoadStartupImage(const QString &path, std::unique_ptr<EarlyPicture> early);
    // Whether a picture is still decoding.
    bool imageLoading() const;
    // How long a decoding runs before the caption and the pointer say so (tests shorten it).
    void SetLoadingNoticeDelay(int ms);
    // The second half of loading, once the picture is decoded (ReadInputImage of `path` gave
    // `image`, or a null image and `error`): shows it, or the message that it cannot be read.
    void ShowInputImage(const QString &path, const QImage &image, const QString &error);
    void LoadDroppedImage(const QMimeData *data);

    // Viewport and scrolling.
    void UpdateScrollBars();
    void ScrollImage();

    // Preview composition.
    void CopySelectionToPreview();
    // The canvas at `scale` percent, smoothly scaled before it returns (as a load does).
    void ApplyImageScale(int scale);
    // A scale chosen in the list: the canvas shows the new size at once from the 100 % image, the
    // smooth picture (and the preview composed from it) follows from a worker thread.
    void StepImageScale(int scale);
    // The smooth picture now, waited for if it is still being made; the preview composed from it.
    // Whatever is registered is composed from the smooth picture.
    void FinishImageScale();
    // The smooth preview now, waited for if the worker is still composing it (a selection of
    // millions of pixels is shown composed from the nearest pixels at once, the smooth preview
    // follows).
    void FinishPreview();

    // Selection box.
    void ShowSelectionStatus();
    // The settings dialog resizes the box to the preview's size without moving it.
    void ResizeSelection(float width, float height);
    bool selectionShown() const;
    // The keyboard's way to mark the rectangle: the whole photo as shown (Ctrl+A), moved with the
    // arrow keys while the viewport has the focus.
    void SelectWholeImage();
    void MoveSelectionBy(int dxPixels, int dyPixels);
    void setSelectionColour(std::uint32_t bgr);

    // Project creation. After "作成完了しました" the user is asked whether the new calendar is to be
    // shown now; "はい" starts the viewer on it through `starter` (tests pass their own).
    void CreateCalendarProject();
    void SetViewerStarter(ProgramStarter starter);

    void ShowVersionDialog();
    void CloseVersionDialog();

    MakerState &state() { return m_state; }
    const MakerContext &context() const { return m_context; }
    frmSub *settingsDialog() const { return m_sub; }
    // Box(0), the box of record, and LBox(0), in twips.
    TwipsRect selectionRect() const { return m_state.selection.box(); }
    TwipsRect grabRect() const { return m_state.selection.grab(); }
    QMenu *fileMenu() const { return m_mfile; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    ProgramStarter m_startViewer = StartDetached;
    void BuildControls();
    void BuildMenus();
    void Form_Load();
    void Form_Resize();
    void LayoutClientArea();
    void FollowCanvas();
    void ShowFilePopup(const QPoint &globalPos);
    void OpenMenuFromKeyboard(QMenu *menu);
    bool ViewportKey(QKeyEvent *key);
    void EndCommand();
    void PlaceWindow();
    void ShowSettingsDialog();
    void ConnectSettingsDialog();
    void FinishPlacement();
    PhotoLoader *photoLoader();
    void EndLoadingSigns();

    void Picture1_MouseDown(Qt::MouseButton button, float x, float y);
    void Picture1_MouseMove(float x, float y);
    void Picture1_MouseUp(float x, float y);
    void LBox_MouseDown(float x, float y);
    void LBox_MouseMove(float x, float y);
    void LBox_MouseUp(float x, float y);

    QSize ResizeCanvas(int scale);
    bool CanvasIsCurrent(QSize pixels) const;
    void SmoothScaleReady(const QImage &image);
    void SmoothPreviewReady(const QImage &image);
    void DropPreview();

    void ApplySelectionStep(const SelectionStep &step);
    std::optional<QSizeF> FixedSelection() const;
    void setSelectionVisible(bool visible);
    bool handleDrop(QEvent *event);

    MakerContext m_context;
    MakerState m_state;
    qint64 m_canvasSourceKey = 0;
    // What the preview's picture was last composed from.
    struct PreviewInputs {
        qint64 canvas = 0;
        bool quick = false;
        QRectF source;
        QSize size;
        QColor background;
        bool operator==(const PreviewInputs &) const = default;
    };
    PreviewInputs m_previewInputs;
    SmoothScaler *m_scaler = nullptr;
    SmoothScaler *m_previewComposer = nullptr;
    bool m_unloading = false;
    bool m_placementPending = false; // placed again once the window frame is known
    bool m_subPending = false; // the settings dialog waits for this window to be shown
    bool m_statusSized = false; // the status label has the size of the widest status text
    bool m_altAlone = false; // Alt is held and no other key was pressed with it
    PhotoLoader *m_loader = nullptr;
    QString m_captionBeforeLoading; // while a slow decoding shows in the caption
    bool m_busyPointer = false;

    QWidget *m_client = nullptr;
    QScrollBar *m_vScroll1 = nullptr;
    QScrollBar *m_hScroll1 = nullptr;
    QWidget *m_base = nullptr;
    ImageCanvas *m_picture1 = nullptr;
    ImageHolder *m_bPic = nullptr;
    SelectionOutline *m_box0 = nullptr;
    SelectionOutline *m_box1 = nullptr;
    GrabArea *m_lbox0 = nullptr;
    GrabArea *m_lbox1 = nullptr;
    QLabel *m_lXY = nullptr;

    QMenu *m_mfile = nullptr;
    QAction *m_mOpen = nullptr;
    QAction *m_mSave = nullptr;
    QAction *m_sep01 = nullptr;
    QAction *m_mEnd = nullptr;
    QMenu *m_mDisp = nullptr;
    QAction *m_mIcon = nullptr;
    QMenu *m_mHelp = nullptr;
    QAction *m_mVer = nullptr;

    frmSub *m_sub = nullptr;
    QPointer<QWidget> m_version;
};

} // namespace kalmora::maker
