// Stepping a target through time: lunar months with a leap month, days
// across month and year ends, the twelve periods around midnight, decades of
// a bureau, the first of a period for a finer chart type, and the request's
// own target read back as the moment FillTarget takes.
#include <gtest/gtest.h>

#include <ostream>
#include <variant>

#include "core/calendar.h"
#include "core/chart_types.h"
#include "core/date_entry.h"
#include "core/entry_words.h"
#include "core/moment.h"
#include "core/target_steps.h"

using namespace ziwei;

namespace ziwei {
// A moment in a failure message: "lunar 2023-02-20 leap, period 13".
void PrintTo(const TMoment& m, std::ostream* os)
{
    *os << "lunar " << EnteredDateText(m.Date) << (m.Date.Leap ? " leap" : "") << ", period " << m.HourItem;
}
}  // namespace ziwei

namespace {

TMoment Lunar(int y, int m = 0, int d = 0, bool leap = false, int item = 0)
{
    return TMoment{TEnteredDate{y, m, d, true, leap}, item, std::nullopt};
}

// A man born on lunar 1984-5-2 (1984-06-01) in the 辰 period.
TChartRequest Born1984(int pType)
{
    TChartRequest r;
    r.PType = pType;
    EXPECT_TRUE(std::holds_alternative<TFilledMoment>(FillBirth(Lunar(1984, 5, 2, false, 5), r)));
    return r;
}

std::optional<TMoment> Step(const TMoment& m, TimeUnit unit, bool later, int bureau = 6)
{
    return StepTarget(m, unit, later, Born1984(PTypeHour), bureau);
}

}  // namespace

// Lunar 2023 repeats its second month; 2024 has no leap month.
TEST(TargetSteps, MonthsWalkThroughTheLeapMonthAndAcrossYears)
{
    struct Case {
        TMoment From;
        bool Later;
        TMoment To;
    };
    const Case cases[] = {
        {Lunar(2023, 2), true, Lunar(2023, 2, 0, true)},  {Lunar(2023, 2, 0, true), true, Lunar(2023, 3)},
        {Lunar(2023, 3), false, Lunar(2023, 2, 0, true)}, {Lunar(2023, 2, 0, true), false, Lunar(2023, 2)},
        {Lunar(2023, 12), true, Lunar(2024, 1)},          {Lunar(2024, 1), false, Lunar(2023, 12)},
        {Lunar(2024, 5), true, Lunar(2024, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Step(c.From, TimeUnit::Month, c.Later), c.To)
            << EnteredDateText(c.From.Date) << (c.From.Date.Leap ? " leap" : "") << (c.Later ? " later" : " earlier");
}

// A day, a period and the leap mark travel with the month and year; a day
// past the end of a shorter month becomes its last.
TEST(TargetSteps, FinerPartsFollowIntoShorterMonthsAndYearsWithoutTheLeap)
{
    // Find a 30-day month followed by a 29-day one.
    int mth = 1;
    while (LCMthDays(2024, static_cast<std::uint8_t>(mth), false) != 30 ||
           LCMthDays(2024, static_cast<std::uint8_t>(mth + 1), false) != 29)
        ++mth;
    EXPECT_EQ(Step(Lunar(2024, mth, 30, false, 7), TimeUnit::Month, true), Lunar(2024, mth + 1, 29, false, 7));
    // Leap 2 of 2023 is 29 days long; 2024 has no leap month.
    EXPECT_EQ(Step(Lunar(2023, 2, 20, true, 3), TimeUnit::Year, true), Lunar(2024, 2, 20, false, 3));
    EXPECT_EQ(Step(Lunar(2022, 2, 10), TimeUnit::Year, true), Lunar(2023, 2, 10));
    EXPECT_EQ(Step(Lunar(2023), TimeUnit::Year, false), Lunar(2022));
}

// A day step is the Gregorian day after or before: lunar 2023-12-30 is
// 2024-02-09, and the new year began on 2024-02-10.
TEST(TargetSteps, DaysCrossMonthAndYearEndsAsTheCalendarDoes)
{
    EXPECT_EQ(Step(Lunar(2023, 12, 30, false, 4), TimeUnit::Day, true), Lunar(2024, 1, 1, false, 4));
    EXPECT_EQ(Step(Lunar(2024, 1, 1), TimeUnit::Day, false), Lunar(2023, 12, 30));
    // Every day of six years, stepped on and back, is itself again, and the
    // step on is the next Gregorian day.
    auto day = CompleteGregorianDate(TGCDate{2020, 1, 1});
    for (int i = 0; i < 6 * 366; ++i) {
        const TMoment m = Lunar(day->LC.Yr, day->LC.Mth, day->LC.Day, day->LC.Leap);
        const auto next = Step(m, TimeUnit::Day, true);
        ASSERT_TRUE(next);
        const TDateAnswer after = NextDateAnswer(*day);
        ASSERT_EQ(*next, Lunar(after.LC.Yr, after.LC.Mth, after.LC.Day, after.LC.Leap)) << GregorianText(day->GC);
        ASSERT_EQ(Step(*next, TimeUnit::Day, false), m) << GregorianText(day->GC);
        day = after;
    }
}

// Twelve periods a day, early 子 first; late 子 belongs to the 子 period
// that the next day's 丑 follows.
TEST(TargetSteps, PeriodsWrapAtMidnight)
{
    struct Case {
        TMoment From;
        bool Later;
        TMoment To;
    };
    const Case cases[] = {
        {Lunar(2024, 3, 10, false, 5), true, Lunar(2024, 3, 10, false, 6)},
        {Lunar(2024, 3, 10, false, 12), true, Lunar(2024, 3, 11, false, 1)},
        {Lunar(2024, 3, 11, false, 1), false, Lunar(2024, 3, 10, false, 12)},
        {Lunar(2024, 3, 10, false, 13), true, Lunar(2024, 3, 11, false, 2)},
        {Lunar(2024, 3, 10, false, 13), false, Lunar(2024, 3, 10, false, 12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Step(c.From, TimeUnit::Hour, c.Later), c.To) << c.From.HourItem << (c.Later ? " later" : " earlier");
}

// Bureau 6: the years before age 6 are one span, then 6-15, 16-25 ...; a
// step keeps the year's place in its decade. Birth year 1984 is age 1.
TEST(TargetSteps, DecadesFollowTheBureau)
{
    struct Case {
        int Bureau, Age;
        bool Later;
        int ToAge;
    };
    const Case cases[] = {
        {6, 30, true, 40}, {6, 30, false, 20}, {6, 12, false, 5}, {6, 3, true, 8},
        {6, 3, false, -7}, {2, 1, true, 2},    {2, 2, false, 1},  {6, 110, true, 120},
    };
    for (const Case& c : cases) {
        const auto to = Step(Lunar(1984 + c.Age - 1, 5, 2), TimeUnit::Decade, c.Later, c.Bureau);
        ASSERT_TRUE(to);
        EXPECT_EQ(to->Date.Yr - 1984 + 1, c.ToAge) << c.Bureau << " " << c.Age;
    }
    EXPECT_EQ(DecadeSpanOf(5, 6).First, 1);
    EXPECT_EQ(DecadeSpanOf(25, 6).First, 16);
    EXPECT_EQ(DecadeSpanOf(26, 6).Last, 35);
}

TEST(TargetSteps, NothingPastTheCalendarsEnds)
{
    EXPECT_FALSE(Step(Lunar(2103), TimeUnit::Year, true));
    EXPECT_FALSE(Step(Lunar(1864, 1), TimeUnit::Month, false));
    EXPECT_FALSE(Step(Lunar(2103, 12, 3), TimeUnit::Day, true));
    EXPECT_FALSE(Step(Lunar(2103, 12, 3, false, 12), TimeUnit::Hour, true));
    EXPECT_TRUE(Step(Lunar(2103, 12, 2, false, 12), TimeUnit::Hour, true));
}

// A finer chart type takes the first of the period, or the birth's own
// month and day in the birth's year and month; finer parts are kept, and the
// moment handed to FillTarget carries only what the type takes.
TEST(TargetSteps, FinerTypesTakeTheFirstOfThePeriodNeverBeforeTheBirth)
{
    const TChartRequest birth = Born1984(PTypeHour);
    EXPECT_EQ(CompleteTarget(Lunar(2020), PTypeDay, birth), Lunar(2020, 1, 1));
    EXPECT_EQ(CompleteTarget(Lunar(2020, 7), PTypeHour, birth), Lunar(2020, 7, 1, false, 1));
    EXPECT_EQ(CompleteTarget(Lunar(1984), PTypeDay, birth), Lunar(1984, 5, 2));
    EXPECT_EQ(CompleteTarget(Lunar(1984, 5), PTypeDay, birth), Lunar(1984, 5, 2));
    EXPECT_EQ(CompleteTarget(Lunar(1984, 6), PTypeDay, birth), Lunar(1984, 6, 1));
    EXPECT_EQ(CompleteTarget(Lunar(2020, 7, 9, false, 4), PTypeYear, birth), Lunar(2020, 7, 9, false, 4));
    EXPECT_EQ(TargetForChartType(Lunar(2020, 7, 9, false, 4), PTypeYear), Lunar(2020));
    EXPECT_EQ(TargetForChartType(Lunar(2020, 7, 9, false, 4), PTypeMonth), Lunar(2020, 7));
    EXPECT_EQ(TargetForChartType(Lunar(2020, 7, 9, false, 4), PTypeNatal), TMoment{});

    // Each type's completed target of the birth year is one FillTarget takes.
    for (int pType = PTypeDecade; pType <= PTypeHour; ++pType) {
        TChartRequest r = Born1984(pType);
        const auto filled = FillTarget(TargetForChartType(CompleteTarget(Lunar(1984), pType, r), pType), r);
        EXPECT_TRUE(std::holds_alternative<TFilledMoment>(filled)) << pType;
    }
}

// The target a request holds, given back to FillTarget, fills the same
// target pillars, late 子 included.
TEST(TargetSteps, HeldTargetFillsTheSameRequestAgain)
{
    const TMoment targets[] = {Lunar(2023, 2, 20, true, 13), Lunar(2023, 2, 20, true, 1), Lunar(2030, 11, 30, false, 7),
                               Lunar(2001, 1, 1, false, 12)};
    for (const TMoment& t : targets)
        for (int pType = PTypeDecade; pType <= PTypeHour; ++pType) {
            TChartRequest first = Born1984(pType);
            ASSERT_TRUE(std::holds_alternative<TFilledMoment>(FillTarget(TargetForChartType(t, pType), first)));
            TChartRequest again = first;
            ASSERT_TRUE(
                std::holds_alternative<TFilledMoment>(FillTarget(TargetForChartType(HeldTarget(first), pType), again)));
            EXPECT_EQ(again.C_Yr, first.C_Yr);
            EXPECT_EQ(again.C_Mth, first.C_Mth);
            EXPECT_EQ(again.C_Leap, first.C_Leap);
            EXPECT_EQ(again.C_Day, first.C_Day);
            EXPECT_EQ(again.C_Hr, first.C_Hr) << t.HourItem << " type " << pType;
            EXPECT_EQ(again.C_GC, first.C_GC);
        }
}
