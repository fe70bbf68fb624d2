// The favourites with 10,000 projects: listing them in the menu and opening it down to one project's
// group, against the floor of making 10,000 plain menu items in one menu (what the list costs
// however it is arranged). Offscreen; the least of several repetitions is the figure.

#include "viewer/frm_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{

using namespace kalmora;

constexpr int kProjects = 10000;

void Figure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->ComputeStatistics("min", [](const std::vector<double> &v) {
        return *std::min_element(v.begin(), v.end());
    });
}

QStringList Names()
{
    QStringList names;
    for (int i = 0; i < kProjects; ++i)
        names << QStringLiteral("案件%1").arg(i, 5, 10, QLatin1Char('0'));
    return names;
}

// Shows `menu` and lays it out, as the pointer opening it would.
void Open(QMenu *menu)
{
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
}

void FavouritesTenThousand(benchmark::State &state)
{
    const QStringList names = Names();
    for (auto _ : state) {
        viewer::frmMenu menu;
        menu.ListProjects(names);
        menu.CheckProject(names.at(kProjects / 2));
        // Down to the group of the last project.
        QMenu *open = menu.mOkiniiri();
        while (open) {
            Open(open);
            QAction *last = open->actions().last();
            open = last->menu();
        }
    }
}
BENCHMARK(FavouritesTenThousand)->Apply(Figure);

void FloorTenThousandItems(benchmark::State &state)
{
    const QStringList names = Names();
    for (auto _ : state) {
        QMenu menu;
        for (const QString &name : names) {
            auto *item = new QAction(name, &menu);
            item->setCheckable(true);
            menu.addAction(item);
        }
    }
}
BENCHMARK(FloorTenThousandItems)->Apply(Figure);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
