// The town search as the place field runs it on each key: a few letters, a
// Chinese character, a full name and a name no town bears, over the whole
// gazetteer (loaded once, before the timing).
#include <benchmark/benchmark.h>

#include <string>

#include "core/places.h"

using namespace ziwei;

static void BM_FindPlaces(benchmark::State& state, const std::string& query)
{
    const auto& places = Gazetteer();
    for (auto _ : state) {
        const TPlaceSearch found = FindPlaces(query, places);
        benchmark::DoNotOptimize(found);
    }
    state.counters["towns"] = static_cast<double>(places.size());
}
BENCHMARK_CAPTURE(BM_FindPlaces, letters, std::string("Tai"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPlaces, two_letters, std::string("an"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPlaces, chinese, std::string("北"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPlaces, full_name, std::string("Springfield"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindPlaces, no_town, std::string("Zzyzxq"))->Unit(benchmark::kMillisecond);
