// The library's one call and its one error type, as a program that includes
// <ziwei/ziwei.h> sees them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "core/chart_files.h"
#include "core/chart_order.h"
#include "core/engine.h"
#include "ziwei/ziwei.h"

using namespace ziwei;

namespace {

// 1988-06-01 lies in the lunar year 戊辰: the two transformation tables
// differ for a 戊 year stem.
const TMoment WuYearBirth{{1988, 6, 1}, 5, std::nullopt};

TChartOrder OrderOf(const TMoment& birth, Gender gender, Plate plate = Plate::Heaven, ChartKind kind = ChartKind::Natal,
                    const TMoment& target = {}, const TChartRules& rules = {})
{
    return TChartOrder{
        .Birth = birth, .Target = target, .Kind = kind, .Gender = gender, .Plate = plate, .Rules = rules};
}

std::string ThrownMessage(auto call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "nothing thrown";
}

// Line `number` (from 1) of the documents ziwei-cli's batch wrote for the
// lines of batch-golden.txt, with its line break.
std::string GoldenBatchAnswer(int number)
{
    std::ifstream in(ZIWEI_BATCH_GOLDEN ".jsonl");
    std::string line;
    for (int i = 0; i < number && std::getline(in, line); ++i) {
    }
    return line + "\n";
}

}  // namespace

TEST(Library, RuleChoicesReachTheChart)
{
    TChartRules zhongzhou;
    zhongzhou.Transformations = TransformationRule::Zhongzhou;
    const TChartOrder schoolOrder = OrderOf(WuYearBirth, Gender::Male, Plate::Heaven, ChartKind::Natal, {}, zhongzhou);
    const Chart usual = Cast(OrderOf(WuYearBirth, Gender::Male));
    const Chart school = Cast(schoolOrder);
    EXPECT_NE(usual.Text(), school.Text());

    // The same order charted by the engine directly.
    const TChartRequest req = std::get<TResolvedOrder>(Resolve(schoolOrder)).Request;
    EXPECT_EQ(req.Rules, zhongzhou);
    auto chart = std::make_unique<TChart>();
    ComputeChart(req, *chart);
    TChartTexts texts;
    ComposeChartTexts(*chart, req, texts);
    EXPECT_EQ(school.Text(), ChartTextFile(texts));
}

// The JSON document is the one ziwei-cli writes for the same order, to the
// byte: the lines of batch-golden.txt given as orders.
TEST(Library, JsonIsTheCommandLinesDocument)
{
    struct Case {
        const char* Line;  // the batch line, for the reader
        TChartOrder Order;
        int Answer;
    };
    const Case cases[] = {
        {"--birth 1984-2-2 --hour 子 --gender male", OrderOf({{1984, 2, 2}, 1, std::nullopt}, Gender::Male), 1},
        {"--birth 1984-2-2 --hour-item 13 --gender 女 --type hour --target 2013-5-1 --target-hour 午",
         OrderOf({{1984, 2, 2}, 13, std::nullopt}, Gender::Female, Plate::Heaven, ChartKind::Hour,
                 {{2013, 5, 1}, 7, std::nullopt}),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(Cast(c.Order).Json(), GoldenBatchAnswer(c.Answer));
    }
}

// The reading model is the chart cast: the values the command line's document
// gives for batch-golden.txt's first line, and the birth as the chart's
// centre tells it.
TEST(Library, ViewReadsTheChartCast)
{
    const Chart chart = Cast(OrderOf({{1984, 2, 2}, 1, std::nullopt}, Gender::Male));
    const TChartView& view = chart.View();
    EXPECT_EQ(view.Bureau, 6);
    EXPECT_TRUE(view.YangYear);
    EXPECT_EQ(view.LifePalace, Branch::Yin);
    EXPECT_EQ(view.BodyPalace, Branch::Yin);
    ASSERT_TRUE(view.LifeLord);
    EXPECT_EQ(view.LifeLord->Name, "貪狼");
    ASSERT_TRUE(view.BirthCaption);
    ASSERT_FALSE(view.BirthCaption->empty());
    EXPECT_NE(view.BirthCaption->front().find("1984"), std::string::npos) << view.BirthCaption->front();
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
             Cast(OrderOf({{1984, 2, 30}, 5, std::nullopt}, Gender::Female));
         },
         "does not exist"},
        {"a date completed outside the calendar",
         [] {
             CompleteDate({1700, 1, 1});
         },
         "out of range"},
        {"a flow-year chart with no target",
         [] { Cast(OrderOf(WuYearBirth, Gender::Male, Plate::Heaven, ChartKind::Year)); }, "no target date given"},
        {"a projected chart on the earth plate",
         [] {
             Cast(OrderOf(WuYearBirth, Gender::Male, Plate::Earth, ChartKind::Year, {{2020}, 0, std::nullopt}));
         },
         "the earth plate is a natal chart only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_NE(ThrownMessage(c.Call).find(c.Message), std::string::npos) << ThrownMessage(c.Call);
    }
}

// A value that is none of its enumeration's names, or a choice the plate does
// not take, is refused in ziwei-cli's words rather than charted as a default.
TEST(Library, ValuesOutsideTheirNamesAreRefused)
{
    const auto withRules = [](auto set) {
        TChartRules rules;
        set(rules);
        return rules;
    };
    // A natal chart of the birth under the rules `set` makes.
    const auto castUnder = [&](auto set, Plate plate = Plate::Heaven) {
        const TChartRules rules = withRules(set);
        return [=] { Cast(OrderOf(WuYearBirth, Gender::Male, plate, ChartKind::Natal, {}, rules)); };
    };
    const auto clockBirth = [](SolarTime solar, DstChoice dst) {
        TClockEntry clock;
        clock.Clock = {8, 30};
        clock.Zone = "Asia/Taipei";
        clock.Longitude = 121.5;
        clock.Solar = solar;
        clock.Dst = dst;
        return TMoment{{1988, 6, 1}, 0, clock};
    };
    struct Case {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    const Case cases[] = {
        {"gender 7", [] { Cast(OrderOf(WuYearBirth, static_cast<Gender>(7))); },
         "gender 7 is not valid: give male or female"},
        {"plate 9", [] { Cast(OrderOf(WuYearBirth, Gender::Male, static_cast<Plate>(9))); },
         "plate 9 is not valid: give heaven or earth"},
        {"transformations 7", castUnder([](TChartRules& r) { r.Transformations = static_cast<TransformationRule>(7); }),
         "--transformations 7 is not valid: give default or zhongzhou"},
        {"leap month 200", castUnder([](TChartRules& r) { r.LeapMonth = static_cast<LeapMonthRule>(200); }),
         "--leap-month 200 is not valid: give next, same or split"},
        {"late zi 3", castUnder([](TChartRules& r) { r.LateZi = static_cast<LateZiRule>(3); }),
         "--late-zi 3 is not valid: give same-day or next-day"},
        {"the zhongzhou table on the earth plate",
         castUnder([](TChartRules& r) { r.Transformations = TransformationRule::Zhongzhou; }, Plate::Earth),
         "--transformations does not apply to an earth-plate chart, which shows no transformations"},
        {"solar time 9", [&] { Cast(OrderOf(clockBirth(static_cast<SolarTime>(9), DstChoice::Unset), Gender::Male)); },
         "the birth's solar time 9 is not valid: give none, mean or true"},
        {"summer time 9", [&] { Cast(OrderOf(clockBirth(SolarTime::None, static_cast<DstChoice>(9)), Gender::Male)); },
         "the birth's summer-time choice 9 is not valid: give on or off, or leave it unset"},
        {"a target's summer time 9",
         [&] {
             Cast(OrderOf(WuYearBirth, Gender::Male, Plate::Heaven, ChartKind::Hour,
                          clockBirth(SolarTime::None, static_cast<DstChoice>(9))));
         },
         "the target's summer-time choice 9 is not valid: give on or off, or leave it unset"},
        {"script 7",
         [] {
             TChartOrder order = OrderOf(WuYearBirth, Gender::Male);
             order.Script = static_cast<TScript>(7);
             Cast(order);
         },
         "script 7 is not valid: give traditional or simplified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ThrownMessage(c.Call), c.Message);
    }
    // The values that are names still chart: the earth plate takes the
    // other rules and the default table.
    const TChartRules lateZi = withRules([](TChartRules& r) { r.LateZi = LateZiRule::NextDay; });
    EXPECT_NO_THROW(Cast(OrderOf(WuYearBirth, Gender::Female, Plate::Earth, ChartKind::Natal, {}, lateZi)));
    EXPECT_NO_THROW(Cast(OrderOf(clockBirth(SolarTime::True, DstChoice::Off), Gender::Female)));
}
