// The viewer's start-up next to its floor, in one process: from building the window and running
// its load handler until the window is exposed, against a bare frameless window with the same
// picture and outline shown and exposed; and the start-up with a project file at the size limit
// against the one with a file of normal size. Each round closes its window again outside the timing.
// Meant for a real X server with a window manager (bench/run.sh starts both); the time on the
// clock is the figure, since most of a start-up is spent waiting for the X server and the window
// manager. The least of several repetitions is the figure.
//
// ViewerMenuRounds is the viewer in use: rounds of a favourites switch and a month change through
// the menu's items, with the private dirty memory (the pages the process wrote itself, from
// /proc/self/smaps_rollup) after 50 and after 500 rounds as counters. A calendar runs for months:
// after the first rounds have warmed the caches up, the memory must stay flat.

#include "files/profile_file.h"
#include "session/desktop_identity.h"
#include "session/fonts.h"
#include "viewer_startup.h"

#include "store/app_files.h"
#include "viewer/frm_menu.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{

using namespace kalmora;

void Figure(benchmark::internal::Benchmark *b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double> &v) {
        return *std::min_element(v.begin(), v.end());
    });
}

void Settle()
{
    // The previous round's window is gone from the server before the next starts.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Starts the viewer on `folder` once per iteration, up to the window exposed.
void TimeStartups(benchmark::State &state, const benchsupport::ViewerFolder &folder)
{
    for (auto _ : state) {
        benchsupport::Viewer viewer;
        if (!benchsupport::StartViewer(viewer, folder.path())) {
            state.SkipWithError("the viewer did not start");
            break;
        }
        state.PauseTiming();
        viewer.form.reset();
        Settle();
        state.ResumeTiming();
    }
}

void ViewerStartup(benchmark::State &state)
{
    benchsupport::ViewerFolder folder;
    TimeStartups(state, folder);
}
BENCHMARK(ViewerStartup)->Apply(Figure);

// The same start-up with the shown project's file grown to just under the read limit by short
// lines saved on Windows (Shift_JIS), after the values: its floor is ViewerStartup, the file of
// normal size.
void ViewerStartupLargeProjectFile(benchmark::State &state)
{
    benchsupport::ViewerFolder folder;
    {
        QFile file(store::ProjectFilePath(folder.path(), benchsupport::kDefaultProject));
        if (!file.open(QIODevice::Append))
            qFatal("cannot grow the project file");
        const QByteArray line("\x83\x81\x83\x82=\x82\xA0\r\n"); // "メモ=あ"
        QByteArray padding("[\x83\x81\x83\x82]\r\n");
        const qint64 room = platform::kMaxProfileFileSize - file.size();
        while (padding.size() + line.size() <= room)
            padding += line;
        file.write(padding);
    }
    TimeStartups(state, folder);
}
BENCHMARK(ViewerStartupLargeProjectFile)->Apply(Figure);

void FloorBareWindowStartup(benchmark::State &state)
{
    benchsupport::ViewerFolder folder;
    const QRegion outline = benchsupport::HeartOutline();
    for (auto _ : state) {
        std::unique_ptr<QWidget> window;
        if (!benchsupport::StartBareWindow(window, folder.picture(), outline)) {
            state.SkipWithError("the bare window was not exposed");
            break;
        }
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(FloorBareWindowStartup)->Apply(Figure);

void FloorBareWindowWithLabelsStartup(benchmark::State &state)
{
    benchsupport::ViewerFolder folder;
    const QRegion outline = benchsupport::HeartOutline();
    for (auto _ : state) {
        std::unique_ptr<QWidget> window;
        if (!benchsupport::StartBareWindow(window, folder.picture(), outline, 100)) {
            state.SkipWithError("the bare window was not exposed");
            break;
        }
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(FloorBareWindowWithLabelsStartup)->Apply(Figure);

// Sum of Private_Dirty of this process in KiB, -1 when it cannot be read.
long PrivateDirtyKiB()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return -1;
    long sum = -1;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith("Private_Dirty:"))
            sum = std::max(sum, 0L) + line.mid(14).trimmed().split(' ').value(0).toLong();
    }
    return sum;
}

void Key(Qt::Key key)
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
}

// As a user picks an item: a right click on the calendar pops the menu up, and once it is open
// the keys go down to submenu `submenu`, into it, down to `item` and choose it.
void PickFromMenu(viewer::Form1 &form, int submenu, int item)
{
    QTimer::singleShot(0, &form, [submenu, item] {
        for (int i = 0; i <= submenu; ++i)
            Key(Qt::Key_Down);
        Key(Qt::Key_Right);
        for (int i = 0; i < item; ++i)
            Key(Qt::Key_Down);
        Key(Qt::Key_Return);
    });
    const QPoint at(20, 20);
    QMouseEvent press(
        QEvent::MouseButtonPress, at, form.mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &press);
    QCoreApplication::processEvents();
}

void ViewerMenuRounds(benchmark::State &state)
{
    benchsupport::ViewerFolder folder;
    // A second project to switch to: the same picture and settings under another name.
    const QString second = QStringLiteral("二つ目");
    if (!QFile::copy(store::ProjectFilePath(folder.path(), benchsupport::kDefaultProject),
            store::ProjectFilePath(folder.path(), second))
        || !QFile::copy(folder.picture(), store::PictureFilePath(folder.path(), second))) {
        state.SkipWithError("cannot copy the second project");
        return;
    }
    benchsupport::Viewer viewer;
    if (!benchsupport::StartViewer(viewer, folder.path())) {
        state.SkipWithError("the viewer did not start");
        return;
    }
    viewer::frmMenu *menu = viewer.form->menu();
    if (menu->mNameCount() != 2) {
        state.SkipWithError("the favourites do not list the two projects");
        return;
    }
    int round = 0;
    const auto rounds = [&](int count) {
        for (int end = round + count; round < end; ++round) {
            PickFromMenu(*viewer.form, 0, round % 2); // お気に入り
            PickFromMenu(*viewer.form, 1, round % 3); // 表示月
        }
    };
    long after50 = 0;
    long after500 = 0;
    for (auto _ : state) {
        rounds(50);
        after50 = PrivateDirtyKiB();
        rounds(450);
        after500 = PrivateDirtyKiB();
    }
    // The last round picked project (round - 1) % 2 and month (round - 1) % 3.
    const int last = round - 1;
    if (viewer.form->CurrentProjectName() != menu->ProjectName(last % 2)
        || viewer.form->shownMonth() != menu->mMM(last % 3)->text())
        state.SkipWithError("the menu did not carry out the picks");
    state.counters["dirty_after_50_KiB"] = double(after50);
    state.counters["dirty_after_500_KiB"] = double(after500);
    state.counters["growth_KiB"] = double(after500 - after50);
}
BENCHMARK(ViewerMenuRounds)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::InstallFontSubstitutions();
    platform::SetUpDesktopIdentity(platform::Program::Viewer);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
