#pragma once
// The crop selection box as a value: where its outlines (`Box`) and grab areas (`LBox`) stand, and
// the rules of drawing it on the image with the mouse, placing it at the fixed size, and moving it
// by a grab area. The main window hands it each press, move and release (pointer in twips of the
// canvas, or of the grab area pressed) and then does what the returned step says.

#include "selection_geometry.h"

#include <QSizeF>
#include <optional>

namespace kalmora::maker
{

// What the window does after one event, in this order: move the outlines to box(), move the grab
// areas to grab(), discard the selection (hide it, empty the preview, disable the create button),
// recompose the preview from box(), show the four controls, rewrite the status text (which enables
// the create button).
struct SelectionStep {
    bool outlines = false;
    bool grabAreas = false;
    bool discard = false;
    bool compose = false;
    bool show = false;
    bool status = false;
    bool operator==(const SelectionStep &) const = default;
};

class SelectionBox
{
public:
    // `fixedSize` is the preview's outer size while the frame size is "fixed", nothing while free.
    SelectionStep pressOnImage(float x, float y, std::optional<QSizeF> fixedSize);
    SelectionStep moveOnImage(float x, float y);
    SelectionStep releaseOnImage(float x, float y, std::optional<QSizeF> fixedSize);
    SelectionStep pressOnGrab(float x, float y);
    SelectionStep moveOnGrab(float x, float y);
    SelectionStep releaseOnGrab(float x, float y);
    // The keyboard's way: a box over the whole canvas of `canvas` twips (at the fixed size, at its
    // top-left corner), and moving the box by `dx`, `dy` twips.
    SelectionStep selectWhole(QSizeF canvas, std::optional<QSizeF> fixedSize);
    SelectionStep moveBy(float dx, float dy);
    // The settings dialog gives the box the preview's size without moving it; the grab areas
    // follow. Returns the step that shows it.
    SelectionStep resize(float width, float height);

    // `Box(0)`, the box of record, and `LBox(0)`.
    const TwipsRect &box() const { return m_box; }
    const TwipsRect &grab() const { return m_grab; }

    // A box is being drawn (between a free press on the image and the release), or moved (between
    // a press on a grab area and the release).
    bool DrawingSelection = false;
    bool MovingSelection = false;
    // The press point of a new box; when a move starts, the box's top-left corner.
    float AnchorX = 0;
    float AnchorY = 0;
    // Pointer minus the box's top-left corner at the press on a grab area.
    float GrabOffsetX = 0;
    float GrabOffsetY = 0;

private:
    TwipsRect m_box;
    TwipsRect m_grab;
};

} // namespace kalmora::maker
