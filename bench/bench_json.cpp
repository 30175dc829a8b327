// The batch output in process: a computed chart written as its JSON line (a
// natal and a flow-hour chart), and a calendar day written as its date line.
// Together with bench_chart these split a batch line's cost into computing
// and writing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/batch_line.h"
#include "cli/chart_command.h"
#include "cli/date_command.h"
#include "core/date_entry.h"

using namespace ziwei;
using namespace ziwei::cli;

namespace {

// The job of one chart call given as its command-line words.
ChartJob JobOf(std::vector<std::string> words)
{
    CLI::App app;
    ChartOptions options;
    AddChartOptions(app, options);
    std::reverse(words.begin(), words.end());
    app.parse(words);
    return BuildChartJob(options, OutputFormat::Json);
}

void WriteChart(benchmark::State& state, std::vector<std::string> words)
{
    const ChartJob job = JobOf(std::move(words));
    const auto chart = std::make_unique<TChart>();
    TChartTexts texts;
    ComputeChartJob(job, *chart, texts);
    std::string out;
    for (auto _ : state) {
        out.clear();
        AppendChartOutput(job, *chart, texts, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

}  // namespace

static void BM_NatalChartJson(benchmark::State& state)
{
    WriteChart(state, {"--birth", "1984-2-2", "--hour-item", "5", "--gender", "female"});
}
static void BM_FlowHourChartJson(benchmark::State& state)
{
    WriteChart(state, {"--birth", "1984-2-2", "--hour-item", "5", "--gender", "female", "--type", "hour", "--target",
                       "2026-12-16", "--target-hour-item", "7"});
}
static void BM_CalendarDateLines(benchmark::State& state)
{
    std::string out;
    for (auto _ : state) {
        out.clear();
        int days = 0;
        for (TDateAnswer d = *CompleteGregorianDate({1864, 2, 8});; d = NextDateAnswer(d)) {
            AppendDateLine(out, d);
            ++days;
            if (d.GC == TGCDate{2103, 12, 31}) break;
        }
        state.counters["days"] = days;
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NatalChartJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlowHourChartJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalendarDateLines)->Unit(benchmark::kMillisecond);

// One batch line read into its job: by the batch's own line reader, with
// bare and with quoted words, and by CLI11 as any other line is.
static const char* const NatalBatchLine = "--birth 1984-2-2 --hour-item 5 --gender female";
static void BM_BatchLinePlain(benchmark::State& state)
{
    BatchLineParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.Parse(NatalBatchLine));
}
// The same line as people and scripts quote it.
static void BM_BatchLineQuoted(benchmark::State& state)
{
    BatchLineParser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.Parse("--birth '1984-2-2' --hour-item \"5\" --gender 'female'"));
}
static void BM_BatchLineCli11(benchmark::State& state)
{
    BatchLineParser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.ParseWithCli11(NatalBatchLine));
}
BENCHMARK(BM_BatchLinePlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchLineQuoted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchLineCli11)->Unit(benchmark::kMicrosecond);
