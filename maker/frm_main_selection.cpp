// The selection box on the main window: drawing it on the canvas, placing it at the fixed size,
// moving it by its grab areas, and the status text. Coordinates are twips of the canvas (for the
// grab areas, of the grab area pressed).

#include "core/colour.h"
#include "frm_main.h"
#include "frm_sub.h"
#include "grab_area.h"
#include "image_canvas.h"
#include "preview_box.h"
#include "selection_outline.h"
#include "selection_status.h"
#include "session/qt_colour.h"
#include "twips_geometry.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace kalmora::maker
{

void frmMain::ApplySelectionStep(const SelectionStep &step)
{
    const auto shown = [this](const TwipsRect &rect) {
        const QRect pixels = PixelRect(rect.left, rect.top, rect.width, rect.height, m_context.tpp);
        // A box is never thinner than one pixel on screen, however few twips it spans.
        return QRect(pixels.topLeft(), pixels.size().expandedTo(QSize(1, 1)));
    };
    if (step.outlines) {
        const QRect outline = shown(m_state.selection.box());
        m_box0->setGeometry(outline);
        m_box1->setGeometry(outline);
    }
    if (step.grabAreas) {
        const QRect grab = shown(m_state.selection.grab());
        m_lbox0->setGeometry(grab);
        m_lbox1->setGeometry(grab);
    }
    if (step.discard) {
        setSelectionVisible(false);
        DropPreview();
        m_sub->Command1()->setEnabled(false);
    }
    if (step.compose)
        CopySelectionToPreview();
    if (step.show)
        setSelectionVisible(true);
    if (step.status)
        ShowSelectionStatus();
}

std::optional<QSizeF> frmMain::FixedSelection() const
{
    if (m_state.FixedSelectionSize == 0)
        return std::nullopt;
    return QSizeF(m_state.PreviewWidth, m_state.PreviewHeight);
}

void frmMain::setSelectionVisible(bool visible)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_lbox0, m_lbox1, m_box0, m_box1 })
        w->setVisible(visible);
    if (visible)
        m_lXY->raise();
}

bool frmMain::selectionShown() const
{
    return m_box0->isVisibleTo(m_base);
}

void frmMain::setSelectionColour(std::uint32_t bgr)
{
    const QColor colour = platform::ToQColor(bgr);
    m_box0->setBorderColour(colour);
    m_box1->setBorderColour(colour);
    m_lbox0->setTextColour(colour);
    m_lbox1->setTextColour(colour);
}

void frmMain::SelectWholeImage()
{
    if (!m_state.ImageLoaded)
        return;
    const auto &tpp = m_context.tpp;
    ApplySelectionStep(m_state.selection.selectWhole(
        QSizeF(m_picture1->width() * tpp.x, m_picture1->height() * tpp.y), FixedSelection()));
}

void frmMain::MoveSelectionBy(int dxPixels, int dyPixels)
{
    if (!m_state.ImageLoaded || !selectionShown())
        return;
    const auto &tpp = m_context.tpp;
    ApplySelectionStep(m_state.selection.moveBy(float(dxPixels * tpp.x), float(dyPixels * tpp.y)));
}

void frmMain::ResizeSelection(float width, float height)
{
    ApplySelectionStep(m_state.selection.resize(width, height));
}

void frmMain::ShowSelectionStatus()
{
    m_sub->Command1()->setEnabled(true);
    const QString status = SelectionStatusText(m_state.selection.box(), m_context.tpp);
    if (!m_statusSized) {
        // The status has its sixteen digits always in the same places: sized once for the widest
        // digit, the label needs no measuring of its text on every mouse move.
        const QFontMetrics metrics(m_lXY->font());
        QChar widest = u'0';
        for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
            if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
                widest = QChar(digit);
        }
        QString widestStatus = status;
        for (QChar &c : widestStatus) {
            if (c.isDigit())
                c = widest;
        }
        m_lXY->setText(widestStatus);
        m_lXY->adjustSize();
        m_statusSized = true;
    }
    m_lXY->setText(status);
}

// Nothing on the image reacts before the first image is loaded.

void frmMain::Picture1_MouseDown(Qt::MouseButton, float x, float y)
{
    if (m_state.ImageLoaded)
        ApplySelectionStep(m_state.selection.pressOnImage(x, y, FixedSelection()));
}

void frmMain::Picture1_MouseMove(float x, float y)
{
    if (m_state.ImageLoaded)
        ApplySelectionStep(m_state.selection.moveOnImage(x, y));
}

void frmMain::Picture1_MouseUp(float x, float y)
{
    if (m_state.ImageLoaded)
        ApplySelectionStep(m_state.selection.releaseOnImage(x, y, FixedSelection()));
}

void frmMain::LBox_MouseDown(float x, float y)
{
    if (m_state.ImageLoaded)
        ApplySelectionStep(m_state.selection.pressOnGrab(x, y));
}

void frmMain::LBox_MouseMove(float x, float y)
{
    if (m_state.ImageLoaded)
        ApplySelectionStep(m_state.selection.moveOnGrab(x, y));
}

void frmMain::LBox_MouseUp(float x, float y)
{
    if (m_state.ImageLoaded)
        ApplySelectionStep(m_state.selection.releaseOnGrab(x, y));
}

} // namespace kalmora::maker
