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
        return "A birth in a leap twelfth month, counted as the following month, has no month to count as.";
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

// Why a late-子 birth on the calendar's last day has no next day to be charted on.
const char* LateZiPastCalendar()
{
    static const std::string text = "A late-子 birth charted as the next day's early 子 falls on " +
                                    GCDateText(DateOfDayNumber(DayNumber(LastGCDate) + 1)) +
                                    ", out of range: Gregorian dates run from " + GregorianSpanText() + ".";
    return text.c_str();
}

// The birth moved to the early 子 of the day after it, in both calendars.
const char* MoveToNextEarlyZi(const TChartRequest& req, TChartRequest& moved)
{
    const auto day = CompleteLunarDate(TLCDate{req.B_Yr.Num, static_cast<std::uint8_t>(req.B_Mth.Num), req.B_Leap,
                                               static_cast<std::uint8_t>(req.B_Day.Num)});
    if (!day) return "The birth date is not a day of the lunar calendar; enter the birth date again.";
    // The calendar ends with 31 December of its last year.
    if (day->GC == LastGCDate) return LateZiPastCalendar();
    moved = req;
    StoreDate(NextDateAnswer(*day), moved.B_Yr, moved.B_Mth, moved.B_Day, moved.B_Leap, moved.B_GC, moved.B_WkDay);
    StoreHour(moved.B_Day.Gon, 1, moved.B_Hr);
    return nullptr;
}

// The request as the engine charts it, or why it cannot be charted. The
// late-子 rule is applied here and nowhere else: under "next day" a late-子
// birth is charted as the next day's early 子 (held in `moved`); the target
// keeps its own hour.
const TChartRequest* ChartedOrMoved(const TChartRequest& req, TChartRequest& moved, const char*& problem)
{
    problem = Problem(req);
    if (problem) return nullptr;
    if (req.Rules.LateZi != LateZiRule::NextDay || !IsLateZi(req.B_Day, req.B_Hr)) return &req;
    problem = MoveToNextEarlyZi(req, moved);
    if (!problem) problem = Problem(moved);
    return problem ? nullptr : &moved;
}

}  // namespace

std::string RequestProblem(const TChartRequest& req)
{
    TChartRequest moved;
    const char* p = nullptr;
    ChartedOrMoved(req, moved, p);
    return p ? std::string(p) : std::string();
}

TChartRequest ChartedRequest(const TChartRequest& req)
{
    TChartRequest moved;
    const char* p = nullptr;
    const TChartRequest* charted = ChartedOrMoved(req, moved, p);
    if (!charted) throw ChartRequestError(p);
    return *charted;
}

void ComputeChart(const TChartRequest& entered, TChart& chart)
{
    TChartRequest moved;
    const char* p = nullptr;
    const TChartRequest* charted = ChartedOrMoved(entered, moved, p);
    if (!charted) throw ChartRequestError(p);
    const TChartRequest& req = *charted;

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
