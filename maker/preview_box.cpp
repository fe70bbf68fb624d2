/*
 * Paints a preview: its background colour fills the whole box, and the picture is drawn unscaled
 * at the top-left corner. drawnImage makes the same drawing as an image of the widget's size.
 */
#include "preview_box.h"

#include "core/colour.h"
#include "session/qt_colour.h"

#include <QPainter>

namespace kalmora::maker
{

PreviewBox::PreviewBox(QWidget *parent)
    : QWidget(parent)
{
    // The fill covers every pixel, so no system background is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewBox::setBackgroundColour(std::uint32_t bgr)
{
    // Only the low 24 bits are kept; a high byte is dropped.
    m_background = bgr & 0xffffff;
    update();
}

void PreviewBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QImage PreviewBox::drawnImage() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(platform::ToQColor(m_background));
    if (!m_picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_picture);
    }
    return image;
}

void PreviewBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::ToQColor(m_background));
    if (!m_picture.isNull())
        painter.drawImage(0, 0, m_picture);
}

} // namespace kalmora::maker
