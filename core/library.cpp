/*
 * Turns a caller's birth, plate and chart type into a finished chart, or throws Error with the
 * reason. CastChart packs its arguments into an order, has Resolve turn it into a request and
 * derived times, computes the model from that request and then composes the texts from the model.
 */
#include <variant>

#include "core/chart_files.h"
#include "core/engine.h"
#include "ziwei/ziwei.h"

namespace ziwei {

std::string Chart::Text() const { return ChartTextFile(Texts); }

Chart CastChart(const TMoment& birth, Gender gender, Plate plate, int chartType, const TMoment& target,
                const RuleChoices& rules)
{
    // The chart type as a kind; a number outside the types is refused before
    // it could stand for one.
    if (plate != Plate::Earth && (chartType < PTypeNatal || chartType > PTypeHour))
        throw Error("chart type " + std::to_string(chartType) + " is not valid: give natal .. hour (1-6)");
    const TChartOrder order{
        .Birth = birth,
        .Target = target,
        .Kind = plate == Plate::Earth && chartType == PTypeEarth ? ChartKind::Natal : ChartKindOfType(chartType),
        .Gender = gender,
        .Plate = plate,
        .Rules = rules};
    if (plate == Plate::Earth && chartType != PTypeNatal && chartType != PTypeEarth)
        throw Error("the earth plate is a natal chart only");
    TResolveResult resolved = Resolve(order);
    // A refusal comes back as a value here and leaves the library as an exception carrying the
    // same message.
    if (auto* no = std::get_if<TOrderRefusal>(&resolved)) throw Error(no->Message);
    TResolvedOrder& r = std::get<TResolvedOrder>(resolved);
    Chart c;
    c.Request = r.Request;
    c.BirthTime = std::move(r.Birth.Time);
    c.TargetTime = std::move(r.Target.Time);
    auto model = std::make_shared<TChart>();
    // The model must be computed before the texts, which are composed from it.
    ComputeChart(c.Request, *model);
    ComposeChartTexts(*model, c.Request, c.Texts);
    c.Model = std::move(model);
    return c;
}

TDateAnswer CompleteDate(const TEnteredDate& date)
{
    // The reason is worked out only after completion has failed.
    if (const auto a = CompleteEnteredDate(date)) return *a;
    throw Error(EnteredDateProblem(date));
}

}  // namespace ziwei
