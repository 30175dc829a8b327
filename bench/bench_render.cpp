// The drawn chart: laying out a chart and writing it as a PNG (150 dpi), an
// SVG or a PDF file, for a natal and a flow-hour chart; the file's size is
// reported as the counter "bytes".
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "core/chart_texts.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "render/chart_export.h"
#include "render/chart_layout.h"

using namespace ziwei;

namespace {

struct TComputed {
    TChartRequest Req;
    std::unique_ptr<TChart> Chart = std::make_unique<TChart>();
    TChartTexts Texts;
};

TComputed Computed(int pType)
{
    TComputed c;
    const auto birth = CompleteGregorianDate({1984, 2, 2});
    const auto target = CompleteGregorianDate({2026, 12, 16});
    if (!birth || !target) throw std::logic_error("date out of range");
    StoreDate(*birth, c.Req.B_Yr, c.Req.B_Mth, c.Req.B_Day, c.Req.B_Leap, c.Req.B_GC, c.Req.B_WkDay);
    StoreHour(c.Req.B_Day.Gon, 5, c.Req.B_Hr);
    c.Req.PType = pType;
    StoreDate(*target, c.Req.C_Yr, c.Req.C_Mth, c.Req.C_Day, c.Req.C_Leap, c.Req.C_GC, c.Req.C_WkDay);
    StoreHour(c.Req.C_Day.Gon, 7, c.Req.C_Hr);
    ComputeChart(c.Req, *c.Chart);
    ComposeChartTexts(*c.Chart, c.Req, c.Texts);
    return c;
}

void LayOut(benchmark::State& state, int pType)
{
    const TComputed c = Computed(pType);
    for (auto _ : state) benchmark::DoNotOptimize(LayOutChart(*c.Chart, c.Req, c.Texts));
}

// A whole export as the chart window and ziwei-cli make it: layout and file.
void Export(benchmark::State& state, int pType, TImageFormat format)
{
    const TComputed c = Computed(pType);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray file = ChartImageBytes(LayOutChart(*c.Chart, c.Req, c.Texts), c.Req, format);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(LayOut, natal, PTypeNatal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LayOut, hour, PTypeHour)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, natal_png, PTypeNatal, TImageFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, hour_png, PTypeHour, TImageFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, natal_svg, PTypeNatal, TImageFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, hour_svg, PTypeHour, TImageFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, natal_pdf, PTypeNatal, TImageFormat::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Export, hour_pdf, PTypeHour, TImageFormat::Pdf)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts and painting need a GUI application object; the offscreen platform
// needs no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
