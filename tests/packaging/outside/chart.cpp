// A program outside the ziwei tree, built against an installed ziwei: the
// natal chart of a woman born on 2 February 1984 in the 辰 period, written as
// the chart's text file (UTF-8) to standard output, or with the argument
// "json" as its JSON document.
#include <ziwei/ziwei.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    using namespace ziwei;
    TChartOrder order;
    order.Birth.Date = {1984, 2, 2};
    order.Birth.HourItem = 5;  // 辰
    order.Gender = Gender::Female;
    const Chart chart = Cast(order);
    const bool json = argc > 1 && std::strcmp(argv[1], "json") == 0;
    std::fputs((json ? chart.Json() : chart.Text()).c_str(), stdout);
    std::fprintf(stderr, "ziwei %.*s, chart rules %.*s\n", static_cast<int>(ProgramVersion().size()),
                 ProgramVersion().data(), static_cast<int>(ChartRulesVersion.size()), ChartRulesVersion.data());
    return 0;
}
