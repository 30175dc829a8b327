// The reading model of a computed chart (ziwei/chart_view.h), built once per
// chart from the chart model: the one place that decodes the model's star
// slots, list numbers and marker records for the chart's readers.
#pragma once

#include <cstdint>

#include "core/birth_caption.h"
#include "core/chart_model.h"
#include "core/request.h"
#include "ziwei/chart_view.h"

namespace ziwei {

// The reading model of `chart`, computed for `req`, without the birth caption.
TChartView BuildChartView(const TChart& chart, const TChartRequest& req);
// The same with the birth caption's lines, as BirthCaptionLines gives them.
TChartView BuildChartView(const TChart& chart, const TChartRequest& req, const TBirthCaption& caption);
// Fills `view` anew for `chart`, keeping its storage: a reader that builds
// a view for chart after chart allocates nothing once warm. The birth
// caption is left out.
void FillChartView(const TChart& chart, const TChartRequest& req, TChartView& view);

// The chart model's numbers of these: a branch 1..12, a stem 1..10, a layer 1..7.
constexpr std::uint8_t BranchNumber(Branch b) { return static_cast<std::uint8_t>(b); }
constexpr std::uint8_t StemNumber(Stem s) { return static_cast<std::uint8_t>(s); }
constexpr int LayerNumber(ChartLayer layer) { return static_cast<int>(layer); }
// The chart's star list 1..12 that a list of the view stands for.
constexpr int ListNumber(StarList list) { return static_cast<int>(list) + 1; }

}  // namespace ziwei
