// ziwei-cli: lunar dates and Zi Wei Dou Shu charts from the command line.
//
// Exit status: 0 done; 1 a file or standard output could not be written, the
// people book could not be opened or written (or another failure of the
// system); 2 the command line or a value in it was wrong (also an unknown
// person's id), or at least one batch line failed. Every failure is one line on
// standard error, and nothing is written to standard output before a request
// has been checked and computed.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/batch.h"
#include "cli/chart_command.h"
#include "cli/completion.h"
#include "cli/date_command.h"
#include "cli/life_commands.h"
#include "cli/parse_error.h"
#include "cli/people_command.h"
#include "cli/place_command.h"
#include "core/big5.h"
#include "core/calendar.h"
#include "core/engine.h"
#include "core/safe_write.h"
#include "core/standard_streams.h"
#include "core/version.h"
#include "store/people_book.h"

namespace {

using namespace ziwei::cli;

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "ziwei-cli: %s\n", Printable(message).c_str());
    return status;
}

// With --batch the chart options come from the input lines; only --jobs and
// "--format json" may stand beside it.
void CheckBatchAlone(const CLI::App& chart, const ChartOptions& o)
{
    for (const CLI::Option* option : chart.get_options()) {
        if (option->count() == 0 || option->get_name() == "--batch" || option->get_name() == "--jobs") continue;
        if (option->get_name() == "--format" && ParseOutputFormat(o.Format) == OutputFormat::Json) continue;
        throw UsageError("--batch takes no other options (found " + option->get_name() +
                         "): each input line holds the options of one chart, and the output is JSON");
    }
}

// The two commands that lay a birth's charts side by side.
struct LifeCommands {
    const CLI::App& Timeline;
    const TimelineOptions& TimelineValues;
    const CLI::App& Hours;
    const HoursOptions& HoursValues;
};

int Run(const CLI::App& date, const DateOptions& dateOptions, const CLI::App& chart, const ChartOptions& chartOptions,
        const CLI::App& people, const PeopleOptions& peopleOptions, const CLI::App& place,
        const PlaceOptions& placeOptions, const LifeCommands& life)
{
    StdoutSink out;
    if (life.Timeline.parsed()) {
        RunTimelineCommand(life.TimelineValues, out);
        return 0;
    }
    if (life.Hours.parsed()) {
        RunHoursCommand(life.Hours, life.HoursValues, out);
        return 0;
    }
    if (place.parsed()) {
        RunPlaceCommand(placeOptions, out);
        return 0;
    }
    if (people.parsed()) {
        RunPeopleCommand(people, peopleOptions, out);
        return 0;
    }
    if (date.parsed()) {
        RunDateCommand(date, dateOptions, out);
        return 0;
    }
    if (chart.count("--batch") == 0) {
        if (chartOptions.Given("--jobs"))
            throw UsageError("--jobs goes with --batch: it sets how many batch charts are computed side by side");
        RunChartCommand(chartOptions, out);
        return 0;
    }
    CheckBatchAlone(chart, chartOptions);
    const unsigned jobs = chartOptions.Given("--jobs") ? ParseJobs(chartOptions.Jobs) : DefaultBatchJobs();
    const BatchSummary summary = RunBatch(chartOptions.Batch, jobs, out);
    if (summary.Failed == 0) return 0;
    return Fail(ExitUsage, std::to_string(summary.Failed) + " of " + std::to_string(summary.Requests) +
                               " batch requests failed: see the error objects in the output");
}

constexpr std::string_view Commands[] = {"date", "chart", "timeline", "hours", "people", "place"};

// The command the words name, or empty when they name none of the commands
// (such as --help alone, or a mistyped name). The first word that is not an
// option names it.
std::string_view NamedCommand(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word.starts_with("-")) continue;
        return std::find(std::begin(Commands), std::end(Commands), word) != std::end(Commands) ? word
                                                                                               : std::string_view();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    ziwei::HoldClosedStandardDescriptors();
    // A file size limit then fails a write with EFBIG, reported like any other
    // failed write, instead of killing the program half-way. A closed pipe
    // still ends it by SIGPIPE, as it ends any filter.
    std::signal(SIGXFSZ, SIG_IGN);
    // Answered before the commands are declared, which costs more than
    // printing it.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts(ziwei::VersionText("ziwei-cli").c_str());
        return std::fflush(stdout) == 0 ? 0 : ExitFailure;
    }
    CLI::App app{"Zi Wei Dou Shu charts and lunar dates (lunar years " + std::to_string(ziwei::FirstLCYr) + "-" +
                     std::to_string(ziwei::LastLCYr) + ").",
                 "ziwei-cli"};
    app.set_version_flag("--version", ziwei::VersionText("ziwei-cli"),
                         "print the program's and the chart rules' versions and exit");
    app.require_subcommand(1, 1);

    // Only the options of the command at hand are declared; all of them
    // when the words name no command, for the overall help and messages.
    const std::string_view named = NamedCommand(argc, argv);
    const auto declared = [&](std::string_view command) { return named.empty() || named == command; };

    DateOptions dateOptions;
    CLI::App* date =
        app.add_subcommand("date", "a date in both calendars with its year and day pillars and weekday, as JSON lines");
    if (declared("date")) AddDateOptions(*date, dateOptions);

    ChartOptions chartOptions;
    CLI::App* chart =
        app.add_subcommand("chart", "compute a chart and write it as text, JSON, HTML, or a PNG, SVG or PDF picture");
    if (declared("chart")) AddChartOptions(*chart, chartOptions);

    TimelineOptions timelineOptions;
    CLI::App* timeline = app.add_subcommand(
        "timeline", "a life at a glance: every decade and year with its palaces and four transformations");
    if (declared("timeline")) AddTimelineOptions(*timeline, timelineOptions);

    HoursOptions hoursOptions;
    CLI::App* hours = app.add_subcommand(
        "hours", "the natal charts of all thirteen periods of a birth date side by side, for an uncertain hour");
    if (declared("hours")) AddHoursOptions(*hours, hoursOptions);

    PeopleOptions peopleOptions;
    CLI::App* people = declared("people") ? AddPeopleCommands(app, peopleOptions) : app.add_subcommand("people");

    PlaceOptions placeOptions;
    CLI::App* place =
        app.add_subcommand("place", "the towns a name finds, with their time zone and longitude, as JSON lines");
    if (declared("place")) AddPlaceOptions(*place, placeOptions);

    // For the shell completion script, which is made from this list at build time.
    if (argc == 2 && std::string(argv[1]) == "--completion-words") {
        std::fputs(CompletionWords(app).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : ExitFailure;
    }

    try {
        // The words after the command name, checked before CLI11 reads them.
        for (int i = 1; i < argc; ++i) {
            const std::string_view word = argv[i];
            if (word == "date" || word == "chart") {
                const std::vector<std::string> words(argv + i + 1, argv + argc);
                CheckOptionWords(word == "date" ? *date : *chart, words, "ziwei-cli " + std::string(word));
                break;
            }
            if (!word.starts_with("-")) break;
        }
        app.parse(argc, argv);
    } catch (const UsageError& e) {
        return Fail(ExitUsage, e.what());
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help and --version
        const std::string command = date->parsed()       ? "ziwei-cli date"
                                    : chart->parsed()    ? "ziwei-cli chart"
                                    : timeline->parsed() ? "ziwei-cli timeline"
                                    : hours->parsed()    ? "ziwei-cli hours"
                                    : place->parsed()    ? "ziwei-cli place"
                                    : people->parsed()   ? ParsedPeopleCommand(*people)
                                                         : "ziwei-cli";
        return Fail(ExitUsage, DescribeParseError(e, app, command));
    }

    try {
        return Run(*date, dateOptions, *chart, chartOptions, *people, peopleOptions, *place, placeOptions,
                   {*timeline, timelineOptions, *hours, hoursOptions});
    } catch (const UsageError& e) {
        return Fail(ExitUsage, e.what());
    } catch (const ziwei::ChartRequestError& e) {
        return Fail(ExitUsage, e.what());
    } catch (const ziwei::WriteError& e) {
        return Fail(ExitFailure, e.what());
    } catch (const ziwei::store::StoreError& e) {
        return Fail(ExitFailure, e.what());
    } catch (const ziwei::Big5Error& e) {
        return Fail(ExitFailure, e.what());
    } catch (const std::exception& e) {
        return Fail(ExitFailure, e.what());
    }
}
