#pragma once
// The least any program showing the viewer's calendar window must do, shared by the start-up
// benchmark, the memory probe and the stand-alone floor program: a frameless window with the same
// picture, read from the same file, and the same outline, shown, optionally with the calendar's
// hundred labels given their captions, colours and places directly.

#include "shapes/shape_region.h"
#include "shapes/window_shaping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace kalmora::benchsupport
{

// Handles events until the window is exposed; false after five seconds without.
inline bool WaitExposed(QWidget *widget)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake; // so that a lost expose cannot block the wait for ever
    wake.start(100);
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed())) {
        if (elapsed.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline QRegion HeartOutline()
{
    return shapes::RegionFromShape(shapes::ShapeRegions()[0]).value_or(QRegion());
}

// With `labels`, the window also shows that many labels in the calendar's font, each given its
// text, colour and place directly: what a calendar of labels costs at the least, the font database
// and the font included.
inline bool StartBareWindow(
    std::unique_ptr<QWidget> &window, const QString &picture, const QRegion &outline, int labels = 0)
{
    window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSize(7);
    for (int i = 0; i < labels; ++i) {
        // The captions of a calendar: a month, the weekdays, the days.
        static const QString weekdays = QStringLiteral("日月火水木金土");
        const QString caption = i == 0 ? QStringLiteral("2004/05")
            : i <= 7                   ? QString(weekdays[i - 1])
                                       : QString::number((i - 8) % 31 + 1);
        auto *label = new QLabel(caption, window.get());
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, i % 7 ? Qt::white : Qt::red);
        label->setPalette(palette);
        label->setGeometry(20 + (i % 7) * 30, 20 + (i / 7) * 14, 16, 13);
    }
    // Decoded on every start, as a new process must: a QPixmap made from the file name would come
    // from the toolkit's pixmap cache from the second start of the benchmark on.
    const QPixmap pixmap = QPixmap::fromImage(QImage(picture));
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, pixmap);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->resize(pixmap.size());
    window->setMask(outline);
    window->show();
    return !pixmap.isNull() && WaitExposed(window.get());
}

} // namespace kalmora::benchsupport
