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

}  // namespace

std::string Chart::Text() const { return ChartTextFile(Texts); }

Chart CastChart(const TMoment& birth, Gender gender, Plate plate, int chartType, const TMoment& target,
                const RuleChoices& rules)
{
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
