// Sweeps over whole ranges of requests: every birth moment of one sixty-year
// cycle as a natal chart on both plates, and a sample of projected charts with
// targets up to 120 years on. Each chart must pass the structural checks.
#include "test_engine_support.h"

using namespace ziwei;
using namespace ziwei::enginetest;

// Walks every combination of date, hour, sex and plate, and keeps going after a failure. Only the
// first fault is stored and compared once at the end, so a broken rule gives one readable message
// instead of a million.
TEST(EngineSweep, EveryBirthMomentOfASixtyYearCycle)
{
    const std::vector<TDateAnswer> dates = LunarDates(1984, 2043);
    // Sixty lunar years hold about 21,900 days. Without this floor, an empty or short date list
    // would let the sweep pass with little or nothing checked.
    ASSERT_GT(dates.size(), 21000u);
    int leapDates = 0;
    long charts = 0;
    std::string firstFault;
    // One chart object serves every request, so ComputeChart has to clear what the previous one
    // left. An earth chart follows each accepted heaven chart here, and ChartFault reports any
    // slot still named that the earth plate does not use.
    TChart chart;
    for (const TDateAnswer& a : dates) {
        leapDates += a.LC.Leap ? 1 : 0;
        for (std::uint8_t hour = 1; hour <= 12; ++hour)
            for (bool female : {false, true})
                for (bool earth : {false, true}) {
                    const TChartRequest r = BirthRequest(a, hour, female, earth);
                    if (!RequestProblem(r).empty()) {
                        // Only a birth late in a leap twelfth month cannot be charted.
                        if (!(r.B_Leap && r.B_Mth.Num == 12 && r.B_Day.Num > 15) && firstFault.empty())
                            firstFault = "rejected: " + RequestProblem(r);
                        continue;
                    }
                    ComputeChart(r, chart);
                    ++charts;
                    std::string fault = ChartFault(chart, r);
                    // ChartFault uses the bureau only to check decade ages, and skips that for the
                    // earth plate, so the range 2 to 6 is tested here for both plates.
                    if (fault.empty() && (chart.Bureau < 2 || chart.Bureau > 6)) fault = "bureau out of range";
                    if (!fault.empty() && firstFault.empty())
                        firstFault = std::to_string(a.LC.Yr) + "-" + std::to_string(a.LC.Mth) +
                                     (a.LC.Leap ? "L-" : "-") + std::to_string(a.LC.Day) + " hour " +
                                     std::to_string(hour) + (female ? " woman" : " man") +
                                     (earth ? " earth: " : " heaven: ") + fault;
                }
    }
    EXPECT_EQ(firstFault, "");
    EXPECT_GT(leapDates, 500);
    // At least 21,001 dates times 12 hours, 2 sexes and 2 plates make over 1,008,000 requests, so
    // the bound leaves room for only a small share of rejected births.
    EXPECT_GT(charts, 1000000);
}

TEST(EngineSweep, ProjectedChartsWithTargetsUpTo120YearsOn)
{
    const std::vector<TDateAnswer> dates = LunarDates(1984, 2043);
    Lcg rng{12345};
    std::string firstFault;
    unsigned spansSeen = 0;  // bit per decade of span, plus the extremes 0 and 120
    bool sawSpan0 = false, sawSpan120 = false;
    int charts = 0;
    TChart chart;
    for (std::size_t i = 0; i < dates.size(); i += 7) {
        // The hour item runs from 1 to 13, one further than in the sweep above. The birth fields
        // stay fixed while SetTarget overwrites the target fields for each chart type.
        TChartRequest r = BirthRequest(dates[i], static_cast<std::uint8_t>(1 + rng.Next(13)), rng.Next(2) == 1, false);
        if (!RequestProblem(r).empty()) continue;
        for (int ptype = PTypeDecade; ptype <= PTypeHour; ++ptype) {
            const int pick = rng.Next(20);
            // One draw in twenty forces span 0 and another forces 120, since an even draw over 121
            // values would seldom reach the two ends.
            const int span = pick == 0 ? 0 : pick == 1 ? 120 : rng.Next(121);
            sawSpan0 |= span == 0;
            sawSpan120 |= span == 120;
            spansSeen |= 1u << (span / 10);
            // Month, day, leap mark and day cycle are drawn independently, so a target need not be
            // a real calendar date. A refusal still counts as a fault unless the target lies
            // before the birth.
            SetTarget(r, ptype, r.B_Yr.Num + span, 1 + rng.Next(12), 1 + rng.Next(30), 1 + rng.Next(13),
                      rng.Next(4) == 0, 1 + rng.Next(60));
            const std::string problem = RequestProblem(r);
            if (!problem.empty()) {
                // A target in the birth year may fall before the birth; no
                // chart is made of that.
                if (!TargetBeforeBirth(r) && firstFault.empty()) firstFault = "rejected: " + problem;
                continue;
            }
            ComputeChart(r, chart);
            ++charts;
            std::string fault = ChartFault(chart, r);
            const std::uint8_t decade = chart.PalacePos[2][1];
            const int decAge = chart.Palaces[decade].DecAge;
            if (fault.empty() && chart.Age != span + 1) fault = "age";
            // Ages below the bureau precede the first decade and are skipped. With bureau 2 the
            // last decade starts at 112 and ends at 121, which just holds the greatest age, 120 +
            // 1.
            if (fault.empty() && chart.Age >= chart.Bureau && (chart.Age < decAge || chart.Age > decAge + 9))
                fault = "decade does not hold the age";
            if (fault.empty() && ptype >= PTypeYear) {
                if (chart.PalacePos[3][1] != MinorLimitPalace(r.B_Yr.Ji, chart.Age, r.IsFemale)) fault = "minor limit";
                if (chart.PalacePos[4][1] != r.C_Yr.Ji) fault = "flow year";
            }
            // Day 1 falls on the flow month's own palace and each later day one branch on: month
            // palace 11 and day 5 give 11 - 1 + 5 = 15, which wraps to 3. The flow hour below
            // counts from the day palace in the same way.
            if (fault.empty() && ptype >= PTypeDay &&
                chart.PalacePos[6][1] != WrapBranch(chart.PalacePos[5][1] - 1 + r.C_Day.Num))
                fault = "flow day";
            if (fault.empty() && ptype == PTypeHour &&
                chart.PalacePos[7][1] != WrapBranch(chart.PalacePos[6][1] - 1 + r.C_Hr.Ji))
                fault = "flow hour";
            if (!fault.empty() && firstFault.empty())
                firstFault = "birth " + std::to_string(r.B_Yr.Num) + " type " + std::to_string(ptype) + " span " +
                             std::to_string(span) + ": " + fault;
        }
    }
    EXPECT_EQ(firstFault, "");
    EXPECT_TRUE(sawSpan0);
    EXPECT_TRUE(sawSpan120);
    // Thirteen bits for span / 10 from 0 to 12; only span 120 sets the last one.
    EXPECT_EQ(spansSeen, 0x1FFFu);
    EXPECT_GT(charts, 10000);
}
