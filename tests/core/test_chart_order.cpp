// An order resolved into the engine's request: the same request the date
// dialogs' filling gives, and each faulty part of an order named.
#include <gtest/gtest.h>

#include <variant>

#include "core/chart_order.h"
#include "core/chart_types.h"

using namespace ziwei;

namespace {

const TMoment Birth{{1984, 2, 2}, 5, std::nullopt};
const TMoment TargetYear{{2026, 0, 0, true}, 0, std::nullopt};

}  // namespace

TEST(ChartOrder, ResolvesToTheRequestTheMomentsFill)
{
    const TChartOrder order{.Birth = Birth, .Target = TargetYear, .Kind = ChartKind::Year, .Gender = Gender::Female};
    const TResolveResult result = Resolve(order);
    ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(result)) << std::get<TOrderRefusal>(result).Message;
    const TChartRequest& got = std::get<TResolvedOrder>(result).Request;

    TChartRequest expected;
    expected.PType = PTypeYear;
    expected.IsFemale = true;
    ASSERT_TRUE(std::holds_alternative<TFilledMoment>(FillBirth(Birth, expected)));
    ASSERT_TRUE(std::holds_alternative<TFilledMoment>(FillTarget(TargetYear, expected)));
    EXPECT_EQ(got.B_Yr, expected.B_Yr);
    EXPECT_EQ(got.B_Hr, expected.B_Hr);
    EXPECT_EQ(got.C_Yr, expected.C_Yr);
    EXPECT_EQ(got.PType, PTypeYear);
    EXPECT_TRUE(got.IsFemale);
    EXPECT_FALSE(got.IsDiPan);
}

TEST(ChartOrder, EachFaultyPartIsNamed)
{
    struct Case {
        const char* What;
        TChartOrder Order;
        OrderPart Part;
        bool HasMoment;
    };
    const Case cases[] = {
        {"gender", {.Birth = Birth, .Gender = static_cast<Gender>(7)}, OrderPart::Gender, false},
        {"plate", {.Birth = Birth, .Plate = static_cast<Plate>(9)}, OrderPart::Plate, false},
        {"a year chart on the earth plate",
         {.Birth = Birth, .Target = TargetYear, .Kind = ChartKind::Year, .Plate = Plate::Earth},
         OrderPart::Kind,
         false},
        {"a kind outside the kinds", {.Birth = Birth, .Kind = static_cast<ChartKind>(6)}, OrderPart::Kind, false},
        {"a birth that does not exist", {.Birth = {{1984, 2, 30}, 5, std::nullopt}}, OrderPart::Birth, true},
        {"a year chart without its year", {.Birth = Birth, .Kind = ChartKind::Year}, OrderPart::Target, true},
        {"a target before the birth",
         {.Birth = Birth, .Target = {{1980, 0, 0, true}, 0, std::nullopt}, .Kind = ChartKind::Year},
         OrderPart::Target,
         true},
    };
    for (const Case& c : cases) {
        const TResolveResult result = Resolve(c.Order);
        ASSERT_TRUE(std::holds_alternative<TOrderRefusal>(result)) << c.What;
        const TOrderRefusal& no = std::get<TOrderRefusal>(result);
        EXPECT_EQ(no.Part, c.Part) << c.What;
        EXPECT_EQ(no.Moment.has_value(), c.HasMoment) << c.What;
        EXPECT_FALSE(no.Message.empty()) << c.What;
        if (no.Moment) EXPECT_EQ(no.Message, no.Moment->Message) << c.What;
    }
}

TEST(ChartOrder, KindsAndChartTypesMapBothWays)
{
    for (int pType = PTypeNatal; pType <= PTypeHour; ++pType) {
        const ChartKind kind = ChartKindOfType(pType);
        EXPECT_EQ(ChartTypeOfKind(kind, Plate::Heaven), pType);
        EXPECT_EQ(ChartKindName(kind), ChartTypeOf(pType).Name);
        EXPECT_EQ(ChartKindByName(ChartKindName(kind)), kind);
    }
    EXPECT_EQ(ChartTypeOfKind(ChartKind::Natal, Plate::Earth), PTypeEarth);
    EXPECT_EQ(ChartKindByName("earth"), std::nullopt);
}

TEST(ChartOrder, TheEarthPlateTakesNoTransformationTable)
{
    const TChartRules school{TransformationRule::Zhongzhou, LeapMonthRule::Same, LateZiRule::NextDay};
    TChartRules onEarth = school;
    onEarth.Transformations = TChartRules{}.Transformations;
    EXPECT_EQ(RulesOnPlate(school, Plate::Earth), onEarth);
    EXPECT_EQ(RulesOnPlate(school, Plate::Heaven), school);

    // Chosen for the order itself the table is refused on the earth plate;
    // taken on that plate the order charts.
    TChartOrder order;
    order.Birth = Birth;
    order.Plate = Plate::Earth;
    order.Rules = school;
    ASSERT_TRUE(std::holds_alternative<TOrderRefusal>(Resolve(order)));
    EXPECT_EQ(std::get<TOrderRefusal>(Resolve(order)).Part, OrderPart::Rules);
    order.Rules = RulesOnPlate(order.Rules, order.Plate);
    const TResolveResult taken = Resolve(order);
    ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(taken)) << std::get<TOrderRefusal>(taken).Message;
    EXPECT_EQ(std::get<TResolvedOrder>(taken).Request.Rules, onEarth);
}
