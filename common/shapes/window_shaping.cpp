#include "shapes/window_shaping.h"

#include "core/dialogs.h"
#include "core/process.h"
#include "shapes/region_check.h"
#include "shapes/shape_region.h"
#include "shapes/shapes_log.h"

#include <QCoreApplication>
#include <QRect>
#include <QVarLengthArray>
#include <QWidget>

namespace kalmora::shapes
{

namespace
{

// Shows the failure with one OK button; always false.
bool Fail(QWidget *window, platform::Dialogs &dialogs, const char *text)
{
    dialogs.message(window, QString::fromLatin1(text), QCoreApplication::applicationName());
    return false;
}

} // namespace

void SetShapeWindowSize(int index, QWidget *window, const platform::TwipsPerPixel &tpp)
{
    int widthTwips = 0;
    int heightTwips = 0;
    if (window == nullptr || !ShapeWindowSizeTwips(index, &widthTwips, &heightTwips))
        return;
    // Height first, then width; resize keeps the left and top edges where they are.
    window->resize(window->width(), platform::PixelsY(heightTwips, tpp));
    window->resize(platform::PixelsX(widthTwips, tpp), window->height());
}

QSize ShapeWindowSize(int index, const platform::TwipsPerPixel &tpp)
{
    int widthTwips = 0;
    int heightTwips = 0;
    if (!ShapeWindowSizeTwips(index, &widthTwips, &heightTwips))
        return {};
    return QSize(platform::PixelsX(widthTwips, tpp), platform::PixelsY(heightTwips, tpp));
}

std::optional<QRegion> RegionFromShape(const ShapeRegion &record)
{
    if (QString error; !CheckRegionData(record, &error)) {
        qCWarning(lcShapes, "region data refused: %s", qPrintable(error));
        return std::nullopt;
    }
    QVarLengthArray<QRect, kShapeCapacity> rects;
    for (int i = 0; i < record.rdh.nCount; ++i) {
        const RegionRect &r = record.rects[i];
        // Region rectangles end just outside (exclusive right and bottom); QRect's right() and
        // bottom() are inclusive, so build from the size.
        rects.append(QRect(QPoint(r.left, r.top), QSize(r.right - r.left, r.bottom - r.top)));
    }
    // The check above guarantees the y-x banded, non-touching order that setRects expects.
    QRegion region;
    region.setRects(rects.constData(), static_cast<int>(rects.size()));
    return region;
}

bool ApplyShapeRecord(const ShapeRegion &record, QWidget *window, platform::Dialogs &dialogs)
{
    const std::optional<QRegion> region = RegionFromShape(record);
    if (!region)
        return Fail(window, dialogs, kRegionDataFailure);
    if (window == nullptr)
        return Fail(window, dialogs, kWindowRegionFailure);
    window->setMask(*region); // replaces the previous mask
    if (window->mask() != *region)
        return Fail(window, dialogs, kWindowRegionFailure);
    return true;
}

bool ApplyShapeRegion(int index, QWidget *window, platform::Dialogs &dialogs)
{
    // No record exists for an index outside the table: that is a failure to read region data.
    if (index < 0 || index >= kShapeCount)
        return Fail(window, dialogs, kRegionDataFailure);
    return ApplyShapeRecord(ShapeRegions()[index], window, dialogs);
}

} // namespace kalmora::shapes
