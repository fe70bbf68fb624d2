#pragma once
// `frmSub`, the settings dialog: the finished preview (`Picture2`, cut to the chosen shape, with
// the month calendar on it and two scroll bars that slide the calendar), the shape, scale and
// selection-box lists, the five colour swatches with their "..." buttons, and the button that
// registers the project. It holds its settings in its controls and offers them as one value
// (settings()); it tells its owner about every change through its signals and never calls into it.

#include "calendar/calendar_labels.h"
#include "maker_context.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kalmora::maker
{

class ColourSwatch;
class PreviewBox;

// Everything the dialog's controls hold, read at one moment.
struct MakerSettings {
    int shape = 0; // shape index, the selected item of the shape list `Combo3`
    int scale = 100; // image scale in percent, from `Combo4`
    int frameColour = 0; // index of `Combo2` into FrameColors
    bool fixedFrame = false; // `Combo1` says "固定"
    std::uint32_t background = 0; // `Label2`, 0x00BBGGRR
    calendar::CalendarColours colours; // `Label3`, `Label7`, `Label8`, `Label9`
    int calendarX = 0; // value of `HScroll1`, twips
    int calendarY = 0; // value of `VScroll1`, twips
};

class frmSub : public QWidget
{
    Q_OBJECT
public:
    // Builds the dialog, owned by `owner` (a top-level window of its own above it). Connect to
    // the signals, then run Load().
    frmSub(QWidget *owner, const MakerContext &context);
    ~frmSub() override;

    // The form's load handler: placement, the four lists, whose handlers signal as a user's
    // choice would.
    void Load();

    MakerSettings settings() const;

    PreviewBox *Picture2() const { return m_picture2; }
    QScrollBar *HScroll1() const { return m_hScroll1; }
    QScrollBar *VScroll1() const { return m_vScroll1; }
    QComboBox *Combo1() const { return m_combo1; }
    QComboBox *Combo2() const { return m_combo2; }
    QComboBox *Combo3() const { return m_combo3; }
    QComboBox *Combo4() const { return m_combo4; }
    QPushButton *Command1() const { return m_command1; }
    ColourSwatch *Label2() const { return m_label2; }
    calendar::CalendarLabels *calendar() const { return m_calendar; }

    // The four calendar swatches as calendar colours.
    calendar::CalendarColours swatchColours() const;

    // Closing the dialog from the main window's closing: stores the position once.
    void Unload();

signals:
    // The preview's outer size in twips, whenever the frame size or the shape list is handled
    // (before frameSizeChanged and shapeChanged).
    void previewSizeChanged(QSize twips);
    // The frame size list changed: "固定" or not.
    void frameSizeChanged(bool fixed);
    // The frame colour list changed: the index of the chosen item, the selection box's colour.
    void frameColourChanged(int index);
    // The shape list changed; the preview already has the shape's size and outline.
    void shapeChanged(int shape);
    // The image scale list changed.
    void scaleChanged(int scale);
    // The background or a calendar colour changed.
    void coloursChanged();
    // "かれんだ～作成" was pressed.
    void createRequested();
    // The dialog was closed by the user; the maker ends.
    void closed();
    // The dialog was minimised (by the window manager: it has no button for it).
    void minimised();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void PlaceDialog();
    void FinishPlacement();
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void PickBackgroundColour();
    void PickCalendarColour(ColourSwatch *swatch);
    void CalendarScrolled();
    void UpdatePreviewSize();

    MakerContext m_context;
    bool m_unloaded = false;
    bool m_placementPending = false; // placed again once the window frame is known
    bool m_focusShown = false; // the focus was made visible at the first activation

    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    PreviewBox *m_picture2 = nullptr;
    QScrollBar *m_hScroll1 = nullptr;
    QScrollBar *m_vScroll1 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo3 = nullptr;
    QComboBox *m_combo4 = nullptr;
    ColourSwatch *m_label2 = nullptr;
    ColourSwatch *m_label3 = nullptr;
    ColourSwatch *m_label7 = nullptr;
    ColourSwatch *m_label8 = nullptr;
    ColourSwatch *m_label9 = nullptr;
    QPushButton *m_command1 = nullptr;
    calendar::CalendarLabels *m_calendar = nullptr;
};

} // namespace kalmora::maker
