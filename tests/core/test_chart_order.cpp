// An order resolved into the engine's request: the same request the date
// dialogs' filling gives, and each faulty part of an order named.
#include <gtest/gtest.h>

#include <variant>

#include "core/chart_order.h"
#include "core/chart_types.h"

using namespace ziwei;

namespace {

// The flags left out of the braces make this a Gregorian date; the moments below that set the
// fourth member are lunar ones. The 5 is the hour item.
const TMoment Birth{{1984, 2, 2}, 5, std::nullopt};
// A year chart needs no more than the year, so month, day and hour item stay 0.
const TMoment TargetYear{{2026, 0, 0, true}, 0, std::nullopt};

}  // namespace

TEST(ChartOrder, ResolvesToTheRequestTheMomentsFill)
{
    const TChartOrder order{.Birth = Birth, .Target = TargetYear, .Kind = ChartKind::Year, .Gender = Gender::Female};
    const TResolveResult result = Resolve(order);
    // The streamed std::get runs only when the assertion fails, so it does not throw on a result
    // that holds a resolved order. The same form is used in the tests below.
    ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(result)) << std::get<TOrderRefusal>(result).Message;
    const TChartRequest& got = std::get<TResolvedOrder>(result).Request;

    // The expected request is filled by hand. Chart type and gender are set here because FillBirth
    // and FillTarget receive only a moment and the request, so the type has to be in the request
    // before the target is filled.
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
        // True when the fault lies in the birth or the target: the refusal then also carries the
        // moment's own problem, and its message has to be that problem's message word for word.
        bool HasMoment;
    };
    // Each order has a single fault, so the part named cannot depend on which part is checked
    // first. In the earth-plate year chart both values are valid alone; the pair is refused, and
    // the kind is blamed rather than the plate.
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
        // A failed ASSERT ends the whole test, leaving the later cases unrun; without it the
        // std::get below would throw on a resolved order.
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
    // Counting through the types relies on their values being consecutive from natal to hour. The
    // earth type is checked apart, since it comes from the natal kind together with the earth
    // plate.
    for (int pType = PTypeNatal; pType <= PTypeHour; ++pType) {
        const ChartKind kind = ChartKindOfType(pType);
        EXPECT_EQ(ChartTypeOfKind(kind, Plate::Heaven), pType);
        EXPECT_EQ(ChartKindName(kind), ChartTypeOf(pType).Name);
        EXPECT_EQ(ChartKindByName(ChartKindName(kind)), kind);
    }
    EXPECT_EQ(ChartTypeOfKind(ChartKind::Natal, Plate::Earth), PTypeEarth);
    // Earth is a plate and not a kind, so the name lookup gives no value.
    EXPECT_EQ(ChartKindByName("earth"), std::nullopt);
}

TEST(ChartOrder, TheEarthPlateTakesNoTransformationTable)
{
    const TChartRules school{TransformationRule::Zhongzhou, LeapMonthRule::Same, LateZiRule::NextDay};
    TChartRules onEarth = school;
    // Only the transformations go back to their default; the leap-month and late-子 choices must
    // survive the change of plate.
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
    // Resolve does not drop the table by itself: the caller has to pass the rules through
    // RulesOnPlate first, and then the same order resolves.
    order.Rules = RulesOnPlate(order.Rules, order.Plate);
    const TResolveResult taken = Resolve(order);
    ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(taken)) << std::get<TOrderRefusal>(taken).Message;
    EXPECT_EQ(std::get<TResolvedOrder>(taken).Request.Rules, onEarth);
}

// A transformations rule chosen for an earth-plate chart is refused; the same
// rule as a school's standing choice stays in the request as it is, and a
// value that is none of the rule's is refused either way.
TEST(ChartOrder, StandingRulesStayOnTheEarthPlate)
{
    TChartOrder order{.Birth = Birth, .Plate = Plate::Earth};
    // Any value but the default will do. Default + 1 must stay below ValueCount, or the order
    // would be refused as a standing choice too: with a default of 0 it picks index 1.
    SetChoice(order.Rules, ChartRule::Transformations,
              static_cast<std::uint8_t>(RuleInfo(ChartRule::Transformations).Default + 1));

    const TResolveResult chosen = Resolve(order);
    ASSERT_TRUE(std::holds_alternative<TOrderRefusal>(chosen));
    EXPECT_EQ(std::get<TOrderRefusal>(chosen).Part, OrderPart::Rules);

    // The order is the same as above and only the source differs. Unlike RulesOnPlate, a standing
    // choice is left in the request unchanged.
    const TResolveResult standing = Resolve(order, RuleSource::Standing);
    ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(standing)) << std::get<TOrderRefusal>(standing).Message;
    EXPECT_EQ(std::get<TResolvedOrder>(standing).Request.Rules, order.Rules);
    EXPECT_TRUE(std::get<TResolvedOrder>(standing).Request.IsDiPan);

    // Valid indices run from 0 to ValueCount - 1, so this is the first one outside. The
    // transformations choice has just passed as a standing one, which leaves the late-子 value as
    // the sole cause of the refusal.
    order.Rules.LateZi = static_cast<LateZiRule>(RuleInfo(ChartRule::LateZi).ValueCount);
    const TResolveResult bad = Resolve(order, RuleSource::Standing);
    ASSERT_TRUE(std::holds_alternative<TOrderRefusal>(bad));
    EXPECT_EQ(std::get<TOrderRefusal>(bad).Part, OrderPart::Rules);
}

// A request read back as an order resolves to the same request: late 子 and
// a leap month in the birth, and each part of a target down to late 子.
TEST(ChartOrder, RequestReadBackResolvesToTheSameRequest)
{
    struct Case {
        const char* What;
        TChartOrder Order;
    };
    // Hour item 13 is late 子 and item 1 early 子. Both share one branch, so reading a request back
    // must keep them apart.
    const TMoment lateZiLeap{{2023, 2, 1, true, true}, 13, std::nullopt};
    const Case cases[] = {
        {"a natal chart of late 子 in a leap month", {.Birth = lateZiLeap, .Gender = Gender::Female}},
        {"an earth-plate chart", {.Birth = Birth, .Plate = Plate::Earth}},
        {"a flow-year chart", {.Birth = Birth, .Target = TargetYear, .Kind = ChartKind::Year}},
        {"a flow-month chart in a leap month",
         {.Birth = Birth, .Target = {{2023, 2, 0, true, true}, 0, std::nullopt}, .Kind = ChartKind::Month}},
        {"a flow-hour chart of late 子 from a Gregorian date",
         {.Birth = lateZiLeap, .Target = {{2030, 5, 17}, 13, std::nullopt}, .Kind = ChartKind::Hour}},
    };
    for (const Case& c : cases) {
        const TResolveResult first = Resolve(c.Order);
        ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(first)) << c.What;
        const TChartRequest& req = std::get<TResolvedOrder>(first).Request;

        // The script is handed in separately, and the check below shows that it reaches the order.
        const TChartOrder back = OrderOfRequest(req, TScript::Simplified);
        // Of the birth only the hour item is compared directly; the date is checked through the
        // second request.
        EXPECT_EQ(back.Birth.HourItem, c.Order.Birth.HourItem) << c.What;
        EXPECT_EQ(back.Kind, c.Order.Kind) << c.What;
        EXPECT_EQ(back.Script, TScript::Simplified) << c.What;
        // A request does not tell whether its rules were chosen or standing. As a standing choice,
        // a transformations table kept on the earth plate is accepted again, where the default
        // source would refuse it.
        const TResolveResult again = Resolve(back, RuleSource::Standing);
        ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(again)) << c.What;
        const TChartRequest& r = std::get<TResolvedOrder>(again).Request;
        EXPECT_TRUE(r.B_Yr == req.B_Yr && r.B_Mth == req.B_Mth && r.B_Day == req.B_Day && r.B_Hr == req.B_Hr &&
                    r.B_Leap == req.B_Leap && r.B_GC == req.B_GC && r.B_WkDay == req.B_WkDay)
            << c.What;
        // The natal and earth-plate cases give no target, yet their target fields must still come
        // out equal in both requests.
        EXPECT_TRUE(r.C_Yr == req.C_Yr && r.C_Mth == req.C_Mth && r.C_Day == req.C_Day && r.C_Hr == req.C_Hr &&
                    r.C_Leap == req.C_Leap && r.C_GC == req.C_GC && r.C_WkDay == req.C_WkDay)
            << c.What;
        // The earth plate shows in both the chart type and IsDiPan, so the two are compared
        // together.
        EXPECT_TRUE(r.PType == req.PType && r.IsFemale == req.IsFemale && r.IsDiPan == req.IsDiPan &&
                    r.Rules == req.Rules)
            << c.What;
    }
}
