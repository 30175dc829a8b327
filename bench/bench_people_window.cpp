// Opening the people window on a book of 100,000 persons: the list loaded,
// the window shown and painted once.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "people_fixture.h"
#include "ui/PeopleUnit.h"
#include "ui/fonts.h"

namespace {

void BM_OpenPeopleWindow(benchmark::State& state)
{
    static ziwei::bench::TBenchBook book;
    for (auto _ : state) {
        ziwei::TPeopleForm form(nullptr, *book.Book, std::nullopt);
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.ListedCount());
    }
}

}  // namespace

BENCHMARK(BM_OpenPeopleWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ziwei::UseProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
