// How long the reading both programs share takes for each kind of the JPEG corpus: the good photos
// to their pixels, the hostile and damaged ones to their refusal (the 10,000-scan file and the
// files claiming 16384 x 16383 or 16000 x 16000 pixels must be refused in milliseconds).

#include "pictures/image_files.h"
#include "support/jpeg_corpus.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kalmora;

namespace
{

void ReadSample(benchmark::State &state, const testing::JpegSample &sample)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    if (!testing::WriteFile(path, sample.data)) {
        state.SkipWithError("cannot write the sample");
        return;
    }
    for (auto _ : state) {
        QString error;
        const QImage image = platform::ReadImageFile(path, &error);
        if (image.isNull() == sample.shown)
            state.SkipWithError("shown or refused against expectation");
        benchmark::DoNotOptimize(image);
    }
}

} // namespace

int main(int argc, char **argv)
{
    platform::ConfigureImageReading();
    for (const testing::JpegSample &sample : testing::JpegCorpus()) {
        benchmark::RegisterBenchmark(("ReadJpeg/" + sample.name.toStdString()).c_str(), ReadSample, sample)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
