// Shapes a window the way the test's first argument says and reports on standard output what it
// saw: the message shown, whether the code after the call ran, and whether a closing handler ran.
// Modes: ok, index-10, index-minus-1, bad-record, no-window.

#include "core/dialogs.h"
#include "shapes/shape_region.h"
#include "shapes/window_shaping.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <cstdio>

namespace
{

// Flushing after each line makes every line reach the reading process even if the program ends
// without flushing stdout.
void Say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Only message() does anything: it prints text and title for the parent to check. The other three
// return empty strings or -1.
class PrintingDialogs final : public kalmora::platform::Dialogs
{
public:
    void message(QWidget *, const QString &text, const QString &title) override
    {
        Say(QStringLiteral("message: %1 | title: %2").arg(text, title));
    }
    QString input(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(QWidget *, const QString &, const QStringList &, const QString &) override { return {}; }
    std::int64_t chooseColour(QWidget *, std::uint32_t) override { return -1; }
};

// Printing from closeEvent shows in the output whether the close handler still ran after a failed
// shaping.
class Window final : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override
    {
        Say(QStringLiteral("closing handler ran"));
        QWidget::closeEvent(event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KALMORAV"));
    // With no argument the mode is empty, which falls through to the exit code 2 branch.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { Say(QStringLiteral("quit handler ran")); });

    using namespace kalmora::shapes;
    InitShapeRegions();
    PrintingDialogs dialogs;
    Window window;
    window.show();

    if (mode == QLatin1String("ok")) {
        ApplyShapeRegion(0, &window, dialogs);
    } else if (mode == QLatin1String("index-10")) {
        ApplyShapeRegion(10, &window, dialogs);
    } else if (mode == QLatin1String("index-minus-1")) {
        ApplyShapeRegion(-1, &window, dialogs);
    } else if (mode == QLatin1String("bad-record")) {
        // A copy of record 1 with its first two rects swapped, so only this copy is broken.
        ShapeRegion record = ShapeRegions()[1];
        std::swap(record.rects[0], record.rects[1]); // bands out of order
        ApplyShapeRecord(record, &window, dialogs);
    } else if (mode == QLatin1String("no-window")) {
        ApplyShapeRegion(0, nullptr, dialogs);
    } else {
        return 2;
    }
    // Printed only if the shaping call returned to its caller.
    Say(QStringLiteral("after the call"));
    window.close();
    // Queued, so quit runs only once exec() is running. Only then does the aboutToQuit handler
    // print its line.
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
