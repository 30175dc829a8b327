/*
 * Runs two subcommands: a lifetime timeline of decades and years, and a comparison of one birth
 * date across thirteen birth hours. Each has a function that binds its options to a struct and one
 * that runs after parsing. A run function checks the options, throwing UsageError for a bad one,
 * has the core compute the rows, and only then puts text, Markdown or a single JSON line into the
 * sink's buffer and flushes it. Both share the format parser and the table layout. The JSON form
 * of the hour rows can also be called from outside, with an id for the row set.
 */
#include "cli/life_commands.h"

#include <tuple>

#include <CLI/CLI.hpp>

#include "cli/birth_options.h"
#include "cli/chart_json.h"
#include "cli/people_command.h"
#include "cli/rule_options.h"
#include "cli/text_table.h"
#include "core/ascii.h"
#include "core/engine.h"
#include "core/entry_words.h"
#include "core/life_tables.h"
#include "core/star_names.h"
#include "core/timeline.h"

namespace ziwei::cli {

namespace {

// Stems, palaces and pillars go through NameMember, which copies without escaping, so the names
// passed here must hold no quote, backslash or control character. The numbers go through Int or
// Member.
void WriteTimelineJson(JsonWriter& w, const TTimeline& t)
{
    w.BeginObject();
    w.Key("decades");
    w.BeginArray();
    for (const TDecadeRow& d : t.Decades) {
        w.BeginObject();
        w.Key("ages");
        w.BeginArray();
        // The age range is a bare two-element array, first age then last, so the order of these
        // two calls is part of the output format.
        w.Int(d.FirstAge);
        w.Int(d.LastAge);
        w.EndArray();
        w.NameMember("palace", BranchName(d.Palace));
        w.NameMember("stem", GonName[d.Stem]);
        w.NameMember("natalName", PalaceName[d.NatalIndex]);
        WriteTransformsMember(w, "transformations", d.Transforms, TScript::Traditional);
        w.EndObject();
    }
    w.EndArray();
    w.Key("years");
    w.BeginArray();
    for (const TYearRow& y : t.Years) {
        w.BeginObject();
        w.Member("year", y.Year);
        w.NameMember("pillar", PillarName(y.Stem, y.Branch));
        w.Member("age", y.Age);
        w.NameMember("decade", BranchName(y.Decade));
        w.NameMember("minorLimit", BranchName(y.MinorLimit));
        w.NameMember("lifePalace", BranchName(y.LifePalace));
        WriteTransformsMember(w, "transformations", y.Transforms, TScript::Traditional);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// The two tables under their headings: plain text, or Markdown sections.
void AppendTables(LifeFormat format, std::string_view title,
                  std::initializer_list<std::pair<std::string_view, TextTable>> tables, std::string& out)
{
    // The title appears only in the Markdown form; plain text starts straight with the first
    // heading. For the timeline a sheet begins "# 一生", a blank line, "## 大限", a blank line, then
    // the table.
    if (format == LifeFormat::Sheet) out += "# " + std::string(title) + "\n";
    bool first = true;
    for (const auto& [heading, table] : tables) {
        if (format == LifeFormat::Sheet) {
            out += "\n## " + std::string(heading) + "\n\n";
            AppendMarkdownTable(table, out);
            continue;
        }
        // Plain tables are parted by one blank line with none before the first. The sheet branch
        // never gets here, because its headings bring their own blank lines.
        if (!first) out += '\n';
        first = false;
        out += std::string(heading) + "\n";
        AppendPlainTable(table, out);
    }
}

// Yields just the year number; whether it lies within the chart's timeline is checked by the
// caller.
int ParseYearOption(const std::string& text, std::string_view option)
{
    return ParseDateParts(text, option, YearForm).Yr;
}

}  // namespace

// Matches whole words in any letter case, so "JSON" passes. An empty text is refused here, which
// is why the run functions turn an absent format into Text before calling.
LifeFormat ParseLifeFormat(std::string_view text)
{
    if (EqualsIgnoringCase(text, "text")) return LifeFormat::Text;
    if (EqualsIgnoringCase(text, "json")) return LifeFormat::Json;
    if (EqualsIgnoringCase(text, "sheet")) return LifeFormat::Sheet;
    throw UsageError("--format \"" + Printable(text) + "\" is not valid: give text, json or sheet");
}

void AddTimelineOptions(CLI::App& app, TimelineOptions& o)
{
    // The options write into this struct when the command line is parsed, so it has to outlive the
    // parsing.
    ChartOptions& c = o.Chart;
    AddBirthOptions(app, {c.Birth, c.Lunar, c.Leap, c.Hour, c.HourItem, c.Gender});
    app.add_option("--plate", c.Plate, "heaven (default); the earth plate has no decades or years")->type_name("PLATE");
    AddClockOptions(app, c.BirthClock, BirthClockNames);
    app.add_option("--person", c.Person, "the stored person with this id instead of --birth, --hour and --gender")
        ->type_name("ID");
    AddDbOption(app, c.Db);
    AddRuleOptions(app, {&c.Transformations, &c.LeapMonth, &c.LateZi});
    // The birth options bound as a chart call binds them; the chart's own
    // --format is not among them, so that a chart job is built as for text.
    for (std::size_t i = 0; i < ChartOptionNames.size(); ++i)
        c.Bound[i] = app.get_option_no_throw(std::string(ChartOptionNames[i]));
    app.add_option("--from", o.From, "the first lunar year (default: the birth year)")->type_name("YEAR");
    app.add_option("--to", o.To, "the last lunar year (default: 120 years on, within the calendar)")->type_name("YEAR");
    // Bound to the timeline's own Format, not to a field of the chart options.
    app.add_option("--format", o.Format, "text (default), json or sheet (Markdown tables)")->type_name("FORMAT");
}

void RunTimelineCommand(const TimelineOptions& o, StdoutSink& out)
{
    // Parsed before the chart job is built, so a mistyped format is reported without any chart
    // work.
    const LifeFormat format = o.Format.empty() ? LifeFormat::Text : ParseLifeFormat(o.Format);
    const ChartJob job = BuildChartJob(o.Chart);
    if (job.Order.Plate == Plate::Earth)
        throw UsageError("--plate earth has no decades or years to lay out: a timeline is of the heaven plate");
    // A refusal is carried in the job instead of being thrown by the builder, so it has to be
    // turned into an error here, before job.Req is used.
    if (job.ChartRefusal) throw UsageError(*job.ChartRefusal);
    // Kept apart from the span below, which the loop overwrites: both given years are checked
    // against these full limits, not against each other's value.
    const TYearSpan whole = TimelineYears(job.Req);
    TYearSpan span = whole;
    for (auto [option, text, year] : {std::tuple{"--from", &o.From, &span.First}, {"--to", &o.To, &span.Last}}) {
        // An empty text leaves that end at its default. With only --from 2020, the span runs from
        // 2020 to the last year of the whole timeline.
        if (text->empty()) continue;
        *year = ParseYearOption(*text, option);
        if (const std::string p = TimelineYearProblem(whole, *year); !p.empty())
            throw UsageError(std::string(option) + " " + std::to_string(*year) + ": " + p);
    }
    // Equal years pass and give a timeline of a single year.
    if (span.First > span.Last)
        throw UsageError("--from " + std::to_string(span.First) + " lies after --to " + std::to_string(span.Last) +
                         ": give the first year first");
    const TTimeline t = ComputeTimeline(job.Req, span);
    std::string& buffer = out.Buffer();
    if (format == LifeFormat::Json) AppendJsonLine(buffer, [&](JsonWriter& w) { WriteTimelineJson(w, t); });
    else AppendTables(format, "一生", {{"大限", DecadeTable(t)}, {"流年", YearTable(t)}}, buffer);
    out.Flush();
}

void AddHoursOptions(CLI::App& app, HoursOptions& o)
{
    app.add_option("--birth", o.Birth, "birth date Y-M-D (Gregorian; lunar with --lunar), without an hour")
        ->type_name("DATE");
    app.add_flag("--lunar", o.Lunar, "the birth date is lunar (the year is the lunar year number)")
        ->disable_flag_override();
    app.add_flag("--leap", o.Leap, "the lunar birth month is the leap month")->disable_flag_override();
    app.add_option("--gender", o.Gender, "male or female (m, f, 男, 女)")->type_name("GENDER");
    app.add_option("--plate", o.Plate, "heaven (default) or earth")->type_name("PLATE");
    AddRuleOptions(app, {&o.Transformations, &o.LeapMonth, &o.LateZi});
    app.add_option("--format", o.Format, "text (default), json or sheet (a Markdown table)")->type_name("FORMAT");
}

void RunHoursCommand(const CLI::App& app, const HoursOptions& o, StdoutSink& out)
{
    // Tells an option that was typed from one left at its default; the rule options below are
    // applied with the same test.
    const auto given = [&](std::string_view name) { return app.count(std::string(name)) > 0; };
    const LifeFormat format = o.Format.empty() ? LifeFormat::Text : ParseLifeFormat(o.Format);
    if (!given("--birth"))
        throw UsageError("missing --birth: give the birth date as Y-M-D (Gregorian, or lunar with --lunar)");
    if (!given("--gender")) throw UsageError("missing --gender: give male or female");
    if (o.Leap && !o.Lunar) throw UsageError("--leap marks a lunar leap month and needs --lunar");
    const DateParts d = ParseDateParts(o.Birth, "--birth", FullDateForm);
    TChartOrder order;
    order.Birth.Date = TEnteredDate{d.Yr, d.Mth, d.Day, o.Lunar, o.Leap};
    // An empty string means the date is acceptable; otherwise the text is the reason, shown after
    // the option's name.
    if (const std::string p = EnteredDateProblem(order.Birth.Date); !p.empty()) throw UsageError("--birth: " + p);
    order.Gender = ParseGender(o.Gender);
    // Without --plate the order keeps the plate it was constructed with.
    if (given("--plate")) order.Plate = ParsePlate(o.Plate);
    ApplyRuleOptions({&o.Transformations, &o.LeapMonth, &o.LateZi}, given, order.Rules);
    const std::array<THourRow, 13> rows = CompareBirthHours(order);
    std::string& buffer = out.Buffer();
    // The empty id leaves the "id" member out, as a single birth date needs no label.
    if (format == LifeFormat::Json) AppendJsonLine(buffer, [&](JsonWriter& w) { WriteHoursJson(w, rows, {}); });
    else AppendTables(format, "十三時辰", {{"各時辰命盤", HourTable(rows)}}, buffer);
    out.Flush();
}

// The id is written through Member and so is escaped, unlike the names, but it must already be
// valid UTF-8. The object is left complete, while the line feed and Finish() are up to the caller.
void WriteHoursJson(JsonWriter& w, const std::array<THourRow, 13>& rows, std::string_view id)
{
    w.BeginObject();
    if (!id.empty()) w.Member("id", id);
    w.Key("hours");
    w.BeginArray();
    for (const THourRow& h : rows) {
        w.BeginObject();
        w.NameMember("hour", PeriodName(h.HourItem));
        w.NameMember("span", PeriodSpan(h.HourItem));
        w.NameMember("lifePalace", BranchName(h.LifePalace));
        w.Key("lifeStars");
        w.BeginArray();
        for (std::uint8_t slot : h.LifeStars) w.Name(FlightStarName(slot));
        w.EndArray();
        w.NameMember("bodyPalace", BranchName(h.BodyPalace));
        w.Member("bureau", h.Bureau);
        // The lords and the first decade are optional: a missing one drops its member altogether
        // instead of writing null, so readers must test for the key.
        if (h.LifeLord) w.NameMember("lifeLord", FlightStarName(*h.LifeLord));
        if (h.BodyLord) w.NameMember("bodyLord", FlightStarName(*h.BodyLord));
        if (h.FirstDecade) {
            w.Key("firstDecade");
            w.BeginArray();
            w.Int(h.FirstDecade->First);
            w.Int(h.FirstDecade->Last);
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

// Reads nothing but the job's order; its ChartRefusal is not consulted here.
std::array<THourRow, 13> CompareJobHours(const ChartJob& job) { return CompareBirthHours(job.Order); }

}  // namespace ziwei::cli
