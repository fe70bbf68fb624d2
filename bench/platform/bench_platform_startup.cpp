// Installing the toolkit's Japanese catalogue, which both programs do at start-up, next to its
// floor: opening and mapping the same catalogue file and nothing else.

#include "session/toolkit_translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <benchmark/benchmark.h>

namespace
{

void InstallTranslations(benchmark::State &state)
{
    for (auto _ : state) {
        const bool installed = kalmora::platform::InstallToolkitTranslations(*QCoreApplication::instance());
        benchmark::DoNotOptimize(installed);
        state.PauseTiming();
        // Each round starts without a catalogue, as a program's start does.
        for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(InstallTranslations)->Unit(benchmark::kMicrosecond);

void FloorMapCatalogue(benchmark::State &state)
{
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no catalogue installed");
            break;
        }
        benchmark::DoNotOptimize(file.map(0, file.size()));
    }
}
BENCHMARK(FloorMapCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
