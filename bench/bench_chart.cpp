// One chart computed and composed into its fourteen texts, as the compute
// button does: a natal chart and a flow-hour chart.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/chart_texts.h"
#include "core/date_entry.h"
#include "core/engine.h"

using namespace ziwei;

namespace {

// The birth is the same for each pType; a target moment is added only for types from PTypeDecade
// upwards, so a natal request leaves its C_ fields as TChartRequest starts them.
TChartRequest RequestOf(int pType)
{
    TChartRequest r;
    const auto birth = CompleteGregorianDate({1984, 2, 2});
    if (!birth) throw std::logic_error("birth date out of range");
    StoreDate(*birth, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    // Takes the day's Gon that StoreDate has just stored, so the date has to come first; the
    // target below keeps the same order.
    StoreHour(r.B_Day.Gon, 5, r.B_Hr);
    r.IsFemale = true;
    r.PType = pType;
    if (pType >= PTypeDecade) {
        const auto target = CompleteGregorianDate({2026, 12, 16});
        if (!target) throw std::logic_error("target date out of range");
        StoreDate(*target, r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
        StoreHour(r.C_Day.Gon, 7, r.C_Hr);
    }
    return r;
}

void ComputeAndCompose(benchmark::State& state, int pType)
{
    // Request, chart and texts are set up before the loop: each pass overwrites the same objects,
    // and only computing and composing are timed.
    const TChartRequest req = RequestOf(pType);
    TChart chart;
    TChartTexts texts;
    for (auto _ : state) {
        ComputeChart(req, chart);
        ComposeChartTexts(chart, req, texts);
        benchmark::DoNotOptimize(texts.PalaceText[1].data());
    }
}

}  // namespace

static void BM_NatalChart(benchmark::State& state) { ComputeAndCompose(state, PTypeNatal); }
static void BM_FlowHourChart(benchmark::State& state) { ComputeAndCompose(state, PTypeHour); }
// Five repetitions, of which only the aggregates such as mean, median and deviation are printed.
BENCHMARK(BM_NatalChart)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FlowHourChart)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
