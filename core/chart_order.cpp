/*
 * Turns an order into the engine's request or into a refusal naming the part at fault, and turns a
 * request back into an order. Resolve first checks the plain values, then passes one request
 * through FillBirth and FillTarget, and only then has RequestProblem judge it as a whole. The
 * first problem found ends the work, so the order of the checks decides which message is given.
 */
#include "core/chart_order.h"

#include "core/calendar.h"
#include "core/chart_types.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/target_steps.h"

namespace ziwei {

namespace {

// A value of an enumeration as its number, for a message about a value that
// is none of its names.
template <class Enum>
std::string Number(Enum value)
{
    return std::to_string(static_cast<long long>(value));
}

// The rules an order chose: those that differ from the defaults, a value that
// is none of its rule's included.
TRuleOverrides ChosenRules(const TChartRules& rules)
{
    // A rule at its default stays unset, while any other number is kept, even one outside the
    // table. With the leap-month default at index 2, a choice of 2 leaves Choice[1] empty, and 200
    // is stored there for ChosenRulesProblem to refuse.
    TRuleOverrides chosen;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const std::uint8_t choice = ChoiceOf(rules, static_cast<ChartRule>(k));
        if (choice != ChartRuleTable[k].Default) chosen.Choice[k] = choice;
    }
    return chosen;
}

// Why a clock time's choices are none of their values, or nothing; `whose`
// is "birth" or "target".
std::optional<std::string> ClockChoicesProblem(const TMoment& moment, std::string_view whose)
{
    if (!moment.Clock) return std::nullopt;
    const TClockEntry& e = *moment.Clock;
    if (e.Solar != SolarTime::None && e.Solar != SolarTime::Mean && e.Solar != SolarTime::True)
        return "the " + std::string(whose) + "'s solar time " + Number(e.Solar) +
               " is not valid: give none, mean or true";
    if (e.Dst != DstChoice::Unset && e.Dst != DstChoice::On && e.Dst != DstChoice::Off)
        return "the " + std::string(whose) + "'s summer-time choice " + Number(e.Dst) +
               " is not valid: give on or off, or leave it unset";
    return std::nullopt;
}

TOrderRefusal Refused(OrderPart part, std::string message)
{
    return TOrderRefusal{part, std::nullopt, std::move(message)};
}

TOrderRefusal MomentRefused(OrderPart part, TMomentRefusal refusal)
{
    // Copied before the move below: braced initializers run left to right, so the refusal would
    // already be moved from when its message was read.
    std::string message = refusal.Message;
    return TOrderRefusal{part, std::move(refusal), std::move(message)};
}

}  // namespace

// Asks for the heaven plate because ChartTypeOfKind gives one single type for every kind on the
// earth plate, which would make all names alike.
std::string_view ChartKindName(ChartKind kind) { return ChartTypeOf(ChartTypeOfKind(kind, Plate::Heaven)).Name; }

std::optional<ChartKind> ChartKindByName(std::string_view name)
{
    if (const std::optional<int> pType = ChartTypeByName(name)) return ChartKindOfType(*pType);
    return std::nullopt;
}

TChartRules RulesOnPlate(TChartRules rules, Plate plate)
{
    if (plate != Plate::Earth) return rules;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto rule = static_cast<ChartRule>(k);
        // Only the transformations have an earth-plate problem, so they return to index 0 while
        // the leap-month and late 子 choices stay.
        if (!EarthPlateRuleProblem(rule).empty()) SetChoice(rules, rule, ChartRuleTable[k].Default);
    }
    return rules;
}

TChartOrder OrderOfRequest(const TChartRequest& req, TScript script)
{
    TChartOrder order;
    order.Birth.Date = TEnteredDate{req.B_Yr.Num, req.B_Mth.Num, req.B_Day.Num, true, req.B_Leap};
    order.Birth.HourItem = HourItemOf(req.B_Day, req.B_Hr);
    order.Target = HeldTarget(req);
    // An earth-plate request comes back as Natal; the plate is kept separately, and
    // ChartTypeOfKind joins the two again in Resolve.
    order.Kind = ChartKindOfType(req.PType);
    order.Gender = GenderOfRequest(req);
    order.Plate = PlateOfRequest(req);
    order.Rules = req.Rules;
    order.Script = script;
    return order;
}

bool IsSystemFault(const TOrderRefusal& refusal) { return refusal.Moment && IsSystemFault(*refusal.Moment); }

TResolveResult Resolve(const TChartOrder& order, RuleSource rules)
{
    // Must precede the fields set below, which test for one value only: an unknown gender would
    // pass as male, and an unknown plate as heaven.
    if (order.Gender != Gender::Male && order.Gender != Gender::Female)
        return Refused(OrderPart::Gender, "gender " + Number(order.Gender) + " is not valid: give male or female");
    if (order.Plate != Plate::Heaven && order.Plate != Plate::Earth)
        return Refused(OrderPart::Plate, "plate " + Number(order.Plate) + " is not valid: give heaven or earth");
    if (order.Script != TScript::Traditional && order.Script != TScript::Simplified)
        return Refused(OrderPart::Script,
                       "script " + Number(order.Script) + " is not valid: give traditional or simplified");
    const bool earth = order.Plate == Plate::Earth;
    // Values are checked for either source, but the plate matters only for Chosen: zhongzhou on
    // the earth plate is refused as Chosen and kept as Standing.
    if (std::string problem = ChosenRulesProblem(ChosenRules(order.Rules), earth && rules == RuleSource::Chosen);
        !problem.empty())
        return Refused(OrderPart::Rules, std::move(problem));
    for (const auto& [moment, whose] : {std::pair{&order.Birth, "birth"}, std::pair{&order.Target, "target"}})
        if (std::optional<std::string> problem = ClockChoicesProblem(*moment, whose))
            return Refused(moment == &order.Birth ? OrderPart::Birth : OrderPart::Target, std::move(*problem));
    // Comes before the range check, so an unknown kind on the earth plate gets this message, and
    // the check below sees the heaven plate only.
    if (earth && order.Kind != ChartKind::Natal)
        return Refused(OrderPart::Kind, "the earth plate is a natal chart only");
    // The message gives the chart type, not the kind's own number: with natal as type 1, a kind of
    // 6 is reported as 7.
    if (order.Kind < ChartKind::Natal || order.Kind > ChartKind::Hour)
        return Refused(OrderPart::Kind, "chart type " + std::to_string(ChartTypeOfKind(order.Kind, order.Plate)) +
                                            " is not valid: give natal .. hour (1-6)");
    TResolvedOrder resolved;
    TChartRequest& r = resolved.Request;
    // Rules, plate and chart type go in before the fills, which are handed this same request.
    r.Rules = order.Rules;
    r.IsFemale = order.Gender == Gender::Female;
    r.IsDiPan = earth;
    r.PType = ChartTypeOfKind(order.Kind, order.Plate);
    TFillResult birth = FillBirth(order.Birth, r);
    if (auto* no = std::get_if<TMomentRefusal>(&birth)) return MomentRefused(OrderPart::Birth, std::move(*no));
    resolved.Birth = std::get<TFilledMoment>(std::move(birth));
    TFillResult target = FillTarget(order.Target, r);
    if (auto* no = std::get_if<TMomentRefusal>(&target)) return MomentRefused(OrderPart::Target, std::move(*no));
    resolved.Target = std::get<TFilledMoment>(std::move(target));
    // Needs both moments filled in. The refusal takes them along, so a caller can still show how a
    // clock time became its period.
    if (std::string problem = RequestProblem(r); !problem.empty()) {
        TOrderRefusal refused = Refused(OrderPart::Chart, std::move(problem));
        refused.Birth = std::move(resolved.Birth);
        refused.Target = std::move(resolved.Target);
        return refused;
    }
    return resolved;
}

}  // namespace ziwei
