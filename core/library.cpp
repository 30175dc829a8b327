#include <variant>

#include "core/chart_files.h"
#include "core/engine.h"
#include "ziwei/ziwei.h"

namespace ziwei {

namespace {

TFilledMoment Filled(TFillResult result)
{
    if (auto* no = std::get_if<TMomentRefusal>(&result)) throw Error(no->Message);
    return std::get<TFilledMoment>(std::move(result));
}

// A value of an enumeration as its number, for a message about a value that
// is none of its names.
template <class Enum>
std::string Number(Enum value)
{
    return std::to_string(static_cast<long long>(value));
}

// The rules a caller chose: those that differ from the defaults, a value that
// is none of its rule's included.
TRuleOverrides ChosenRules(const RuleChoices& rules)
{
    TRuleOverrides chosen;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const std::uint8_t choice = ChoiceOf(rules, static_cast<ChartRule>(k));
        if (choice != ChartRuleTable[k].Default) chosen.Choice[k] = choice;
    }
    return chosen;
}

// Refuses a clock time's choices that are none of their values; `whose` is
// "birth" or "target".
void CheckClockChoices(const TMoment& moment, std::string_view whose)
{
    if (!moment.Clock) return;
    const TClockEntry& e = *moment.Clock;
    if (e.Solar != SolarTime::None && e.Solar != SolarTime::Mean && e.Solar != SolarTime::True)
        throw Error("the " + std::string(whose) + "'s solar time " + Number(e.Solar) +
                    " is not valid: give none, mean or true");
    if (e.Dst != DstChoice::Unset && e.Dst != DstChoice::On && e.Dst != DstChoice::Off)
        throw Error("the " + std::string(whose) + "'s summer-time choice " + Number(e.Dst) +
                    " is not valid: give on or off, or leave it unset");
}

}  // namespace

std::string Chart::Text() const { return ChartTextFile(Texts); }

Chart CastChart(const TMoment& birth, Gender gender, Plate plate, int chartType, const TMoment& target,
                const RuleChoices& rules)
{
    if (gender != Gender::Male && gender != Gender::Female)
        throw Error("gender " + Number(gender) + " is not valid: give male or female");
    if (plate != Plate::Heaven && plate != Plate::Earth)
        throw Error("plate " + Number(plate) + " is not valid: give heaven or earth");
    if (std::string problem = ChosenRulesProblem(ChosenRules(rules), plate == Plate::Earth); !problem.empty())
        throw Error(problem);
    CheckClockChoices(birth, "birth");
    CheckClockChoices(target, "target");
    Chart c;
    TChartRequest& r = c.Request;
    r.Rules = rules;
    r.IsFemale = gender == Gender::Female;
    r.IsDiPan = plate == Plate::Earth;
    if (r.IsDiPan && chartType != PTypeNatal && chartType != PTypeEarth)
        throw Error("the earth plate is a natal chart only");
    if (!r.IsDiPan && (chartType < PTypeNatal || chartType > PTypeHour))
        throw Error("chart type " + std::to_string(chartType) + " is not valid: give natal .. hour (1-6)");
    r.PType = r.IsDiPan ? PTypeEarth : chartType;
    c.BirthTime = Filled(FillBirth(birth, r)).Time;
    c.TargetTime = Filled(FillTarget(target, r)).Time;
    if (std::string problem = RequestProblem(r); !problem.empty()) throw Error(problem);
    auto model = std::make_shared<TChart>();
    ComputeChart(r, *model);
    ComposeChartTexts(*model, r, c.Texts);
    c.Model = std::move(model);
    return c;
}

TDateAnswer CompleteDate(const TEnteredDate& date)
{
    if (const auto a = CompleteEnteredDate(date)) return *a;
    throw Error(EnteredDateProblem(date));
}

}  // namespace ziwei
