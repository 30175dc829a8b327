/*
 * Lays out a birth's chart along its lunar years. The natal chart is computed once, and each
 * year's row is then worked out from that chart, the birth data and the year's pillar. The checks
 * build on one another: TimelineYears sets the limits, TimelineYearProblem tests one year against
 * them, TimelineSpanProblem tests both ends, and ComputeTimeline throws the resulting text before
 * it computes the chart.
 */
#include "core/timeline.h"

#include <algorithm>
#include <memory>

#include "core/calendar.h"
#include "core/engine.h"
#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Added to the birth year, so a full span holds 121 years and ages 1 to 121, which still fit the
// std::uint8_t casts below.
constexpr int LongestSpan = 120;

TDecadeRow DecadeRowOf(const TChart& chart, const TChartRules& rules, int firstAge, int lastAge, std::uint8_t palace)
{
    const TPalace& p = chart.Palaces[palace];
    return TDecadeRow{firstAge, lastAge, palace, p.Gon, p.PIdx[1], StemTransforms(chart, p.Gon, rules)};
}

// The decade row holding `age`: a single age below the bureau, else the
// palace's ten years.
TDecadeRow DecadeRowOfAge(const TChart& chart, const TChartRules& rules, int age)
{
    const std::uint8_t palace = DecadePalace(chart, static_cast<std::uint8_t>(age));
    if (age < chart.Bureau) return DecadeRowOf(chart, rules, age, age, palace);
    // The row keeps its whole decade even when the span starts inside it: age 7 in a decade from 3
    // gives 3 to 12.
    const int first = chart.Palaces[palace].DecAge;
    return DecadeRowOf(chart, rules, first, first + 9, palace);
}

}  // namespace

TYearSpan TimelineYears(const TChartRequest& birth)
{
    const int first = ChartedRequest(birth).B_Yr.Num;
    return {first, std::min(first + LongestSpan, static_cast<int>(LastLCYr))};
}

std::string TimelineYearProblem(TYearSpan whole, int year)
{
    if (!IsLCYrInRange(year))
        return "the year " + std::to_string(year) + " lies outside the calendar's lunar years " +
               std::to_string(FirstLCYr) + " to " + std::to_string(LastLCYr);
    if (year < whole.First || year > whole.Last)
        return "the year " + std::to_string(year) + " lies outside the years this birth is charted for, " +
               std::to_string(whole.First) + " to " + std::to_string(whole.Last);
    return {};
}

std::string TimelineSpanProblem(const TChartRequest& birth, TYearSpan span)
{
    const TYearSpan whole = TimelineYears(birth);
    if (std::string p = TimelineYearProblem(whole, span.First); !p.empty()) return p;
    if (std::string p = TimelineYearProblem(whole, span.Last); !p.empty()) return p;
    // Both ends are within the limits by now, so in this order every year between them is too.
    if (span.First > span.Last)
        return "the first year " + std::to_string(span.First) + " lies after the last " + std::to_string(span.Last);
    return {};
}

TTimeline ComputeTimeline(const TChartRequest& birth, TYearSpan span)
{
    if (birth.IsDiPan) throw ChartRequestError("The earth plate has no decades or flow years to lay out.");
    TChartRequest natal = birth;
    natal.PType = PTypeNatal;
    const TChartRequest charted = ChartedRequest(natal);
    if (const std::string p = TimelineSpanProblem(natal, span); !p.empty()) throw ChartRequestError(p);

    // The chart model is large; it lives on the heap.
    const auto chart = std::make_unique<TChart>();
    ComputeChart(natal, *chart);
    const TChartRules& rules = charted.Rules;

    TTimeline t;
    t.Years.reserve(static_cast<std::size_t>(span.Last - span.First + 1));
    for (int year = span.First; year <= span.Last; ++year) {
        const std::uint8_t n = YrCycleNum(year);
        TYearRow row;
        row.Year = year;
        row.Stem = CycleGon(n);
        row.Branch = CycleJi(n);
        // The birth year counts as age 1: for a birth charted in 1990, the year 2024 gives 35.
        row.Age = year - charted.B_Yr.Num + 1;
        const auto age = static_cast<std::uint8_t>(row.Age);
        row.Decade = DecadePalace(*chart, age);
        row.MinorLimit = MinorLimitPalace(charted.B_Yr.Ji, age, charted.IsFemale);
        // The flow year's Life palace is the palace of the year's branch.
        row.LifePalace = row.Branch;
        row.Transforms = StemTransforms(*chart, row.Stem, rules);
        t.Years.push_back(row);
        // A row is added only once the age passes the last row's end, so the years of one decade
        // share it; with a bureau of 3, ages 1 and 2 get a row each.
        if (t.Decades.empty() || row.Age > t.Decades.back().LastAge)
            t.Decades.push_back(DecadeRowOfAge(*chart, rules, row.Age));
    }
    return t;
}

const TYearRow* FindYearRow(const TTimeline& timeline, int year)
{
    if (timeline.Years.empty()) return nullptr;
    // Relies on Years holding consecutive years, as ComputeTimeline fills it: from 1990, the year
    // 1995 is at index 5.
    const int i = year - timeline.Years.front().Year;
    if (i < 0 || i >= static_cast<int>(timeline.Years.size())) return nullptr;
    return &timeline.Years[static_cast<std::size_t>(i)];
}

}  // namespace ziwei
