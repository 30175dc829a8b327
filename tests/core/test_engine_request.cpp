// Which requests the engine computes, and what happens to the others.
#include <functional>

#include "test_engine_support.h"

using namespace ziwei;
using namespace ziwei::enginetest;

namespace {

// Builds a request the engine accepts for the given chart type, so a test can spoil or strip one
// detail and know that detail caused the result. The birth is lunar 1984-5-10, hour 7. Decade and
// later types also get a target of 2020-8-12, hour 3, well after the birth; a natal request keeps
// what Birth set, with no target.
TChartRequest Valid(int ptype)
{
    TChartRequest r = Birth(1984, 5, 10, 7);
    if (ptype == PTypeEarth) {
        // Flag and type have to change together: the rejected rows below show that the flag with
        // another type, or PTypeEarth without the flag, is refused.
        r.IsDiPan = true;
        r.PType = PTypeEarth;
    } else if (ptype >= PTypeDecade) {
        SetTarget(r, ptype, 2020, 8, 12, 3, false, 25);
    }
    return r;
}

// One table row: Valid(ptype) supplies the starting request, change edits it in place, and what
// labels the row in failure output.
struct Case {
    const char* what;
    int ptype;
    std::function<void(TChartRequest&)> change;
};

}  // namespace

// Runs every row through both RequestProblem and ComputeChart, which must agree on the refusal and
// its wording. The year limits are tight: 2105 is 121 years after 1984 and fails here, while 2104
// passes in the next test. The mixed parity row for the target year moves the branch one step on,
// with 12 wrapping to 1, so stem and branch no longer pair though both stay in range.
TEST(EngineRequest, RejectsWhatCannotBeComputed)
{
    // clang-format off
    const Case rejected[] = {
        {"chart type 7", PTypeHour, [](TChartRequest& r) { r.PType = 7; }},
        {"chart type -1", PTypeNatal, [](TChartRequest& r) { r.PType = -1; }},
        {"earth plate with a chart type", PTypeNatal, [](TChartRequest& r) { r.IsDiPan = true; }},
        {"earth plate with flow hour", PTypeHour, [](TChartRequest& r) { r.IsDiPan = true; }},
        {"heaven plate without chart type", PTypeNatal, [](TChartRequest& r) { r.PType = PTypeEarth; }},
        {"no birth year", PTypeNatal, [](TChartRequest& r) { r.B_Yr = {}; }},
        {"birth year stem 0", PTypeNatal, [](TChartRequest& r) { r.B_Yr.Gon = 0; }},
        {"birth year stem 11", PTypeNatal, [](TChartRequest& r) { r.B_Yr.Gon = 11; }},
        {"birth year branch 13", PTypeEarth, [](TChartRequest& r) { r.B_Yr.Ji = 13; }},
        {"birth year of mixed parity", PTypeNatal, [](TChartRequest& r) { r.B_Yr.Ji = 2; }},
        {"birth year number 0", PTypeNatal, [](TChartRequest& r) { r.B_Yr.Num = 0; }},
        {"birth year pillar of another year", PTypeYear, [](TChartRequest& r) { r.B_Yr.Num = 1986; }},
        {"no birth month", PTypeNatal, [](TChartRequest& r) { r.B_Mth = {}; }},
        {"birth month 13", PTypeEarth, [](TChartRequest& r) { r.B_Mth.Num = 13; }},
        {"no birth day", PTypeNatal, [](TChartRequest& r) { r.B_Day.Num = 0; }},
        {"birth day 31", PTypeNatal, [](TChartRequest& r) { r.B_Day.Num = 31; }},
        {"no birth hour", PTypeNatal, [](TChartRequest& r) { r.B_Hr = {}; }},
        {"birth hour 13", PTypeNatal, [](TChartRequest& r) { r.B_Hr.Ji = 13; }},
        {"late leap twelfth month", PTypeNatal,
         [](TChartRequest& r) {
             // From day 16 a leap month counts as the following month, so a leap month 12 would
             // become month 13. Day 15 still counts as month 12 and is accepted in the next test.
             r.B_Mth.Num = 12;
             r.B_Leap = true;
             r.B_Day.Num = 16;
         }},
        {"no target year", PTypeDecade, [](TChartRequest& r) { r.C_Yr = {}; }},
        {"target year stem 11", PTypeYear, [](TChartRequest& r) { r.C_Yr.Gon = 11; }},
        {"target year of mixed parity", PTypeYear, [](TChartRequest& r) { r.C_Yr.Ji = 1 + r.C_Yr.Ji % 12; }},
        {"target year pillar of another year", PTypeDecade, [](TChartRequest& r) { r.C_Yr.Num = 2021; }},
        {"target before the birth year", PTypeYear, [](TChartRequest& r) { r.C_Yr = YearPillar(1983); }},
        {"target 121 years on", PTypeDecade, [](TChartRequest& r) { r.C_Yr = YearPillar(2105); }},
        {"no target month", PTypeMonth, [](TChartRequest& r) { r.C_Mth = {}; }},
        {"Gregorian target month only", PTypeDay, [](TChartRequest& r) { r.C_Mth.Num = 0; }},
        {"target month 13", PTypeMonth, [](TChartRequest& r) { r.C_Mth.Num = 13; }},
        {"target month stem 11", PTypeMonth, [](TChartRequest& r) { r.C_Mth.Gon = 11; }},
        {"target month branch 13", PTypeHour, [](TChartRequest& r) { r.C_Mth.Ji = 13; }},
        {"no target day", PTypeDay, [](TChartRequest& r) { r.C_Day = {}; }},
        {"target day 31", PTypeDay, [](TChartRequest& r) { r.C_Day.Num = 31; }},
        {"target day of mixed parity", PTypeHour, [](TChartRequest& r) { r.C_Day.Gon = r.C_Day.Ji % 2 == 0 ? 1 : 2; }},
        {"no target hour", PTypeHour, [](TChartRequest& r) { r.C_Hr = {}; }},
        {"target hour stem 11", PTypeHour, [](TChartRequest& r) { r.C_Hr.Gon = 11; }},
        {"target hour branch 13", PTypeHour, [](TChartRequest& r) { r.C_Hr.Ji = 13; }},
        {"target month before the birth month", PTypeMonth,
         [](TChartRequest& r) { SetTarget(r, PTypeMonth, 1984, 4); }},
        {"target in the regular month of a leap birth month", PTypeMonth,
         [](TChartRequest& r) {
             // The leap month follows the regular month of the same number, so regular month 5
             // lies before a birth in leap month 5 although the numbers are equal.
             r.B_Leap = true;
             SetTarget(r, PTypeMonth, 1984, 5);
         }},
        {"target day before the birth day", PTypeDay, [](TChartRequest& r) { SetTarget(r, PTypeDay, 1984, 5, 9); }},
        {"target hour on a day before the birth", PTypeHour,
         [](TChartRequest& r) { SetTarget(r, PTypeHour, 1984, 3, 28, 12); }},
    };
    // clang-format on
    TChart chart;
    // One chart is computed up front and shared by all rows, so a refused request that altered it
    // would show up in the checks at the end of the loop.
    ComputeChart(Valid(PTypeHour), chart);
    // Both samples are copies, a vector and a std::string, and so keep their values even if the
    // chart is changed later.
    const std::vector<int> before = ListOf(chart, PosOf(chart, 1), 1);
    const std::string firstName = chart.Stars[237].Name.str();
    for (const Case& c : rejected) {
        SCOPED_TRACE(c.what);
        TChartRequest r = Valid(c.ptype);
        // The request must be good before the change; otherwise a row could pass for an unrelated
        // reason. A failure here ends the whole test, not just this row.
        ASSERT_EQ(RequestProblem(r), "");
        c.change(r);
        const std::string problem = RequestProblem(r);
        EXPECT_FALSE(problem.empty());
        // The exception is caught by hand because its text is compared with the RequestProblem
        // answer. An exception of another type is not caught here and fails the test.
        try {
            ComputeChart(r, chart);
            ADD_FAILURE() << "computed";
        } catch (const ChartRequestError& e) {
            EXPECT_EQ(problem, e.what());
        }
        // The chart on display stays as it was.
        EXPECT_EQ(ListOf(chart, PosOf(chart, 1), 1), before);
        EXPECT_EQ(chart.Stars[237].Name, firstName);
    }
}

// Shows how little each chart type needs: the target is required only down to the chart's own
// level, and natal and earth charts ignore even an invalid one. The order check against the birth
// stops at the day, so hour 1 on the birth day passes although the birth is at hour 7.
TEST(EngineRequest, AcceptsWhatTheChartTypeNeeds)
{
    // clang-format off
    const Case accepted[] = {
        {"earth plate", PTypeEarth, [](TChartRequest&) {}},
        {"natal", PTypeNatal, [](TChartRequest&) {}},
        {"decade", PTypeDecade, [](TChartRequest&) {}},
        {"flow year", PTypeYear, [](TChartRequest&) {}},
        {"flow month", PTypeMonth, [](TChartRequest&) {}},
        {"flow day", PTypeDay, [](TChartRequest&) {}},
        {"flow hour", PTypeHour, [](TChartRequest&) {}},
        {"birth month and day given by number only", PTypeHour,
         [](TChartRequest& r) {
             // Stem and branch 0 are fine for the birth month and day, where the number is enough.
             // The birth hour is different: its branch is range-checked, as the rejected row with
             // 13 shows.
             r.B_Mth = TGJRec{0, 0, 5};
             r.B_Day = TGJRec{0, 0, 10};
         }},
        {"early leap twelfth month", PTypeNatal,
         [](TChartRequest& r) {
             r.B_Mth.Num = 12;
             r.B_Leap = true;
             r.B_Day.Num = 15;
         }},
        {"natal with a stale target", PTypeNatal, [](TChartRequest& r) { r.C_Yr = TGJRec{11, 13, 1}; }},
        {"earth plate with a stale target", PTypeEarth, [](TChartRequest& r) { r.C_Yr = YearPillar(1900); }},
        {"decade without month, day or hour", PTypeDecade,
         [](TChartRequest& r) {
             // A decade chart takes only the year from the target, so the three finer fields may
             // be empty.
             r.C_Mth = {};
             r.C_Day = {};
             r.C_Hr = {};
         }},
        {"flow year without month", PTypeYear, [](TChartRequest& r) { r.C_Mth = {}; }},
        {"flow month without day", PTypeMonth,
         [](TChartRequest& r) {
             r.C_Day = {};
             r.C_Hr = {};
         }},
        {"flow day without hour", PTypeDay, [](TChartRequest& r) { r.C_Hr = {}; }},
        {"flow month in the birth month", PTypeMonth, [](TChartRequest& r) { SetTarget(r, PTypeMonth, 1984, 5); }},
        {"flow month in the leap month after the birth month", PTypeMonth,
         [](TChartRequest& r) { SetTarget(r, PTypeMonth, 1984, 5, 1, 1, true); }},
        {"flow day on the birth day", PTypeDay, [](TChartRequest& r) { SetTarget(r, PTypeDay, 1984, 5, 10); }},
        {"flow hour before the birth hour on the birth day", PTypeHour,
         [](TChartRequest& r) { SetTarget(r, PTypeHour, 1984, 5, 10, 1); }},
        {"target in the birth year", PTypeHour, [](TChartRequest& r) { r.C_Yr = YearPillar(1984); }},
        {"target 120 years on", PTypeYear, [](TChartRequest& r) { r.C_Yr = YearPillar(2104); }},
    };
    // clang-format on
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.what);
        TChartRequest r = Valid(c.ptype);
        c.change(r);
        EXPECT_EQ(RequestProblem(r), "");
        // A fresh chart for each row, so ChartFault cannot be satisfied by results left over from
        // an earlier row.
        TChart chart;
        EXPECT_NO_THROW(ComputeChart(r, chart));
        EXPECT_EQ(ChartFault(chart, r), "");
    }
}

// Pins the exact wording and, where several things are wrong at once, which problem is reported
// first.
TEST(EngineRequest, ProblemsReadAsInstructions)
{
    // An empty request lacks both chart type and birth data; the chart type is reported first.
    // Setting the earth plate flag alone settles that, and the missing birth comes up next.
    TChartRequest r;
    EXPECT_EQ(RequestProblem(r), "Choose a chart type for the heaven plate.");
    r.IsDiPan = true;
    EXPECT_EQ(RequestProblem(r), "Enter the complete birth date and hour.");
    r = Valid(PTypeYear);
    // 2105 - 1984 = 121, one year past the limit.
    r.C_Yr = YearPillar(2105);
    EXPECT_EQ(RequestProblem(r), "The target year must lie 0 to 120 years after the birth year.");
    r = Valid(PTypeHour);
    r.C_Hr = {};
    EXPECT_EQ(RequestProblem(r), "Enter the target hour.");
    // A month chart of lunar 1984-3 for a birth on lunar 1984-8-10.
    r = Birth(1984, 8, 10, 7);
    SetTarget(r, PTypeMonth, 1984, 3);
    EXPECT_EQ(RequestProblem(r), "The target month lies before the birth month.");
    // The target is now in the birth month, so the month check passes and the day decides: 9 lies
    // before 10, and the message speaks of the date instead of the month.
    SetTarget(r, PTypeDay, 1984, 8, 9);
    EXPECT_EQ(RequestProblem(r), "The target date lies before the birth date.");
}
