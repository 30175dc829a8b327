// The fourteen chart texts: one per palace and two summaries, UTF-8 with CR LF
// line breaks. The chart window shows them and the chart files hold them.
#pragma once

#include <array>
#include <string>

#include "core/chart_model.h"
#include "core/request.h"

namespace ziwei {

struct TChartTexts {
    std::array<std::string, 13> PalaceText;  // [1..12] by branch
    std::string Info1Text;                   // birth data, bureau, lords, Life and Body palaces
    std::string Info2Text;                   // decade, minor limit and flow layers; empty for natal charts
};

// Composes every text from a computed chart and the request it was computed for.
void ComposeChartTexts(const TChart& chart, const TChartRequest& req, TChartTexts& texts);

}  // namespace ziwei
