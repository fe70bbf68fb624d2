#pragma once
// The preview's picture: the part of the input canvas under the selection box, stretched to the
// preview's size.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

namespace kalmora::maker
{

// Selections of up to this many canvas pixels are composed smoothly at once (a few milliseconds);
// a larger one is shown from the nearest pixels first and composed smoothly on a worker.
inline constexpr double kSmoothPreviewAtOnce = 2'000'000;

// Paints `source` (a rectangle of `canvas` in canvas pixels, possibly reaching beyond it) into a
// picture of `destination` pixels, stretched independently in both directions and smoothly
// scaled (area averaging when shrinking, bilinear when enlarging). Where the source lies outside
// the canvas the picture shows `background`. The source is at least one pixel wide and high.
// Returns a null image for an empty destination. `mode` Qt::FastTransformation takes the nearest
// pixels instead: a picture at once, whose cost depends on the destination only (also where the
// source reaches beyond the canvas).
QImage ComposePreview(const QImage &canvas, const QRectF &source, QSize destination, const QColor &background,
    Qt::TransformationMode mode = Qt::SmoothTransformation);

} // namespace kalmora::maker
