/*
 * Moves a chart's lunar target through time and fits it to a chart type. A target is read from the
 * request, filled in or cut down to what the type needs, and stepped through one dispatcher that
 * hands each unit to its own helper. Decade steps end as year steps, and period steps that cross a
 * day end as day steps. A month, day or period of 0 means not set. The steps work on copies and
 * return nothing when the calendar does not cover the result.
 */
#include "core/target_steps.h"

#include <algorithm>

#include "core/calendar.h"
#include "core/chart_order.h"
#include "core/chart_types.h"
#include "core/date_entry.h"

namespace ziwei {

namespace {

// Periods are numbered from 1 (early 子) to 12 (亥); late 子 has a number of its own after them,
// though it is not walked to as a thirteenth step.
constexpr int LateZi = 13;
constexpr int LastPeriod = 12;  // 亥

// The month in place `position` (1..13) of a year whose leap month follows
// month `leapMth` (0: none): the month number and its leap mark.
std::pair<int, bool> MonthAt(int position, int leapMth)
{
    // With leap month 4, place 4 is month 4, place 5 is leap month 4 and place 6 is month 5.
    if (leapMth == 0 || position <= leapMth) return {position, false};
    if (position == leapMth + 1) return {leapMth, true};
    return {position - 1, false};
}

int MonthsIn(int yr) { return LeapMthOf(static_cast<std::uint16_t>(yr)) != 0 ? 13 : 12; }

// A lunar day number brought into its month: a day past the month's end
// becomes its last day.
int DayWithin(int yr, int mth, bool leap, int day)
{
    const int days = LCMthDays(static_cast<std::uint16_t>(yr), static_cast<std::uint8_t>(mth), leap);
    return std::min(day, days);
}

// `m` in year `yr`: its leap mark dropped when that year's leap month is
// another, its day kept within the month.
TMoment InYear(TMoment m, int yr)
{
    m.Date.Yr = yr;
    if (m.Date.Mth == 0) return m;
    // Settled before the day is clamped, because a leap month and the regular month of the same
    // number can differ in length.
    if (m.Date.Leap && LeapMthOf(static_cast<std::uint16_t>(yr)) != m.Date.Mth) m.Date.Leap = false;
    if (m.Date.Day != 0) m.Date.Day = DayWithin(yr, m.Date.Mth, m.Date.Leap, m.Date.Day);
    return m;
}

// Whether the calendar covers `m`: its year, and its whole date when it has one.
bool Covered(const TMoment& m)
{
    if (!IsLCYrInRange(m.Date.Yr)) return false;
    if (m.Date.Day == 0) return true;
    return IsLCDateInRange(TLCDate{static_cast<std::uint16_t>(m.Date.Yr), static_cast<std::uint8_t>(m.Date.Mth),
                                   m.Date.Leap, static_cast<std::uint8_t>(m.Date.Day)});
}

std::optional<TMoment> ByYears(const TMoment& m, int years)
{
    TMoment moved = InYear(m, m.Date.Yr + years);
    if (!Covered(moved)) return std::nullopt;
    return moved;
}

std::optional<TMoment> ByMonth(TMoment m, bool later)
{
    // A bare year counts as its first month, so an earlier step from it lands on the last month of
    // the year before.
    if (m.Date.Mth == 0) m.Date.Mth = 1;
    int yr = m.Date.Yr;
    const int leapMth = LeapMthOf(static_cast<std::uint16_t>(yr));
    // Steps by place in the year, not by month number, so that a leap month is a step of its own;
    // MonthAt turns the place back into number and mark.
    int position =
        MonthPosition(GetLCYrInfo(static_cast<std::uint16_t>(yr)), static_cast<std::uint8_t>(m.Date.Mth), m.Date.Leap) +
        (later ? 1 : -1);
    int yearLeap = leapMth;
    if (position > MonthsIn(yr)) {
        ++yr;
        position = 1;
        yearLeap = LeapMthOf(static_cast<std::uint16_t>(yr));
    } else if (position < 1) {
        --yr;
        if (!IsLCYrInRange(yr)) return std::nullopt;
        // The last place is 13 when the earlier year has a leap month, otherwise 12.
        position = MonthsIn(yr);
        yearLeap = LeapMthOf(static_cast<std::uint16_t>(yr));
    }
    if (!IsLCYrInRange(yr)) return std::nullopt;
    const auto [mth, leap] = MonthAt(position, yearLeap);
    m.Date.Yr = yr;
    m.Date.Mth = mth;
    m.Date.Leap = leap;
    // The shortened day is what the target now holds: day 30 moved into a month of 29 days becomes
    // 29, and stepping back does not restore 30.
    if (m.Date.Day != 0) m.Date.Day = DayWithin(yr, mth, leap, m.Date.Day);
    if (!Covered(m)) return std::nullopt;
    return m;
}

std::optional<TMoment> ByDays(TMoment m, int days)
{
    if (m.Date.Mth == 0) m.Date.Mth = 1;
    if (m.Date.Day == 0) m.Date.Day = 1;
    const auto today =
        CompleteLunarDate(TLCDate{static_cast<std::uint16_t>(m.Date.Yr), static_cast<std::uint8_t>(m.Date.Mth),
                                  m.Date.Leap, static_cast<std::uint8_t>(m.Date.Day)});
    if (!today) return std::nullopt;
    // Counting in Gregorian day numbers leaves month lengths, leap months and year ends to the
    // calendar conversion. The period in `m` is kept.
    const auto next = CompleteGregorianDate(DateOfDayNumber(DayNumber(today->GC) + days));
    if (!next) return std::nullopt;
    m.Date.Yr = next->LC.Yr;
    m.Date.Mth = next->LC.Mth;
    m.Date.Leap = next->LC.Leap;
    m.Date.Day = next->LC.Day;
    return m;
}

std::optional<TMoment> ByPeriod(TMoment m, bool later)
{
    // An unset period counts as early 子, so a later step from it gives 丑.
    const int item = m.HourItem == 0 ? 1 : m.HourItem;
    if (later) {
        // After 亥 comes the next day's 子; late 子 is already the next day's
        // 子 period, which 丑 follows.
        if (item < LastPeriod) {
            m.HourItem = item + 1;
            return m;
        }
        auto next = ByDays(m, 1);
        if (next) next->HourItem = item == LateZi ? 2 : 1;
        return next;
    }
    if (item == LateZi) {
        m.HourItem = LastPeriod;
        return m;
    }
    if (item > 1) {
        m.HourItem = item - 1;
        return m;
    }
    // From early 子 the step goes straight to 亥 of the day before, passing over that day's late 子.
    auto before = ByDays(m, -1);
    if (before) before->HourItem = LastPeriod;
    return before;
}

std::optional<TMoment> ByDecade(const TMoment& m, bool later, const TChartRequest& birth, int bureau)
{
    // Nominal age: the birth year itself is age 1.
    const int age = m.Date.Yr - birth.B_Yr.Num + 1;
    if (bureau < 2 || age < 1) return ByYears(m, later ? 10 : -10);
    const TAgeSpan span = DecadeSpanOf(age, bureau);
    if (!later && span.First == 1) return ByYears(m, -10);
    const TAgeSpan next = DecadeSpanOf(later ? span.Last + 1 : span.First - 1, bureau);
    // Keeps the place within the span, clamped because the years before the first decade are fewer
    // than ten. With bureau 5, age 27 (25..34) moves later to 37, while age 12 (5..14) moves
    // earlier to 4, the end of 1..4.
    const int target = std::clamp(next.First + (age - span.First), next.First, next.Last);
    return ByYears(m, target - age);
}

}  // namespace

TAgeSpan DecadeSpanOf(int age, int bureau)
{
    if (age < bureau) return {1, bureau - 1};
    // The integer division drops the years into the decade: age 27 with bureau 5 gives 5 + 22 / 10
    // * 10 = 25.
    const int first = bureau + (age - bureau) / 10 * 10;
    return {first, first + 9};
}

std::optional<TimeUnit> OwnTimeUnit(int pType)
{
    switch (pType) {
    case PTypeDecade: return TimeUnit::Decade;
    case PTypeYear: return TimeUnit::Year;
    case PTypeMonth: return TimeUnit::Month;
    case PTypeDay: return TimeUnit::Day;
    case PTypeHour: return TimeUnit::Hour;
    default: return std::nullopt;
    }
}

TMoment HeldTarget(const TChartRequest& req)
{
    TMoment m;
    // Each check stops at the first part not set, so a finer part is never held without the
    // coarser ones.
    if (req.C_Yr.Num == 0) return m;
    m.Date.Lunar = true;
    m.Date.Yr = req.C_Yr.Num;
    if (req.C_Mth.Num == 0) return m;
    m.Date.Mth = req.C_Mth.Num;
    m.Date.Leap = req.C_Leap;
    if (req.C_Day.Num == 0) return m;
    m.Date.Day = req.C_Day.Num;
    if (req.C_Hr.Ji == 0) return m;
    m.HourItem = HourItemOf(req.C_Day, req.C_Hr);
    return m;
}

TMoment CompleteTarget(const TMoment& held, int pType, const TChartRequest& birth)
{
    TMoment m = held;
    const int pillars = ChartTypeOf(pType).TargetPillars;
    if (pillars == 0 || m.Date.Yr == 0) return m;
    m.Date.Lunar = true;
    const bool birthYear = m.Date.Yr == birth.B_Yr.Num;
    if (pillars >= 2 && m.Date.Mth == 0) {
        m.Date.Mth = birthYear ? birth.B_Mth.Num : 1;
        m.Date.Leap = birthYear && birth.B_Leap;
    }
    // Worked out after the month is filled in, so a month just taken from the birth counts as the
    // birth month and brings the birth day with it. The leap mark must match too.
    const bool birthMonth = birthYear && m.Date.Mth == birth.B_Mth.Num && m.Date.Leap == birth.B_Leap;
    if (pillars >= 3 && m.Date.Day == 0) m.Date.Day = birthMonth ? birth.B_Day.Num : 1;
    if (pillars >= 4 && m.HourItem == 0) m.HourItem = 1;
    return m;
}

TMoment TargetForChartType(const TMoment& held, int pType)
{
    // The pillars count from coarse to fine: 1 takes the year, 2 adds the month with its leap
    // mark, 3 the day, 4 the period. Finer parts stay unset in the result, while `held` keeps
    // them.
    const int pillars = ChartTypeOf(pType).TargetPillars;
    TMoment m;
    if (pillars == 0) return m;
    m.Date.Lunar = held.Date.Lunar;
    m.Date.Yr = held.Date.Yr;
    if (pillars >= 2) {
        m.Date.Mth = held.Date.Mth;
        m.Date.Leap = held.Date.Leap;
    }
    if (pillars >= 3) m.Date.Day = held.Date.Day;
    if (pillars >= 4) m.HourItem = held.HourItem;
    return m;
}

std::optional<TMoment> StepTarget(const TMoment& held, TimeUnit unit, bool later, const TChartRequest& birth,
                                  int bureau)
{
    // Checked before any helper runs, since they narrow the year to 16 bits, where a negative or
    // huge one would wrap into another year.
    if (!IsLCYrInRange(held.Date.Yr)) return std::nullopt;
    switch (unit) {
    case TimeUnit::Decade: return ByDecade(held, later, birth, bureau);
    case TimeUnit::Year: return ByYears(held, later ? 1 : -1);
    case TimeUnit::Month: return ByMonth(held, later);
    case TimeUnit::Day: return ByDays(held, later ? 1 : -1);
    case TimeUnit::Hour: return ByPeriod(held, later);
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

}  // namespace ziwei
