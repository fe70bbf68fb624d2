// Reading a project and writing one value, each next to its floor: the same file read once
// with QFile, and a bare write-and-rename of the same bytes.

#include "files/profile_file.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

using namespace kalmora;

struct Project {
    QTemporaryDir dir;
    Project()
    {
        for (const char *key : store::kProjectKeys)
            store::WriteProjectValue(dir.path(), QStringLiteral("p"), QStringLiteral("Settings"), QLatin1String(key),
                QStringLiteral("16777215"));
    }
    QString path() const { return store::ProjectFilePath(dir.path(), QStringLiteral("p")); }
};

void FloorReadFileOnce(benchmark::State &state)
{
    Project project;
    for (auto _ : state) {
        QFile file(project.path());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(FloorReadFileOnce);

// Ten values, each read on its own: the viewer loading a project.
void ReadProjectSettings(benchmark::State &state)
{
    Project project;
    for (auto _ : state)
        benchmark::DoNotOptimize(store::ReadProjectSettings(project.dir.path(), QStringLiteral("p")));
}
BENCHMARK(ReadProjectSettings);

void FloorSaveFile(benchmark::State &state)
{
    Project project;
    QFile source(project.path());
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    for (auto _ : state) {
        QSaveFile file(project.path());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    }
}
BENCHMARK(FloorSaveFile);

// The viewer writing its window position after a drag: a changed value, then the same again.
void WriteChangedValue(benchmark::State &state)
{
    Project project;
    int value = 0;
    for (auto _ : state)
        platform::WriteProfileString(project.path(), "Settings", "VXX", QString::number(++value));
}
BENCHMARK(WriteChangedValue);

void WriteSameValue(benchmark::State &state)
{
    Project project;
    for (auto _ : state)
        platform::WriteProfileString(project.path(), "Settings", "VXX", "16777215");
}
BENCHMARK(WriteSameValue);

// Start-up meeting a settings file of a million lines (far beyond the size limit): it must be
// turned away without being read; and one just under the limit, read whole.
void ReadFileOfMillionLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ini"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray line("Memo=xxxxxxxx\r\n");
        QByteArray block;
        for (int i = 0; i < 1000; ++i)
            block += line;
        file.write("[Settings]\r\n");
        for (int i = 0; i < 1000; ++i)
            file.write(block);
        file.write("VXX=1\r\n");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadProfileString(path, "Settings", "VXX"));
}
BENCHMARK(ReadFileOfMillionLines);

void ReadFileAtSizeLimit(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limit.ini"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray bytes("[Settings]\r\n");
        while (bytes.size() < platform::kMaxProfileFileSize - 16)
            bytes += "Memo=xxxxxxxx\r\n";
        file.write(bytes.left(platform::kMaxProfileFileSize - 10) + "\r\nVXX=1\r\n");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadProfileString(path, "Settings", "VXX"));
}
BENCHMARK(ReadFileAtSizeLimit)->Unit(benchmark::kMillisecond);

// A project file grown to just under the read limit by short lines saved on Windows (Shift_JIS):
// the ten values read as the viewer's start reads them, next to reading the file's bytes once.
struct LargeProject : Project {
    LargeProject()
    {
        QFile file(path());
        file.open(QIODevice::Append);
        const QByteArray line("\x83\x81\x83\x82=\x82\xA0\r\n"); // "メモ=あ"
        QByteArray padding("[\x83\x81\x83\x82]\r\n");
        const qint64 room = platform::kMaxProfileFileSize - file.size();
        while (padding.size() + line.size() <= room)
            padding += line;
        file.write(padding);
    }
};

void FloorReadLargeFileOnce(benchmark::State &state)
{
    LargeProject project;
    for (auto _ : state) {
        QFile file(project.path());
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(FloorReadLargeFileOnce)->Unit(benchmark::kMillisecond);

void ReadProjectSettingsOfLargeFile(benchmark::State &state)
{
    LargeProject project;
    for (auto _ : state)
        benchmark::DoNotOptimize(store::ReadProjectSettings(project.dir.path(), QStringLiteral("p")));
}
BENCHMARK(ReadProjectSettingsOfLargeFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
