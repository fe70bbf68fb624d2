// The maker's work on a 24-megapixel photo, each figure next to its floor in the same run: the
// least work any program doing the same job has to do on this machine.
//
//   MakerOpen/FloorDecode          open a 6000 x 4000 JPEG up to the composed preview, against
//                                  decoding the file once with QImageReader
//   MakerScaleHalf/FloorScaleHalf  redraw the canvas at 50 %, against one smooth QImage::scaled
//   MakerDrawMove, MakerBoxMove    one mouse move while drawing or moving the selection box, on the
//                                  big photo and on a 640 x 480 picture (the cost must not depend on
//                                  the picture)
//   MakerPreview/FloorScaleRect    compose the 256 x 256 preview from a 3000 x 2000 selection, against
//                                  one smooth scale of that rectangle of the canvas
//   MakerScaleStep, MakerShapeStep, MakerColourChange, MakerSelectionDrop, MakerCalendarMove
//                                  one step of the settings dialog or the box on the big photo, up to
//                                  the repaint of the widgets that show it (each with a 400 x 300 box and
//                                  with one over nearly the whole photo), on the clock (the goal is one frame of a
//                                  60 Hz screen, 16.7 ms), against FloorPaintViewport: painting the
//                                  800 x 600 viewport once from the decoded photo; MakerScaleStepBlocking
//                                  is the scale step with the smooth scale made before the repaint
//
// The photo is made here: smooth gradients, a few soft shapes and sensor-like noise, saved as a
// JPEG of quality 90, so that its decoding costs what a camera's picture costs. The windows are the
// real ones on the offscreen platform, at 15 twips per pixel; mouse input goes to the widget it is
// meant for, as the window system delivers it while a button is held.

#include "core/clock.h"
#include "frm_main.h"
#include "frm_sub.h"
#include "image_canvas.h"
#include "preview_box.h"
#include "session/fonts.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace
{

using namespace kalmora;

constexpr QSize kPhotoSize(6000, 4000);
constexpr QSize kSmallSize(640, 480);

QImage PhotoLikeImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator noise(20040512);
    const double w = size.width();
    const double h = size.height();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double fy = y / h;
        for (int x = 0; x < size.width(); ++x) {
            const double fx = x / w;
            // Sky above a horizon, a soft sun, hills with a texture of leaves.
            const double hill = 0.55 + 0.08 * std::sin(fx * 9.0) + 0.03 * std::sin(fx * 37.0);
            double r, g, b;
            if (fy < hill) {
                r = 90 + 120 * fy;
                g = 140 + 90 * fy;
                b = 230 - 40 * fy;
                const double dx = fx - 0.7, dy = fy - 0.2;
                const double sun = std::exp(-(dx * dx + dy * dy) * 90.0);
                r += 150 * sun;
                g += 120 * sun;
                b += 40 * sun;
            } else {
                const double leaves = std::sin(x * 0.21) * std::sin(y * 0.17) + std::sin((x + y) * 0.05);
                r = 60 + 25 * leaves + 40 * fy;
                g = 110 + 35 * leaves - 30 * fy;
                b = 40 + 10 * leaves;
            }
            const int n = int(noise.bounded(17)) - 8;
            line[x]
                = qRgb(std::clamp(int(r) + n, 0, 255), std::clamp(int(g) + n, 0, 255), std::clamp(int(b) + n, 0, 255));
        }
    }
    return image;
}

// The pictures are made once for the whole run.
struct Pictures {
    QTemporaryDir dir;
    QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    QString small = dir.filePath(QStringLiteral("small.jpg"));
    Pictures()
    {
        if (!PhotoLikeImage(kPhotoSize).save(photo, "JPEG", 90) || !PhotoLikeImage(kSmallSize).save(small, "JPEG", 90))
            qFatal("cannot write the benchmark's pictures");
    }
};

const Pictures &pictures()
{
    static Pictures made;
    return made;
}

// A maker in a temporary application folder, started as main() does, with an 800 x 600 viewport.
struct Maker {
    QTemporaryDir app;
    platform::FixedClock clock { QDateTime(QDate(2004, 5, 12), QTime(15, 30, 45)) };
    const calendar::ShownHolidays holidays;
    testsupport::ScriptedDialogs dialogs;
    maker::frmMain window { maker::MakerContext { app.path(), clock, holidays, dialogs, { 15, 15 } } };

    Maker()
    {
        window.show();
        const QSize client(800 + 17, 600 + 17); // the viewport and the two scroll bars
        window.resize(window.size() - window.centralWidget()->size() + client);
        QCoreApplication::processEvents();
    }
    // Decoding runs on a thread of its own; the picture arrives as an event.
    void waitForImage()
    {
        while (window.imageLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    void load(const QString &path)
    {
        window.LoadImageFile(path);
        waitForImage();
        QCoreApplication::processEvents();
        if (!dialogs.messages().isEmpty())
            qFatal("the maker could not load %s: %s", qPrintable(path), qPrintable(dialogs.messages().join(u' ')));
    }
    maker::ImageCanvas *canvas() const { return window.centralWidget()->findChild<maker::ImageCanvas *>(); }
    QWidget *grabArea() const { return window.centralWidget()->findChild<QWidget *>(QStringLiteral("LBox_0")); }
};

// Every figure counts the processor time of the whole process, the threads that Qt's smooth
// scaling starts included: on a busy machine that is what stays put, while the time on the clock
// also holds the waits for other programs. The least of several repetitions is the figure.
void Figure(benchmark::internal::Benchmark *b)
{
    b->MeasureProcessCPUTime()->ComputeStatistics(
        "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

void Mouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void MakerOpen(benchmark::State &state)
{
    const QString path = pictures().photo;
    Maker maker;
    for (auto _ : state) {
        maker.window.LoadImageFile(path);
        maker.waitForImage();
        // Up to what the user sees: the canvas and the preview painted.
        QCoreApplication::processEvents();
    }
    if (maker.window.settingsDialog()->Picture2()->picture().isNull())
        state.SkipWithError("no preview was composed");
}
BENCHMARK(MakerOpen)->Apply(Figure)->Unit(benchmark::kMillisecond);

void FloorDecode(benchmark::State &state)
{
    const QString path = pictures().photo;
    QImageReader::setAllocationLimit(2048);
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(FloorDecode)->Apply(Figure)->Unit(benchmark::kMillisecond);

void MakerScaleHalf(benchmark::State &state)
{
    Maker maker;
    maker.load(pictures().photo);
    for (auto _ : state) {
        maker.window.ApplyImageScale(50);
        state.PauseTiming();
        maker.window.ApplyImageScale(100); // back to the picture itself, which costs nothing
        state.ResumeTiming();
    }
    if (maker.canvas()->picture().size() != kPhotoSize)
        state.SkipWithError("the canvas was not redrawn");
}
BENCHMARK(MakerScaleHalf)->Apply(Figure)->Unit(benchmark::kMillisecond);

void FloorScaleHalf(benchmark::State &state)
{
    const QImage photo = QImageReader(pictures().photo).read();
    for (auto _ : state) {
        QImage half = photo.scaled(kPhotoSize / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(half.constBits());
    }
}
BENCHMARK(FloorScaleHalf)->Apply(Figure)->Unit(benchmark::kMillisecond);

// One mouse move and the repainting it causes, the box alternating between two places.
void MoveLoop(benchmark::State &state, Maker &maker, QWidget *target, QPoint a, QPoint b)
{
    int round = 0;
    for (auto _ : state) {
        Mouse(target, QEvent::MouseMove, (round++ & 1) ? b : a);
        QCoreApplication::processEvents();
    }
    maker.window.ShowSelectionStatus();
}

QString PictureOfArgument(const benchmark::State &state)
{
    return state.range(0) == kPhotoSize.width() ? pictures().photo : pictures().small;
}

void MakerDrawMove(benchmark::State &state)
{
    Maker maker;
    maker.load(PictureOfArgument(state));
    QWidget *canvas = maker.canvas();
    Mouse(canvas, QEvent::MouseButtonPress, QPoint(100, 80));
    MoveLoop(state, maker, canvas, QPoint(400, 300), QPoint(403, 302));
    Mouse(canvas, QEvent::MouseButtonRelease, QPoint(403, 302));
}
BENCHMARK(MakerDrawMove)
    ->Arg(kPhotoSize.width())
    ->Arg(kSmallSize.width())
    ->Apply(Figure)
    ->Unit(benchmark::kMicrosecond);

void MakerBoxMove(benchmark::State &state)
{
    Maker maker;
    maker.load(PictureOfArgument(state));
    QWidget *canvas = maker.canvas();
    Mouse(canvas, QEvent::MouseButtonPress, QPoint(100, 80));
    Mouse(canvas, QEvent::MouseButtonRelease, QPoint(400, 300));
    QWidget *grab = maker.grabArea();
    if (!grab || !grab->isVisible()) {
        state.SkipWithError("no grab area over the box");
        return;
    }
    Mouse(grab, QEvent::MouseButtonPress, QPoint(50, 50));
    MoveLoop(state, maker, grab, QPoint(60, 55), QPoint(63, 57));
    Mouse(grab, QEvent::MouseButtonRelease, QPoint(63, 57));
}
BENCHMARK(MakerBoxMove)->Arg(kPhotoSize.width())->Arg(kSmallSize.width())->Apply(Figure)->Unit(benchmark::kMicrosecond);

constexpr QRect kSelection(1000, 900, 3000, 2000);

void MakerPreview(benchmark::State &state)
{
    Maker maker;
    maker.load(pictures().photo);
    QWidget *canvas = maker.canvas();
    Mouse(canvas, QEvent::MouseButtonPress, kSelection.topLeft());
    Mouse(canvas, QEvent::MouseMove, kSelection.topLeft() + QPoint(kSelection.width(), kSelection.height()));
    Mouse(canvas, QEvent::MouseButtonRelease, kSelection.topLeft() + QPoint(kSelection.width(), kSelection.height()));
    const maker::TwipsRect box = maker.window.selectionRect();
    const QSize preview = maker.window.settingsDialog()->Picture2()->size();
    if (QRect(box.left / 15, box.top / 15, box.width / 15, box.height / 15) != kSelection
        || preview != QSize(256, 256)) {
        state.SkipWithError("the selection or the preview is not the one measured");
        return;
    }
    for (auto _ : state)
        maker.window.CopySelectionToPreview();
}
BENCHMARK(MakerPreview)->Apply(Figure)->Unit(benchmark::kMillisecond);

void FloorScaleRect(benchmark::State &state)
{
    const QImage photo = QImageReader(pictures().photo).read().convertToFormat(QImage::Format_RGB32);
    for (auto _ : state) {
        // The rectangle in place, without a copy of its pixels.
        const QImage part(photo.constScanLine(kSelection.top()) + kSelection.left() * 4, kSelection.width(),
            kSelection.height(), photo.bytesPerLine(), photo.format());
        QImage scaled = part.scaled(QSize(256, 256), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(FloorScaleRect)->Apply(Figure)->Unit(benchmark::kMillisecond);

// The interaction steps: what the user waits for is the time on the clock until the repaint, the
// smooth scale on its worker thread excluded. A step is timed until every widget that shows its
// result has received its paint event (the offscreen platform paints into its backing store then,
// as a screen's platform does before it flushes): a step whose widgets are still to be painted when
// processEvents returns is not counted as done.
void Step(benchmark::internal::Benchmark *b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double> &v) {
        return *std::min_element(v.begin(), v.end());
    });
}

// The steps are measured with a small box and with a box over nearly the whole photo: composing the
// preview from a selection of 24 million pixels is the costliest case of every step that composes.
void StepBoxes(benchmark::internal::Benchmark *b)
{
    b->Apply(Step)->ArgName("box")->Arg(400)->Arg(kPhotoSize.width());
}

// Counts the paint events of the widgets a step must repaint.
class PaintWatch : public QObject
{
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;

    // Handles events until each of `widgets` was painted; false when one was not within a second.
    bool processUntilPainted(std::initializer_list<const QWidget *> widgets)
    {
        m_waiting.assign(widgets.begin(), widgets.end());
        QCoreApplication::processEvents();
        QDeadlineTimer deadline(1000);
        while (!m_waiting.empty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return m_waiting.empty();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            std::erase(m_waiting, watched);
        return false;
    }

private:
    std::vector<const QObject *> m_waiting;
};

// The big photo loaded and a box drawn on it: 400 x 300, or (`side` 6000) over all of the photo but
// a margin of 100 and 80 pixels, 22 million pixels.
struct MakerWithBox : Maker {
    PaintWatch paints;
    explicit MakerWithBox(int side)
    {
        load(pictures().photo);
        const QPoint from(100, 80);
        const QPoint to = side >= kPhotoSize.width() ? QPoint(kPhotoSize.width() - 100, kPhotoSize.height() - 80)
                                                     : from + QPoint(side, side * 3 / 4);
        Mouse(canvas(), QEvent::MouseButtonPress, from);
        Mouse(canvas(), QEvent::MouseMove, to);
        Mouse(canvas(), QEvent::MouseButtonRelease, to);
        QCoreApplication::processEvents();
        waitForPreview();
    }
    maker::frmSub *sub() const { return window.settingsDialog(); }
    QWidget *preview() const { return sub()->Picture2(); }
    // The smooth preview of the last step in and shown, outside the timing.
    void waitForPreview()
    {
        window.FinishPreview();
        QCoreApplication::processEvents();
    }
    bool repainted(std::initializer_list<const QWidget *> widgets) { return paints.processUntilPainted(widgets); }
};

void MakerScaleStep(benchmark::State &state)
{
    MakerWithBox maker(int(state.range(0)));
    QComboBox *scales = maker.sub()->Combo4();
    int round = 0;
    for (auto _ : state) {
        scales->setCurrentIndex((round++ & 1) ? 3 : 2); // 80 % and 70 %
        if (!maker.repainted({ maker.canvas(), maker.preview() })) {
            state.SkipWithError("the step was not repainted");
            break;
        }
        state.PauseTiming();
        // The smooth picture in and shown before the next step.
        maker.window.FinishImageScale();
        maker.waitForPreview();
        state.ResumeTiming();
    }
    if (maker.canvas()->showsQuickScale() || maker.canvas()->picture().isNull())
        state.SkipWithError("the smooth picture did not arrive");
}
BENCHMARK(MakerScaleStep)->Apply(StepBoxes);

// The same step with the smooth scale made on the window's thread before the repaint, as a load
// does: what a step cost before the quick picture.
void MakerScaleStepBlocking(benchmark::State &state)
{
    MakerWithBox maker(400);
    int round = 0;
    for (auto _ : state) {
        maker.window.ApplyImageScale((round++ & 1) ? 70 : 80);
        maker.window.CopySelectionToPreview();
        maker.window.FinishPreview();
        if (!maker.repainted({ maker.canvas(), maker.preview() })) {
            state.SkipWithError("the step was not repainted");
            break;
        }
    }
}
BENCHMARK(MakerScaleStepBlocking)->Apply(Step);

void MakerShapeStep(benchmark::State &state)
{
    MakerWithBox maker(int(state.range(0)));
    QComboBox *shapes = maker.sub()->Combo3();
    int round = 0;
    for (auto _ : state) {
        shapes->setCurrentIndex((round++ & 1) ? 0 : 4); // star and heart
        if (!maker.repainted({ maker.preview() })) {
            state.SkipWithError("the step was not repainted");
            break;
        }
        state.PauseTiming();
        maker.waitForPreview();
        state.ResumeTiming();
    }
}
BENCHMARK(MakerShapeStep)->Apply(StepBoxes);

void MakerColourChange(benchmark::State &state)
{
    MakerWithBox maker(int(state.range(0)));
    auto *button = maker.sub()->findChild<QPushButton *>(QStringLiteral("Command2"));
    if (!button) {
        state.SkipWithError("no background colour button");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        maker.dialogs.queueColour((round++ & 1) ? 0x00ff00 : 0x0000ff);
        button->click();
        if (!maker.repainted({ maker.preview() })) {
            state.SkipWithError("the step was not repainted");
            break;
        }
        state.PauseTiming();
        maker.waitForPreview();
        state.ResumeTiming();
    }
}
BENCHMARK(MakerColourChange)->Apply(StepBoxes);

void MakerSelectionDrop(benchmark::State &state)
{
    MakerWithBox maker(int(state.range(0)));
    QWidget *grab = maker.grabArea();
    if (!grab || !grab->isVisible()) {
        state.SkipWithError("no grab area over the box");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // Pressed, moved and let go: the preview is composed at the release. The whole-photo box
        // moves out of the photo and back (the preview shows the background where it is out).
        const QPoint by = (round++ & 1) ? QPoint(-7, -5) : QPoint(7, 5);
        Mouse(grab, QEvent::MouseButtonPress, QPoint(50, 50));
        Mouse(grab, QEvent::MouseMove, QPoint(50, 50) + by);
        Mouse(grab, QEvent::MouseButtonRelease, QPoint(50, 50) + by);
        if (!maker.repainted({ maker.preview() })) {
            state.SkipWithError("the step was not repainted");
            break;
        }
        state.PauseTiming();
        maker.waitForPreview();
        state.ResumeTiming();
    }
}
BENCHMARK(MakerSelectionDrop)->Apply(StepBoxes);

void MakerCalendarMove(benchmark::State &state)
{
    MakerWithBox maker(int(state.range(0)));
    QScrollBar *bar = maker.sub()->HScroll1();
    int round = 0;
    for (auto _ : state) {
        bar->setValue((round++ & 1) ? 900 : 1500);
        if (!maker.repainted({ maker.preview() })) {
            state.SkipWithError("the step was not repainted");
            break;
        }
    }
}
BENCHMARK(MakerCalendarMove)->Apply(StepBoxes);

void FloorPaintViewport(benchmark::State &state)
{
    const QImage photo = QImageReader(pictures().photo).read().convertToFormat(QImage::Format_RGB32);
    QImage viewport(800, 600, QImage::Format_RGB32);
    int round = 0;
    for (auto _ : state) {
        QPainter painter(&viewport);
        painter.drawImage(0, 0, photo, (round++ & 1) ? 1000 : 1007, 900, 800, 600);
        painter.end();
        benchmark::DoNotOptimize(viewport.constBits());
    }
}
BENCHMARK(FloorPaintViewport)->Apply(Step);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
