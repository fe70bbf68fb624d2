/*
 * A framed label that shows one colour, packed in the low 24 bits of an integer, as its filled
 * window background.
 */
#include "colour_swatch.h"

#include "core/colour.h"
#include "session/qt_colour.h"

namespace kalmora::maker
{

ColourSwatch::ColourSwatch(std::uint32_t bgr, QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    setColour(bgr);
}

void ColourSwatch::setColour(std::uint32_t bgr)
{
    // Bits above the low 24 are dropped: 0xFF123456 is kept as 0x123456.
    m_colour = bgr & 0xffffff;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::ToQColor(m_colour));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

} // namespace kalmora::maker
