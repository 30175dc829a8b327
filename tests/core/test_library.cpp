// The library's one call and its one error type, as a program that includes
// <ziwei/ziwei.h> sees them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/chart_files.h"
#include "core/engine.h"
#include "ziwei/ziwei.h"

using namespace ziwei;

namespace {

// 1988-06-01 lies in the lunar year 戊辰: the two transformation tables
// differ for a 戊 year stem.
const TMoment WuYearBirth{{1988, 6, 1}, 5, std::nullopt};

std::string ThrownMessage(auto call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "nothing thrown";
}

}  // namespace

TEST(Library, RuleChoicesReachTheChart)
{
    RuleChoices zhongzhou;
    zhongzhou.Transformations = TransformationRule::Zhongzhou;
    const Chart usual = CastChart(WuYearBirth, Gender::Male);
    const Chart school = CastChart(WuYearBirth, Gender::Male, Plate::Heaven, PTypeNatal, {}, zhongzhou);
    EXPECT_NE(usual.Text(), school.Text());
    EXPECT_EQ(school.Request.Rules, zhongzhou);

    // The same request charted by the engine directly.
    TChartRequest req = usual.Request;
    req.Rules = zhongzhou;
    auto chart = std::make_unique<TChart>();
    ComputeChart(req, *chart);
    TChartTexts texts;
    ComposeChartTexts(*chart, req, texts);
    EXPECT_EQ(school.Text(), ChartTextFile(texts));
}

TEST(Library, EveryDateTakenIsCheckedWithOneErrorType)
{
    struct Case {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    const Case cases[] = {
        {"a lunar month 13 and day 40",
         [] {
             LCToGC({1700, 13, false, 40});
         },
         "is not a date of the calendar"},
        {"a lunar date before the calendar",
         [] {
             LCToGC({1863, 12, false, 1});
         },
         "is not a date of the calendar"},
        {"a leap mark on a month that is none",
         [] {
             LCToGC({2023, 3, true, 1});
         },
         "is not a date of the calendar"},
        {"a Gregorian 30 February",
         [] {
             GCToLC({1984, 2, 30});
         },
         "is not a date of the calendar"},
        {"a Gregorian date after the calendar",
         [] {
             GCToLC({2104, 1, 1});
         },
         "is not a date of the calendar"},
        {"a birth on 30 February",
         [] {
             CastChart({{1984, 2, 30}, 5, std::nullopt}, Gender::Female);
         },
         "does not exist"},
        {"a date completed outside the calendar",
         [] {
             CompleteDate({1700, 1, 1});
         },
         "out of range"},
        {"a flow-year chart with no target", [] { CastChart(WuYearBirth, Gender::Male, Plate::Heaven, PTypeYear); },
         "no target date given"},
        {"a projected chart on the earth plate",
         [] {
             CastChart(WuYearBirth, Gender::Male, Plate::Earth, PTypeYear, {{2020}, 0, std::nullopt});
         },
         "the earth plate is a natal chart only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_NE(ThrownMessage(c.Call).find(c.Message), std::string::npos) << ThrownMessage(c.Call);
    }
}
