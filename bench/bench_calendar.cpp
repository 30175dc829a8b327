// The calendar's full range: every day from 8 February 1864 to 31 December
// 2103 converted to lunar and back.
#include <benchmark/benchmark.h>

#include "core/calendar.h"

using namespace ziwei;

static void BM_FullRangeRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        int days = 0;
        TGCDate d{1864, 2, 8};
        while (d.Yr <= 2103) {
            const TGCDate back = LCToGC(GCToLC(d));
            benchmark::DoNotOptimize(back);
            ++days;
            d = NextGCDate(d);
        }
        state.counters["days"] = days;
    }
}
BENCHMARK(BM_FullRangeRoundTrip)->Unit(benchmark::kMillisecond);
