// Searching a people book of 100,000 persons by a piece of the name: a piece
// that starts names, one inside names, and the whole list as the people
// window loads it.
#include <benchmark/benchmark.h>

#include "people_fixture.h"

namespace {

using ziwei::bench::TBenchBook;

TBenchBook& Shared()
{
    static TBenchBook book;
    return book;
}

void Search(benchmark::State& state, const char* piece)
{
    auto& book = *Shared().Book;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto persons = book.List(piece);
        found = persons.size();
        benchmark::DoNotOptimize(persons.data());
    }
    state.counters["found"] = static_cast<double>(found);
}

// What the people window does on each keystroke: the ids of the persons
// found, in name order.
void SearchIds(benchmark::State& state, const char* piece)
{
    auto& book = *Shared().Book;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto ids = book.Ids(piece);
        found = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["found"] = static_cast<double>(found);
}

// A piece that starts names ("王" of 王小明) and one inside names.
void BM_SearchIdsPrefix(benchmark::State& state) { SearchIds(state, "王"); }
void BM_SearchIdsSubstring(benchmark::State& state) { SearchIds(state, "xiao美"); }
void BM_IdsAll(benchmark::State& state) { SearchIds(state, ""); }
// The same searches reading every person found, as `ziwei-cli people list` does.
void BM_ListPrefix(benchmark::State& state) { Search(state, "王"); }
void BM_ListSubstring(benchmark::State& state) { Search(state, "xiao美"); }
void BM_ListAll(benchmark::State& state) { Search(state, ""); }

}  // namespace

BENCHMARK(BM_SearchIdsPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchIdsSubstring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdsAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSubstring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAll)->Unit(benchmark::kMillisecond);
