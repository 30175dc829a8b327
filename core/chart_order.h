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

namespace ziwei {

enum class Gender : std::uint8_t { Male, Female };
enum class Plate : std::uint8_t { Heaven, Earth };
// The chart ordered: the natal chart or a chart projected to a target's
// decade, year, month, day or hour. The earth plate is a natal chart only.
enum class ChartKind : std::uint8_t { Natal, Decade, Year, Month, Day, Hour };

struct TChartOrder {
    TMoment Birth;
    // The target of a projected chart; empty for a natal chart and on the
    // earth plate.
    TMoment Target;
    ChartKind Kind = ChartKind::Natal;
    ::ziwei::Gender Gender = ::ziwei::Gender::Male;
    ::ziwei::Plate Plate = ::ziwei::Plate::Heaven;
    TChartRules Rules;
    // The script the chart's texts are read in; the request itself is the
    // same in both.
    TScript Script = TScript::Traditional;

    friend bool operator==(const TChartOrder&, const TChartOrder&) = default;
};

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

// The engine's request for an order: every value checked, the birth's
// pillars, the target's pillars as the chart kind needs them, and the rules.
// The script is not part of the request. Pure apart from reading the
// time-zone database for a clock time.
TResolveResult Resolve(const TChartOrder& order);

}  // namespace ziwei
