// Computed charts of every chart type for the drawing and chart window tests:
// a man born on 2 February 1984 in the early 子 period, projected to the
// 申 period of 12 May 2024 (the earth plate as chart type 0).
#pragma once

#include <memory>

#include "core/chart_texts.h"
#include "core/date_entry.h"
#include "core/engine.h"

namespace ziwei::testing {

inline TChartRequest SampleRequest(int pType)
{
    TChartRequest r;
    const auto birth = CompleteGregorianDate({1984, 2, 2});
    StoreDate(*birth, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    StoreHour(r.B_Day.Gon, 1, r.B_Hr);
    r.IsDiPan = pType == PTypeEarth;
    r.PType = pType;
    if (pType >= PTypeDecade) {
        const auto target = CompleteGregorianDate({2024, 5, 12});
        StoreDate(*target, r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
        StoreHour(r.C_Day.Gon, 9, r.C_Hr);
    }
    return r;
}

// A chart with its texts; the chart model is large, so it lives on the heap.
struct TSampleChart {
    TChartRequest Req;
    std::unique_ptr<TChart> Chart = std::make_unique<TChart>();
    TChartTexts Texts;

    explicit TSampleChart(int pType, const TChartRules& rules = {}) : Req(SampleRequest(pType))
    {
        Req.Rules = rules;
        ComputeChart(Req, *Chart);
        ComposeChartTexts(*Chart, Req, Texts);
    }
};

}  // namespace ziwei::testing
