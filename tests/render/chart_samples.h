// Computed charts of every chart type for the drawing and chart window tests:
// a man born on 2 February 1984 in the early 子 period, projected to the
// 申 period of 12 May 2024 (the earth plate as chart type 0).
#pragma once

#include <memory>

#include "core/chart_texts.h"
#include "core/date_entry.h"
#include "core/engine.h"

namespace ziwei::testing {

// A request of chart type `pType` for a birth on the Gregorian `birth` in the
// period `item` (1 early 子 .. 12 亥), projected to `target` in the period
// `targetItem`.
inline TChartRequest Request(int pType, TGCDate birth, int item, bool female, TGCDate target, int targetItem)
{
    TChartRequest r;
    const auto b = CompleteGregorianDate(birth);
    StoreDate(*b, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    StoreHour(r.B_Day.Gon, static_cast<std::uint8_t>(item), r.B_Hr);
    r.IsFemale = female;
    r.IsDiPan = pType == PTypeEarth;
    r.PType = pType;
    if (pType >= PTypeDecade) {
        const auto t = CompleteGregorianDate(target);
        StoreDate(*t, r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
        StoreHour(r.C_Day.Gon, static_cast<std::uint8_t>(targetItem), r.C_Hr);
    }
    return r;
}

inline TChartRequest SampleRequest(int pType) { return Request(pType, {1984, 2, 2}, 1, false, {2024, 5, 12}, 9); }

// A chart with its texts; the chart model is large, so it lives on the heap.
struct TSampleChart {
    TChartRequest Req;
    std::unique_ptr<TChart> Chart = std::make_unique<TChart>();
    TChartTexts Texts;

    explicit TSampleChart(int pType, const TChartRules& rules = {}) : TSampleChart(SampleRequest(pType, rules)) {}

    explicit TSampleChart(const TChartRequest& req) : Req(req)
    {
        ComputeChart(Req, *Chart);
        ComposeChartTexts(*Chart, Req, Texts);
    }

private:
    static TChartRequest SampleRequest(int pType, const TChartRules& rules)
    {
        TChartRequest r = testing::SampleRequest(pType);
        r.Rules = rules;
        return r;
    }
};

}  // namespace ziwei::testing
