// The chart computation as a whole: which requests can be computed, and the
// order in which the stages fill the chart model.
#include "core/engine.h"

#include "core/calendar.h"
#include "core/date_entry.h"
#include "core/engine_rules.h"

namespace ziwei {

namespace {

bool SameParity(std::uint8_t a, std::uint8_t b) { return a % 2 == b % 2; }

// A stem and branch of the sexagenary cycle: stem 1..10, branch 1..12, both
// odd or both even.
bool IsCyclePair(std::uint8_t gon, std::uint8_t ji)
{
    return gon >= 1 && gon <= 10 && ji >= 1 && ji <= 12 && SameParity(gon, ji);
}

// A year pillar whose stem and branch are those of its reference year, so that
// the age counted along the cycle equals the span of years.
bool IsYearPillar(const TGJRec& yr)
{
    if (!IsCyclePair(yr.Gon, yr.Ji) || yr.Num == 0) return false;
    const std::uint8_t n = YrCycleNum(yr.Num);
    return yr.Gon == CycleGon(n) && yr.Ji == CycleJi(n);
}

// A complete target pillar of the cycle whose number lies in 1..maxNum.
bool IsTargetPillar(const TGJRec& p, int maxNum)
{
    return IsComplete(p) && IsCyclePair(p.Gon, p.Ji) && p.Num <= maxNum;
}

const char* BirthProblem(const TChartRequest& req)
{
    if (req.B_Yr.Gon == 0 || req.B_Yr.Ji == 0 || req.B_Yr.Num == 0 || req.B_Mth.Num == 0 || req.B_Day.Num == 0 ||
        req.B_Hr.Ji == 0)
        return "Enter the complete birth date and hour.";
    if (!IsYearPillar(req.B_Yr)) return "The birth year pillar does not match its year; enter the birth date again.";
    if (req.B_Mth.Num > 12) return "The birth month must be a lunar month 1 to 12.";
    if (req.B_Day.Num > 30) return "The birth day must be a lunar day 1 to 30.";
    if (req.B_Hr.Ji > 12) return "The birth hour must be one of the twelve branches.";
    if (AdjustedMonth(req) > 12)
        return "A birth after day 15 of a leap twelfth month has no following month to count as.";
    return nullptr;
}

const char* TargetProblem(const TChartRequest& req)
{
    if (!IsComplete(req.C_Yr)) return "Enter the target year.";
    if (!IsYearPillar(req.C_Yr)) return "The target year pillar does not match its year; enter the target again.";
    const int span = static_cast<int>(req.C_Yr.Num) - static_cast<int>(req.B_Yr.Num);
    if (span < 0 || span > 120) return "The target year must lie 0 to 120 years after the birth year.";
    if (req.PType < PTypeMonth) return nullptr;
    if (!IsComplete(req.C_Mth)) return "Enter the target month.";
    if (!IsTargetPillar(req.C_Mth, 12)) return "The target month is not valid; enter the target again.";
    if (req.PType < PTypeDay) return nullptr;
    if (!IsComplete(req.C_Day)) return "Enter the target day.";
    if (!IsTargetPillar(req.C_Day, 30)) return "The target day is not valid; enter the target again.";
    if (req.PType < PTypeHour) return nullptr;
    if (!IsComplete(req.C_Hr)) return "Enter the target hour.";
    if (!IsTargetPillar(req.C_Hr, 12)) return "The target hour is not valid; enter the target again.";
    return nullptr;
}

// Checked once every target pillar the chart type needs is valid.
const char* TargetOrderProblem(const TChartRequest& req)
{
    if (!TargetBeforeBirth(req)) return nullptr;
    return req.PType == PTypeMonth ? "The target month lies before the birth month."
                                   : "The target date lies before the birth date.";
}

const char* Problem(const TChartRequest& req)
{
    if (req.PType < PTypeEarth || req.PType > PTypeHour)
        return "Unknown chart type; choose natal, decade, flow year, flow month, flow day or flow hour.";
    if (req.IsDiPan && req.PType != PTypeEarth)
        return "The earth plate takes no chart type; choose the heaven plate for natal and projected charts.";
    if (!req.IsDiPan && req.PType == PTypeEarth) return "Choose a chart type for the heaven plate.";
    if (const char* p = BirthProblem(req)) return p;
    if (req.PType < PTypeDecade) return nullptr;
    if (const char* p = TargetProblem(req)) return p;
    return TargetOrderProblem(req);
}

}  // namespace

std::string RequestProblem(const TChartRequest& req)
{
    const char* p = Problem(req);
    return p ? std::string(p) : std::string();
}

void ComputeChart(const TChartRequest& req, TChart& chart)
{
    if (const char* p = Problem(req)) throw ChartRequestError(p);

    InitChart(chart);
    SetPalacesAndMainStars(req, chart);
    if (req.IsDiPan) {
        // The earth plate shows the main stars only.
        PlaceStarRange(chart, 1, 14, 1);
        return;
    }
    SetAuxiliaryStars(req, chart);
    SetMinorStars(req, chart);
    SetStarCycles(req, chart);
    SetNatalTransformations(req, chart);
    SetLordStars(req, chart);
    SetDecades(req, chart);
    PlaceNatalStars(chart);
    SetProjectedLayers(req, chart);
    InsertTransMarkers(chart, TransMarkerCount(req.PType));
}

}  // namespace ziwei
