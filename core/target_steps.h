// Stepping a projected chart's target through time: the neighbouring decade,
// year, lunar month, day or period of a target, and the target each chart
// type takes from the one a reading window holds. Targets are held as lunar
// moments (a lunar year, and as far as known its month with the leap mark,
// its day and its period), so that FillTarget turns them into the request's
// target pillars and decides whether the chart may be cast for them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/moment.h"
#include "core/request.h"

namespace ziwei {

// The units a target steps by, coarse to fine.
enum class TimeUnit { Decade, Year, Month, Day, Hour };
inline constexpr int TimeUnitCount = 5;

// The unit a chart type steps by: the decade of a decade chart, the year of a
// flow-year chart .. the period of a flow-hour chart; nothing for the natal
// chart and the earth plate.
std::optional<TimeUnit> OwnTimeUnit(int pType);

// The target `req` holds, as a lunar moment: its lunar year and, as far as
// they are set, its lunar month and leap mark, its day and its period (late
// 子 told from early 子 by the hour stem). An empty moment when no target
// year is set.
TMoment HeldTarget(const TChartRequest& req);

// `held` with the parts chart type `pType` needs and `held` lacks filled in
// as the first of their period (month 1, day 1, early 子), except that in the
// birth's own year or month the birth's month or day is taken, so that a
// filled target never lies before the birth. Parts finer than the type needs
// are kept, so that a later switch to a finer type finds them again.
TMoment CompleteTarget(const TMoment& held, int pType, const TChartRequest& birth);

// The moment FillTarget takes for chart type `pType` from a complete held
// target: a decade or year chart the lunar year, a month chart the lunar
// month, a day chart the lunar date, an hour chart the date and period;
// an empty moment for natal charts and the earth plate.
TMoment TargetForChartType(const TMoment& held, int pType);

// `held` moved one `unit` later (`later`) or earlier, its finer parts kept:
// a day past the end of a shorter month becomes the month's last day, and a
// leap month in a year whose leap month differs becomes the regular month.
// A period step walks the twelve periods, early 子 first; a late-子 target
// steps to the next day's 丑 or to its own day's 亥. A decade step moves to
// the same year of the neighbouring decade of a chart with bureau `bureau`
// (the years before the first decade count as one), and by ten years where
// there is no neighbour. Nothing when the step leaves the calendar; whether
// the chart may be cast for the moment reached is FillTarget's to say.
std::optional<TMoment> StepTarget(const TMoment& held, TimeUnit unit, bool later, const TChartRequest& birth,
                                  int bureau);

// The ages of the decade that holds nominal age `age` in a chart of bureau
// `bureau`: the decades run bureau .. bureau + 9, bureau + 10 .., and the
// ages before the first decade (1 .. bureau - 1) count as one span.
struct TAgeSpan {
    int First;
    int Last;
};
TAgeSpan DecadeSpanOf(int age, int bureau);

}  // namespace ziwei
