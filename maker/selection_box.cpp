#include "selection_box.h"

namespace kalmora::maker
{

SelectionStep SelectionBox::pressOnImage(float x, float y, std::optional<QSizeF> fixedSize)
{
    SelectionStep step { .outlines = true, .grabAreas = true, .show = true, .status = true };
    if (fixedSize) {
        m_box = { x, y, float(fixedSize->width()), float(fixedSize->height()) };
        DrawingSelection = false;
        step.compose = true;
    } else {
        // A new box starts one twip square at the press; it grows as the pointer moves.
        m_box = { x, y, 1, 1 };
        DrawingSelection = true;
    }
    m_grab = m_box;
    AnchorX = x;
    AnchorY = y;
    return step;
}

SelectionStep SelectionBox::moveOnImage(float x, float y)
{
    if (!DrawingSelection)
        return {};
    // Only the outlines follow the pointer; grab areas and preview wait for the release.
    if (const auto rect = SelectionBetween(AnchorX, AnchorY, x, y))
        m_box = *rect;
    return { .outlines = true, .status = true };
}

SelectionStep SelectionBox::releaseOnImage(float x, float y, std::optional<QSizeF> fixedSize)
{
    DrawingSelection = false;
    if (fixedSize) {
        // A fixed box goes back to the press point, wherever the button was let go.
        m_box = { AnchorX, AnchorY, float(fixedSize->width()), float(fixedSize->height()) };
        m_grab = m_box;
        return { .outlines = true, .grabAreas = true, .compose = true, .status = true };
    }
    const float dx = x - AnchorX;
    const float dy = y - AnchorY;
    // A click without a drag, or a box started at the image's very corner, is no selection.
    if ((dx == 0 && dy == 0) || (AnchorX == 0 && AnchorY == 0))
        return { .discard = true };
    if (const auto rect = SelectionBetween(AnchorX, AnchorY, x, y))
        m_box = *rect;
    m_grab = m_box;
    return { .outlines = true, .grabAreas = true, .compose = true, .status = true };
}

SelectionStep SelectionBox::pressOnGrab(float x, float y)
{
    MovingSelection = true;
    AnchorX = m_grab.left;
    AnchorY = m_grab.top;
    GrabOffsetX = x - AnchorX;
    GrabOffsetY = y - AnchorY;
    m_box = { x - GrabOffsetX, y - GrabOffsetY, m_box.width, m_box.height };
    return { .outlines = true, .status = true };
}

SelectionStep SelectionBox::moveOnGrab(float x, float y)
{
    // Merely passing over the box refreshes the status text; only a held box moves, and only its
    // outlines until the release.
    if (!MovingSelection)
        return { .status = true };
    m_box = { x - GrabOffsetX, y - GrabOffsetY, m_box.width, m_box.height };
    return { .outlines = true, .status = true };
}

SelectionStep SelectionBox::releaseOnGrab(float x, float y)
{
    MovingSelection = false;
    m_box = { x - GrabOffsetX, y - GrabOffsetY, m_box.width, m_box.height };
    m_grab = m_box;
    return { .outlines = true, .grabAreas = true, .compose = true, .status = true };
}

SelectionStep SelectionBox::selectWhole(QSizeF canvas, std::optional<QSizeF> fixedSize)
{
    const QSizeF size = fixedSize ? *fixedSize : canvas;
    m_box = { 0, 0, float(size.width()), float(size.height()) };
    m_grab = m_box;
    DrawingSelection = false;
    MovingSelection = false;
    return { .outlines = true, .grabAreas = true, .compose = true, .show = true, .status = true };
}

SelectionStep SelectionBox::moveBy(float dx, float dy)
{
    m_box = { m_box.left + dx, m_box.top + dy, m_box.width, m_box.height };
    m_grab = m_box;
    return { .outlines = true, .grabAreas = true, .compose = true, .status = true };
}

SelectionStep SelectionBox::resize(float width, float height)
{
    m_box = { m_box.left, m_box.top, width, height };
    m_grab = m_box;
    return { .outlines = true, .grabAreas = true };
}

} // namespace kalmora::maker
