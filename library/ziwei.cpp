// The library's calls: a thin front end over the chart core, as ziwei-cli is.
// An order is resolved and charted as the command line charts it, so a chart
// cast here is the chart ziwei-cli writes for the same options.
#include "ziwei/ziwei.h"

#include <utility>
#include <variant>

#include "cli/chart_command.h"
#include "cli/chart_json.h"
#include "cli/json_writer.h"
#include "core/birth_caption.h"
#include "core/chart_files.h"
#include "core/chart_order.h"
#include "core/chart_texts.h"
#include "core/chart_view.h"
#include "core/engine.h"
#include "core/moment.h"
#include "core/script.h"

namespace ziwei {

struct Chart::TCast {
    TChartOrder Order;
    TResolvedOrder Resolved;
    TChart Model;
    TChartTexts Texts;  // composed in Traditional, with CRLF line breaks
    TChartView View;
};

Chart::Chart(std::shared_ptr<const TCast> cast) : cast_(std::move(cast)) {}

const TChartOrder& Chart::Order() const { return cast_->Order; }

const TChartView& Chart::View() const { return cast_->View; }

std::string Chart::Text() const
{
    return ChartFileBytes(cast_->Texts, cast_->Resolved.Request, ChartFormat::Text, FileEncoding::Utf8,
                          cast_->Order.Script);
}

std::string Chart::Json() const
{
    // The document as the command line writes it for the same order: the
    // texts with their line breaks escaped, in the order's script.
    const TCast& c = *cast_;
    cli::ChartJob job;
    job.Order = c.Order;
    job.Req = c.Resolved.Request;
    job.Birth = c.Resolved.Birth;
    job.Target = c.Resolved.Target;
    job.Format = cli::OutputFormat::Json;
    TChartTexts texts;
    ComposeChartTexts(c.Model, job.Req, texts, TextLineBreak::JsonEscapedCrLf);
    ConvertChartTexts(texts, c.Order.Script);
    std::string out;
    cli::AppendJsonLine(out, [&](cli::JsonWriter& w) { cli::WriteChartJson(w, job, c.Model, texts); });
    return out;
}

Chart Cast(const TChartOrder& order)
{
    TResolveResult resolved = Resolve(order);
    if (const auto* no = std::get_if<TOrderRefusal>(&resolved)) throw Error(no->Message);
    auto cast = std::make_shared<Chart::TCast>();
    cast->Order = order;
    cast->Resolved = std::get<TResolvedOrder>(std::move(resolved));
    ComputeChart(cast->Resolved.Request, cast->Model);
    ComposeChartTexts(cast->Model, cast->Resolved.Request, cast->Texts);
    TBirthCaption caption;
    caption.EnteredLunar = order.Birth.Date.Lunar;
    caption.Clock = cast->Resolved.Birth.Time;
    caption.Script = order.Script;
    cast->View = BuildChartView(cast->Model, cast->Resolved.Request, caption);
    return Chart(std::move(cast));
}

TDateAnswer CompleteDate(const TEnteredDate& date)
{
    if (const auto a = CompleteEnteredDate(date)) return *a;
    throw Error(EnteredDateProblem(date));
}

}  // namespace ziwei
