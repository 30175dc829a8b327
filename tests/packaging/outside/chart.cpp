// A program outside the ziwei tree, built against an installed ziwei: the
// natal chart of a woman born on 2 February 1984 in the 辰 period, written as
// the chart's text file (UTF-8) to standard output.
#include <cstdio>
#include <memory>

#include "core/chart_files.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/version.h"

int main()
{
    using namespace ziwei;
    const auto birth = CompleteGregorianDate(TGCDate{1984, 2, 2});
    if (!birth) return 3;
    TChartRequest req;
    StoreDate(*birth, req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap, req.B_GC, req.B_WkDay);
    StoreHour(req.B_Day.Gon, 5, req.B_Hr);  // 辰
    req.IsFemale = true;
    req.PType = PTypeNatal;

    auto chart = std::make_unique<TChart>();
    ComputeChart(req, *chart);
    TChartTexts texts;
    ComposeChartTexts(*chart, req, texts);
    std::fputs(ChartTextFile(texts).c_str(), stdout);
    std::fprintf(stderr, "ziwei %.*s, chart rules %.*s\n", static_cast<int>(ProgramVersion().size()),
                 ProgramVersion().data(), static_cast<int>(ChartRulesVersion.size()), ChartRulesVersion.data());
    return 0;
}
