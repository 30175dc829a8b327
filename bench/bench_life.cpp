// A life at a glance and the thirteen periods, as the timeline and hours
// commands and the reading desk's 一生 tab compute them: the whole 120-year
// timeline of one birth (one natal chart and a row per year), and the
// thirteen natal charts of one birth date.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <variant>

#include "core/hour_comparison.h"
#include "core/moment.h"
#include "core/timeline.h"

using namespace ziwei;

namespace {

// A woman born on 1960-02-02 in the 辰 period: her 120 years, lunar 1960 to
// 2080, lie within the calendar.
TChartRequest Birth()
{
    TChartRequest r;
    r.PType = PTypeNatal;
    r.IsFemale = true;
    if (!std::holds_alternative<TFilledMoment>(FillBirth(TMoment{{1960, 2, 2, false, false}, 5, std::nullopt}, r)))
        throw std::logic_error("birth out of range");
    return r;
}

}  // namespace

static void BM_Timeline120Years(benchmark::State& state)
{
    const TChartRequest birth = Birth();
    const TYearSpan span = TimelineYears(birth);
    if (span.Last - span.First != 120) throw std::logic_error("not 120 years");
    for (auto _ : state) {
        const TTimeline t = ComputeTimeline(birth, span);
        benchmark::DoNotOptimize(t.Years.data());
    }
}
BENCHMARK(BM_Timeline120Years)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_ThirteenHours(benchmark::State& state)
{
    TChartRequest choices;
    choices.IsFemale = true;
    for (auto _ : state) {
        const auto rows = CompareBirthHours({1960, 2, 2, false, false}, choices);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ThirteenHours)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
