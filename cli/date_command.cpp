#include "cli/date_command.h"

#include <tuple>

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"
#include "core/calendar.h"

namespace ziwei::cli {

namespace {

bool Before(const TGCDate& a, const TGCDate& b)
{
    return std::tie(a.Yr, a.Mth, a.Day) < std::tie(b.Yr, b.Mth, b.Day);
}

TDateAnswer GregorianOption(const std::string& text, std::string_view option)
{
    return CompleteTypedDate(ParseDateParts(text, option, FullDateForm), false, false, option);
}

}  // namespace

void AddDateOptions(CLI::App& app, DateOptions& o)
{
    auto* date = app.add_option("DATE", o.Date, "the date Y-M-D (Gregorian; lunar with --lunar)")->type_name("");
    auto* lunar = app.add_flag("--lunar", o.Lunar, "DATE is lunar (the year is the lunar year number)")
                      ->disable_flag_override();
    auto* leap =
        app.add_flag("--leap", o.Leap, "the lunar month of DATE is the leap month")->disable_flag_override();
    auto* from = app.add_option("--from", o.From, "first Gregorian date of a range")->type_name("DATE");
    auto* to = app.add_option("--to", o.To, "last Gregorian date of the range (inclusive)")->type_name("DATE");
    for (CLI::Option* range : {from, to}) {
        range->excludes(date);
        range->excludes(lunar);
        range->excludes(leap);
    }
}

void WriteDateJson(JsonWriter& w, const TDateAnswer& a)
{
    w.BeginObject();
    w.Member("gregorian", GregorianText(a.GC));
    w.Key("lunar");
    w.BeginObject();
    w.Member("year", a.LC.Yr);
    w.Member("month", a.LC.Mth);
    w.Member("leap", a.LC.Leap);
    w.Member("day", a.LC.Day);
    w.EndObject();
    w.Member("yearPillar", PillarName(a.YrGon, a.YrJi));
    w.Member("dayPillar", PillarName(a.DayGon, a.DayJi));
    w.Member("weekday", a.WeekDay);
    w.EndObject();
}

void RunDateCommand(const CLI::App& app, const DateOptions& o, StdoutSink& out)
{
    const bool range = app.count("--from") > 0 || app.count("--to") > 0;
    if (!range) {
        if (app.count("DATE") == 0) throw UsageError("missing DATE: give a date Y-M-D, or a range --from Y-M-D --to Y-M-D");
        if (o.Leap && !o.Lunar) throw UsageError("--leap marks a lunar leap month and needs --lunar");
        const TDateAnswer a = CompleteTypedDate(ParseDateParts(o.Date, "date", FullDateForm), o.Lunar, o.Leap, "date");
        AppendJsonLine(out.Buffer(), [&](JsonWriter& w) { WriteDateJson(w, a); });
        out.Flush();
        return;
    }
    if (app.count("--from") == 0) throw UsageError("missing --from: a range needs both --from Y-M-D and --to Y-M-D");
    if (app.count("--to") == 0) throw UsageError("missing --to: a range needs both --from Y-M-D and --to Y-M-D");
    const TGCDate first = GregorianOption(o.From, "--from").GC;
    const TGCDate last = GregorianOption(o.To, "--to").GC;
    if (Before(last, first))
        throw UsageError("--from " + GregorianText(first) + " lies after --to " + GregorianText(last) +
                         ": give --from on or before --to");
    for (TGCDate d = first;; d = NextGCDate(d)) {
        AppendJsonLine(out.Buffer(), [&](JsonWriter& w) { WriteDateJson(w, *CompleteGregorianDate(d)); });
        out.FlushIfFull();
        if (d == last) break;
    }
    out.Flush();
}

}  // namespace ziwei::cli
