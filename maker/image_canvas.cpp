#include "image_canvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace kalmora::maker
{

ImageCanvas::ImageCanvas(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

void ImageCanvas::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_quickSource = QImage();
    m_quickSize = QSize();
    update();
}

void ImageCanvas::showScaled(const QImage &source, QSize size)
{
    m_picture = QImage();
    m_quickSource = source;
    m_quickSize = size;
    update();
}

void ImageCanvas::paintEvent(QPaintEvent *event)
{
    // A large photo is only ever painted where the viewport shows it.
    // The background only where the picture does not cover: the selection box moving over the
    // picture repaints its old and new place on every mouse move.
    QPainter painter(this);
    const QRect exposed = event->rect();
    const QRect shown = showsQuickScale() ? QRect(QPoint(0, 0), m_quickSize) : m_picture.rect();
    const QRect part = exposed.intersected(shown);
    for (const QRect &uncovered : QRegion(exposed).subtracted(part))
        painter.fillRect(uncovered, palette().color(QPalette::Base));
    if (part.isEmpty())
        return;
    if (!showsQuickScale()) {
        painter.drawImage(part.topLeft(), m_picture, part);
        return;
    }
    // The exposed part's place in the 100 % image, nearest pixels: costs what the part's size does.
    const double sx = double(m_quickSource.width()) / m_quickSize.width();
    const double sy = double(m_quickSource.height()) / m_quickSize.height();
    const QRectF from(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy);
    painter.drawImage(QRectF(part), m_quickSource, from);
}

} // namespace kalmora::maker
