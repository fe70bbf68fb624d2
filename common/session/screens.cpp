/*
 * Reports the primary screen and the screens sharing its coordinate space in twips, converting
 * logical-pixel geometry with a per-axis twips-per-pixel factor. Each query first checks that a
 * QGuiApplication exists; the rectangle lists then fall back to one 1024 x 768 screen at the
 * origin, so they are never empty, and the primary screen, when there is one, comes first.
 */
#include "session/screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kalmora::platform
{

namespace
{

QRect ToTwips(const QRect &pixels, const TwipsPerPixel &tpp)
{
    return { TwipsX(pixels.x(), tpp), TwipsY(pixels.y(), tpp), TwipsX(pixels.width(), tpp),
        TwipsY(pixels.height(), tpp) };
}

// The screens of the desktop the programs' windows go on: the primary screen and those beside it in
// one coordinate space. Separate X screens (no Xinerama) each have a desktop of their own, with
// coordinates that overlap the others': a window on the default one can never reach them.
QList<QScreen *> DesktopScreens(QScreen *primary)
{
    return primary ? primary->virtualSiblings() : QGuiApplication::screens();
}

QScreen *PrimaryScreen()
{
    // No application, or a QCoreApplication without a GUI, gives null here rather than asking for
    // a screen.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    return QGuiApplication::primaryScreen();
}

int TwipsPerPixelAt(double dpi)
{
    // Written as a negation so that NaN, zero and negative DPI all take the 96-DPI factor of 15.
    if (!(dpi > 0.0))
        return 15;
    // 96 DPI gives 1440/96 = 15 and 144 DPI gives 10; above 2880 DPI the rounding reaches 0, so it
    // is held at 1.
    const int tpp = int(std::lround(1440.0 / dpi));
    return tpp < 1 ? 1 : tpp;
}

} // namespace

TwipsPerPixel ScreenTwipsPerPixel()
{
    QScreen *screen = PrimaryScreen();
    if (screen == nullptr)
        return {};
    return { TwipsPerPixelAt(screen->logicalDotsPerInchX()), TwipsPerPixelAt(screen->logicalDotsPerInchY()) };
}

QSize ScreenSizeTwips(const TwipsPerPixel &tpp)
{
    QScreen *screen = PrimaryScreen();
    const QSize pixels = screen != nullptr ? screen->size() : QSize(1024, 768);
    return { TwipsX(pixels.width(), tpp), TwipsY(pixels.height(), tpp) };
}

std::vector<QRect> ScreenRectsTwips(const TwipsPerPixel &tpp)
{
    std::vector<QRect> rects;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        QScreen *primary = QGuiApplication::primaryScreen();
        if (primary != nullptr)
            rects.push_back(ToTwips(primary->geometry(), tpp));
        // The siblings include the primary screen itself; it is skipped so that it appears only
        // once, at the front.
        for (QScreen *screen : DesktopScreens(primary)) {
            if (screen != primary)
                rects.push_back(ToTwips(screen->geometry(), tpp));
        }
    }
    if (rects.empty())
        rects.push_back(ToTwips(QRect(0, 0, 1024, 768), tpp));
    return rects;
}

QRect PrimaryScreenTwips(const TwipsPerPixel &tpp)
{
    // ScreenRectsTwips always adds a fallback rectangle, so front() has an element.
    return ScreenRectsTwips(tpp).front();
}

std::vector<QRect> WorkAreasTwips(const TwipsPerPixel &tpp)
{
    std::vector<QRect> rects;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        QScreen *primary = QGuiApplication::primaryScreen();
        const auto add = [&](QScreen *screen) {
            const QRect area = screen->availableGeometry();
            // An empty available area counts as the whole screen.
            rects.push_back(ToTwips(area.isEmpty() ? screen->geometry() : area, tpp));
        };
        if (primary != nullptr)
            add(primary);
        for (QScreen *screen : DesktopScreens(primary)) {
            if (screen != primary)
                add(screen);
        }
    }
    // With no GUI application there are no work areas, so the whole-screen list stands in.
    return rects.empty() ? ScreenRectsTwips(tpp) : rects;
}

} // namespace kalmora::platform
