// Drawing and moving the calendar, each next to its floor: setting the same hundred labels' text,
// colour and place (or place alone) directly. Months and places alternate so every round changes
// what is shown. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "calendar/calendar_labels.h"
#include "calendar/holiday_file.h"
#include "calendar/holidays.h"
#include "session/fonts.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{

using namespace kalmora;

// Builds a window with the calendar labels already showing May 2004, so each benchmark times only
// later changes. The fixed clock pins the current date, so every run draws the same calendar.
struct Viewer {
    QWidget window;
    platform::FixedClock clock { QDateTime(QDate(2004, 5, 12), QTime(12, 0)) };
    const calendar::ShownHolidays holidays;
    calendar::CalendarLabels labels { &window, calendar::CalendarHost::Viewer, clock, holidays,
        platform::TwipsPerPixel {} };
    Viewer()
    {
        window.resize(400, 300);
        // The labels are created once, before the first ShowCalendar, so no benchmark counts their
        // creation.
        labels.CreateCalendarLabels();
        labels.ShowCalendar(QStringLiteral("2004/05"), 0, 1200, 1200, 7);
    }
    // Collects 2 × (1 title + 7 weekdays + 42 days) = 100 labels. In set 1, the weekday labels
    // start at index 7 and the day labels at index 42.
    QList<QLabel *> drawn() const
    {
        QList<QLabel *> all;
        for (int set = 0; set < 2; ++set) {
            all << labels.titleLabel(set);
            for (int j = 0; j < 7; ++j)
                all << labels.weekdayLabel(7 * set + j);
            for (int k = 0; k < 42; ++k)
                all << labels.dayLabel(42 * set + k);
        }
        return all;
    }
};

// The least of several repetitions is the figure bench/run.sh reports.
void Figure(benchmark::internal::Benchmark *b)
{
    // Keeps the smallest time over the repetitions, so pauses caused by other programs drop out.
    b->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

void FloorSetHundredLabels(benchmark::State &state)
{
    Viewer viewer;
    const QList<QLabel *> labels = viewer.drawn();
    const QStringList texts[2] = { QStringLiteral("01 02 03 04 05 06 07 08 09 10").split(u' '),
        QStringLiteral("11 12 13 14 15 16 17 18 19 20").split(u' ') };
    const QColor colours[2] = { Qt::red, Qt::blue };
    int round = 0;
    for (auto _ : state) {
        // r alternates 0, 1, 0, 1, so each round differs from the one before it.
        const int r = round++ & 1;
        for (int i = 0; i < labels.size(); ++i) {
            QLabel *label = labels[i];
            // i % 10 cycles through the ten texts. The colour index (r + i) & 1 alternates from
            // label to label and flips each round: label 3 is blue in round 0 and red in round 1.
            label->setText(texts[r][i % 10]);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colours[(r + i) & 1]);
            label->setPalette(palette);
            // Lays the labels out as a 7-column grid, 20 px across and 14 px down. r shifts every
            // label by one pixel, so label 99 sits at (30 + r, 206).
            label->setGeometry(10 + r + (i % 7) * 20, 10 + (i / 7) * 14, 16, 13);
        }
    }
}
BENCHMARK(FloorSetHundredLabels)->Apply(Figure);

void ShowCalendarBothSets(benchmark::State &state)
{
    Viewer viewer;
    const QString months[2] = { QStringLiteral("2004/05"), QStringLiteral("2004/06") };
    int round = 0;
    for (auto _ : state)
        viewer.labels.ShowCalendar(months[round++ & 1], 0, 1200, 1200, 7);
}
BENCHMARK(ShowCalendarBothSets)->Apply(Figure);

void FloorMoveHundredLabels(benchmark::State &state)
{
    Viewer viewer;
    const QList<QLabel *> labels = viewer.drawn();
    int round = 0;
    for (auto _ : state) {
        const int r = round++ & 1;
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->move(10 + r + (i % 7) * 20, 10 + (i / 7) * 14);
    }
}
BENCHMARK(FloorMoveHundredLabels)->Apply(Figure);

void MoveCalendarBothSets(benchmark::State &state)
{
    Viewer viewer;
    int round = 0;
    for (auto _ : state)
        viewer.labels.MoveCalendar(0, 1200 + 15 * (round++ & 1), 1200);
}
BENCHMARK(MoveCalendarBothSets)->Apply(Figure);

// A whole year of holiday tests, the work of drawing twelve months.
void CheckHolidayYear(benchmark::State &state)
{
    for (auto _ : state) {
        int count = 0;
        // The loop ends when addDays reaches 2027, which makes 365 calls for 2026.
        for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1))
            count += calendar::CheckHoliday(d, true);
        // Keeps the loop's result alive, so the compiler cannot drop the holiday checks.
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(CheckHolidayYear)->Apply(Figure);

void HolidayNameYear(benchmark::State &state)
{
    for (auto _ : state) {
        qsizetype length = 0;
        for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1))
            length += calendar::HolidayName(d, true).size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(HolidayNameYear)->Apply(Figure);

// Start-up with a holiday list in the folder: a list the size of the published one (every holiday
// since 1955), and a damaged file just under the size limit whose every line is skipped.
void ReadHolidayFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holidays.csv"));
    QByteArray bytes = QStringLiteral("国民の祝日・休日月日,国民の祝日・休日名称\r\n").toUtf8();
    // Argument 0 writes a well-formed list: one "yyyy/M/d,name" line for every date from 1955 to
    // 2027 that HolidayName names.
    if (state.range(0) == 0) {
        for (QDate d(1955, 1, 1); d.year() <= 2027; d = d.addDays(1)) {
            const QString name = calendar::HolidayName(d, true);
            if (!name.isEmpty())
                bytes += (d.toString(QStringLiteral("yyyy/M/d,")) + name + QStringLiteral("\r\n")).toUtf8();
        }
    } else {
        // Repeats a fixed line of invalid bytes until the file is within 64 bytes of
        // kMaxHolidayFileBytes. Each line is shorter than that margin, so the file stays under the
        // limit.
        while (bytes.size() < calendar::kMaxHolidayFileBytes - 64)
            bytes += "\x82\xa0garbage,\xff\xfe\r\n";
    }
    QFile file(path);
    // A short write skips the benchmark rather than timing a partial list.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the list");
        return;
    }
    file.close();
    // Silences the warnings for the skipped lines, so logging stays out of the damaged-file
    // timing.
    QLoggingCategory::setFilterRules(QStringLiteral("kalmora.calendar.holidays.warning=false"));
    for (auto _ : state)
        benchmark::DoNotOptimize(calendar::ReadHolidayFile(path).coversYear(2000));
    state.SetLabel(state.range(0) == 0 ? "published list" : "damaged 1 MiB");
}
BENCHMARK(ReadHolidayFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Apply(Figure);

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform only when the variable is unset, so a real display can still be
    // chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Font substitutions are installed before any benchmark builds a Viewer.
    platform::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
