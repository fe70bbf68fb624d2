// The selection box's rules as a value: sequences of presses, moves and releases on the image and
// on the grab areas, with the rectangles and the window's steps they lead to. Twips at 15 per
// pixel; the cases follow what users do: drag in any direction, click without dragging, start at
// the image's corner, let go on the anchor's row, use the fixed size, move the box.

#include "selection_box.h"

#include <QTest>

using namespace kalmora::maker;

namespace
{

// One mouse event: on the image (press 'P', move 'M', release 'R') or on a grab area ('p', 'm',
// 'r'); x and y in twips of the image or of the grab area pressed.
struct Event {
    char kind;
    float x;
    float y;
};

} // namespace

// QTest columns and QFETCH need these types registered as metatypes.
Q_DECLARE_METATYPE(QList<Event>)
Q_DECLARE_METATYPE(TwipsRect)
Q_DECLARE_METATYPE(SelectionStep)

class TestSelectionBox : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QList<Event>>("events");
        QTest::addColumn<bool>("fixed"); // the frame size: fixed at 2925 x 2925 twips, or free
        QTest::addColumn<TwipsRect>("box");
        QTest::addColumn<TwipsRect>("grab");
        QTest::addColumn<SelectionStep>("last"); // the step of the last event
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<bool>("moving");

        // drawn is the box from 300,450 to 1800,1650, that is 1500 twips wide and 1200 high (100
        // by 80 pixels at 15 twips each).
        const TwipsRect drawn { 300, 450, 1500, 1200 };
        // placed is the step expected whenever a box is settled, whether by a release after a
        // drag, a fixed-size release or the end of a move.
        const SelectionStep placed { .outlines = true, .grabAreas = true, .compose = true, .status = true };
        const SelectionStep following { .outlines = true, .status = true };
        const QList<Event> draw { { 'P', 300, 450 }, { 'M', 1000, 1000 }, { 'R', 1800, 1650 } };

        QTest::newRow("drag down and right") << draw << false << drawn << drawn << placed << false << false;
        // Pressing at the far corner and releasing at the near one gives the same normalised
        // rectangle as dragging down and right.
        QTest::newRow("drag up and left") << QList<Event> { { 'P', 1800, 1650 }, { 'R', 300, 450 } } << false << drawn
                                          << drawn << placed << false << false;
        QTest::newRow("drag up and right") << QList<Event> { { 'P', 300, 1650 }, { 'R', 1800, 450 } } << false << drawn
                                           << drawn << placed << false << false;
        // While the button is down, box() follows the pointer to 1800,1650, but grab() stays at
        // the one-twip box from the press, and DrawingSelection remains true.
        QTest::newRow("while drawing only the outlines follow")
            << QList<Event> { { 'P', 300, 450 }, { 'M', 1800, 1650 } } << false << drawn << TwipsRect { 300, 450, 1, 1 }
            << following << true << false;
        QTest::newRow("press starts a one-twip box")
            << QList<Event> { { 'P', 300, 450 } } << false << TwipsRect { 300, 450, 1, 1 }
            << TwipsRect { 300, 450, 1, 1 }
            << SelectionStep { .outlines = true, .grabAreas = true, .show = true, .status = true } << true << false;
        // Releasing where the press was leaves a 1 x 1 box and a step that asks only for it to be
        // discarded.
        QTest::newRow("click without a drag is discarded")
            << QList<Event> { { 'P', 750, 900 }, { 'R', 750, 900 } } << false << TwipsRect { 750, 900, 1, 1 }
            << TwipsRect { 750, 900, 1, 1 } << SelectionStep { .discard = true } << false << false;
        // Starting at 0,0, the moves still grow box() to 2250 x 1800, but grab() never leaves the
        // one-twip start and the release discards the box.
        QTest::newRow("box from the image's corner is discarded")
            << QList<Event> { { 'P', 0, 0 }, { 'M', 2250, 1800 }, { 'R', 2250, 1800 } } << false
            << TwipsRect { 0, 0, 2250, 1800 } << TwipsRect { 0, 0, 1, 1 } << SelectionStep { .discard = true } << false
            << false;
        // The release at y 450 lies on the anchor's row, so the box keeps the last move's size:
        // from 300,450 to 900,900 gives 600 x 450.
        QTest::newRow("let go on the anchor's row keeps the last move")
            << QList<Event> { { 'P', 300, 450 }, { 'M', 900, 900 }, { 'R', 1800, 450 } } << false
            << TwipsRect { 300, 450, 600, 450 } << TwipsRect { 300, 450, 600, 450 } << placed << false << false;
        // Releasing on the anchor's column with no move in between keeps the one-twip box, yet it
        // is still placed rather than discarded.
        QTest::newRow("let go on the anchor's column without a move keeps one twip")
            << QList<Event> { { 'P', 300, 450 }, { 'R', 300, 1650 } } << false << TwipsRect { 300, 450, 1, 1 }
            << TwipsRect { 300, 450, 1, 1 } << placed << false << false;
        // Coordinates are not clamped to the image. From 300,450 to -45,900 gives left -45, width
        // 300 - (-45) = 345 and height 900 - 450 = 450.
        QTest::newRow("past the image's left edge")
            << QList<Event> { { 'P', 300, 450 }, { 'R', -45, 900 } } << false << TwipsRect { -45, 450, 345, 450 }
            << TwipsRect { -45, 450, 345, 450 } << placed << false << false;

        const TwipsRect fixedBox { 150, 300, 2925, 2925 };
        QTest::newRow("fixed: a press places the preview's size")
            << QList<Event> { { 'P', 150, 300 } } << true << fixedBox << fixedBox
            << SelectionStep { .outlines = true, .grabAreas = true, .compose = true, .show = true, .status = true }
            << false << false;
        // With a fixed size, a move changes nothing and returns an empty step.
        QTest::newRow("fixed: dragging does not change it")
            << QList<Event> { { 'P', 150, 300 }, { 'M', 900, 900 } } << true << fixedBox << fixedBox << SelectionStep {}
            << false << false;
        // The release at 900,900 still leaves the box at the press point 150,300.
        QTest::newRow("fixed: the release puts it at the press point")
            << QList<Event> { { 'P', 150, 300 }, { 'M', 900, 900 }, { 'R', 900, 900 } } << true << fixedBox << fixedBox
            << placed << false << false;

        // Grab-area coordinates: the press at 150, -300 of the grab area that stands at 300, 450.
        QList<Event> move = draw;
        // The box moves by the pointer's offset from the grab press. The move at 900,300 minus the
        // press at 450,150 is 450,150, which shifts 300,450 to 750,600.
        move << Event { 'p', 450, 150 } << Event { 'm', 900, 300 };
        QTest::newRow("moving: the outlines follow, the grab areas wait")
            << move << false << TwipsRect { 750, 600, 1500, 1200 } << drawn << following << false << true;
        move << Event { 'r', 3150, 1950 };
        // The release at 3150,1950 minus 450,150 gives an offset of 2700,1800, so the box lands at
        // 3000,2250 with its 1500 x 1200 size kept.
        QTest::newRow("moving: the release places all")
            << move << false << TwipsRect { 3000, 2250, 1500, 1200 } << TwipsRect { 3000, 2250, 1500, 1200 } << placed
            << false << false;
        QList<Event> hover = draw;
        // A move on a grab area with no grab press before it is just hovering, and only the status
        // changes.
        hover << Event { 'm', 600, 600 };
        QTest::newRow("passing over the box only rewrites the status")
            << hover << false << drawn << drawn << SelectionStep { .status = true } << false << false;
    }

    void sequences()
    {
        QFETCH(QList<Event>, events);
        QFETCH(bool, fixed);
        QFETCH(TwipsRect, box);
        QFETCH(TwipsRect, grab);
        QFETCH(SelectionStep, last);
        QFETCH(bool, drawing);
        QFETCH(bool, moving);
        // The optional fixed size goes only to press and release on the image; moves take none.
        const std::optional<QSizeF> size = fixed ? std::optional(QSizeF(2925, 2925)) : std::nullopt;
        SelectionBox selection;
        // Only the step of the last event is kept and checked.
        SelectionStep step;
        for (const Event &e : events) {
            switch (e.kind) {
            case 'P':
                step = selection.pressOnImage(e.x, e.y, size);
                break;
            case 'M':
                step = selection.moveOnImage(e.x, e.y);
                break;
            case 'R':
                step = selection.releaseOnImage(e.x, e.y, size);
                break;
            case 'p':
                step = selection.pressOnGrab(e.x, e.y);
                break;
            case 'm':
                step = selection.moveOnGrab(e.x, e.y);
                break;
            // Every other letter, including 'r', is treated as a release on a grab area.
            default:
                step = selection.releaseOnGrab(e.x, e.y);
                break;
            }
        }
        QCOMPARE(selection.box(), box);
        QCOMPARE(selection.grab(), grab);
        QCOMPARE(step, last);
        QCOMPARE(selection.DrawingSelection, drawing);
        QCOMPARE(selection.MovingSelection, moving);
    }

    void resizeKeepsThePlace()
    {
        SelectionBox selection;
        selection.pressOnImage(300, 450, std::nullopt);
        selection.releaseOnImage(1800, 1650, std::nullopt);
        // The parentheses keep the commas of the braced initialiser from splitting the QCOMPARE
        // macro's arguments. The resize keeps the top-left corner 300,450 and sets the new size.
        QCOMPARE(selection.resize(2970, 2970), (SelectionStep { .outlines = true, .grabAreas = true }));
        QCOMPARE(selection.box(), (TwipsRect { 300, 450, 2970, 2970 }));
        // After a resize, the grab areas match the box at once, with no release needed.
        QCOMPARE(selection.grab(), selection.box());
    }
};

QTEST_GUILESS_MAIN(TestSelectionBox)
#include "tst_selection_box.moc"
