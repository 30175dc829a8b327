// A chart order: what a person orders, as entered. The birth form, the
// reading desk, the command line, the people book and the library all hold
// an order; Resolve is the one step from it to the engine's request, and the
// one place where the chart kind, the plate and the moments' checks meet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/chart_rules.h"
#include "core/moment.h"
#include "core/script.h"
#include "ziwei/order.h"

namespace ziwei {

// Gender, Plate, ChartKind and TChartOrder are declared in ziwei/order.h.

// The engine's chart type of a kind on a plate: the earth plate's own type,
// or natal .. flow hour on the heaven plate.
constexpr int ChartTypeOfKind(ChartKind kind, Plate plate)
{
    return plate == Plate::Earth ? PTypeEarth : PTypeNatal + static_cast<int>(kind);
}
// The kind a request's chart type stands for (natal on the earth plate).
constexpr ChartKind ChartKindOfType(int pType)
{
    return pType <= PTypeNatal || pType > PTypeHour ? ChartKind::Natal : static_cast<ChartKind>(pType - PTypeNatal);
}
// The gender and the plate a request was made for.
constexpr Gender GenderOfRequest(const TChartRequest& req) { return req.IsFemale ? Gender::Female : Gender::Male; }
constexpr Plate PlateOfRequest(const TChartRequest& req) { return req.IsDiPan ? Plate::Earth : Plate::Heaven; }
// A kind's English name in options and JSON: natal, decade, year, month, day, hour.
std::string_view ChartKindName(ChartKind kind);
// A kind by its English name (ASCII letter case ignored).
std::optional<ChartKind> ChartKindByName(std::string_view name);

// The rules an order takes on a plate: the earth plate shows no
// transformations, so a transformation table chosen for a person's charts in
// general goes back to the default there, where Resolve would refuse it as
// an order's own choice.
TChartRules RulesOnPlate(TChartRules rules, Plate plate);

// Which part of an order a refusal is about.
enum class OrderPart : std::uint8_t {
    Gender,  // a value that is none of the genders
    Plate,   // a value that is none of the plates
    Rules,   // a rule choice that is none of its values, or that the plate cannot take
    Kind,    // a kind that is none of the kinds, or one the plate cannot take
    Script,  // a value that is none of the scripts
    Birth,   // the birth moment (see Moment)
    Target,  // the target moment (see Moment)
    Chart,   // the request as a whole, as the engine checks it
};

// Why an order gives no chart: one line in the command line's words.
struct TOrderRefusal {
    OrderPart Part{};
    // What was wrong with the moment, for OrderPart::Birth and Target.
    std::optional<TMomentRefusal> Moment;
    std::string Message;
    // For OrderPart::Chart: how each moment given as a clock time became its
    // period before the engine refused the request as a whole.
    TFilledMoment Birth{}, Target{};
};

// An order resolved: the engine's request, and how each moment given as a
// clock time became its period.
struct TResolvedOrder {
    TChartRequest Request;
    TFilledMoment Birth, Target;
};

using TResolveResult = std::variant<TResolvedOrder, TOrderRefusal>;

// Whether a refusal is the system's fault rather than the order's: the
// time-zone database or a zone's file is missing or damaged.
bool IsSystemFault(const TOrderRefusal& refusal);

// The order a request stands for, read back as lunar moments: the birth's
// lunar date and period, and the target's lunar year and, as far as they are
// set, its month, day and period; the kind, gender, plate and rules as the
// request has them. For a window given a request alone: resolving the order
// with its rules as standing choices gives the request again.
TChartOrder OrderOfRequest(const TChartRequest& req, TScript script);

// Where an order's rules come from. Rules chosen for this one chart may not
// name a rule that does not bear on the earth plate. The school's standing
// choices (a window's settings, a stored person's own) are kept in the
// request as they are on either plate: the earth plate's chart does not read
// the transformations, but it names the school in force.
enum class RuleSource : std::uint8_t { Chosen, Standing };

// The engine's request for an order: every value checked, the birth's
// pillars, the target's pillars as the chart kind needs them, and the rules.
// The script is not part of the request. Pure apart from reading the
// time-zone database for a clock time.
TResolveResult Resolve(const TChartOrder& order, RuleSource rules = RuleSource::Chosen);

}  // namespace ziwei
