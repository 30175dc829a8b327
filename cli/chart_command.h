// `ziwei-cli chart`: a chart order typed as options, resolved by core into
// the engine's request exactly as the birth and target wizards fill it,
// computed, and written as the text file, the HTML page, a JSON document or
// the drawn chart (PNG, SVG or PDF).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_args.h"
#include "cli/clock_options.h"
#include "cli/rule_options.h"
#include "cli/stdout_sink.h"
#include "core/chart_model.h"
#include "core/chart_order.h"
#include "core/chart_texts.h"
#include "core/moment.h"
#include "core/palace_relations.h"
#include "core/request.h"
#include "core/script.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace ziwei::cli {

// Every option of a chart call, by name: the index of a name here is its
// place in ChartOptions' record of the options given.
inline constexpr std::array<std::string_view, 55> ChartOptionNames{"--birth",
                                                                   "--lunar",
                                                                   "--leap",
                                                                   "--hour",
                                                                   "--hour-item",
                                                                   "--gender",
                                                                   "--plate",
                                                                   "--type",
                                                                   "--target",
                                                                   "--target-lunar",
                                                                   "--target-leap",
                                                                   "--target-hour",
                                                                   "--target-hour-item",
                                                                   "--format",
                                                                   "--fields",
                                                                   "--encoding",
                                                                   "--output",
                                                                   "--batch",
                                                                   "--jobs",
                                                                   "--dpi",
                                                                   "--select",
                                                                   "--person",
                                                                   "--db",
                                                                   BirthClockNames.Clock,
                                                                   BirthClockNames.Place,
                                                                   BirthClockNames.Zone,
                                                                   BirthClockNames.Longitude,
                                                                   BirthClockNames.Solar,
                                                                   BirthClockNames.Dst,
                                                                   TargetClockNames.Clock,
                                                                   TargetClockNames.Place,
                                                                   TargetClockNames.Zone,
                                                                   TargetClockNames.Longitude,
                                                                   TargetClockNames.Solar,
                                                                   TargetClockNames.Dst,
                                                                   "--transformations",
                                                                   "--leap-month",
                                                                   "--late-zi",
                                                                   "--script",
                                                                   "--with-birth",
                                                                   "--with-lunar",
                                                                   "--with-leap",
                                                                   "--with-hour",
                                                                   "--with-hour-item",
                                                                   "--with-gender",
                                                                   "--with-person",
                                                                   PartnerClockNames.Clock,
                                                                   PartnerClockNames.Place,
                                                                   PartnerClockNames.Zone,
                                                                   PartnerClockNames.Longitude,
                                                                   PartnerClockNames.Solar,
                                                                   PartnerClockNames.Dst,
                                                                   PartnerRuleOptions[0],
                                                                   PartnerRuleOptions[1],
                                                                   PartnerRuleOptions[2]};

// The values of the options that give a partner's birth (--with-birth ..),
// whose chart's year-stem transformations are laid over the chart (合盤).
struct PartnerOptions {
    std::string Birth, Hour, HourItem, Gender, Person;
    std::string Transformations, LeapMonth, LateZi;  // in the order of ChartRuleTable
    bool Lunar = false, Leap = false;
    ClockOptions Clock;
};

// The option values of one chart call, as typed.
struct ChartOptions {
    std::string Birth, Hour, HourItem, Gender, Plate, Type, Target, TargetHour, TargetHourItem, Format, Fields,
        Encoding, Output, Batch, Jobs, Dpi, Select, Script;
    std::string Person, Db;                          // a stored person in place of the birth options, and the book
    std::string Transformations, LeapMonth, LateZi;  // the rule options, in the order of ChartRuleTable
    bool Lunar = false, Leap = false, TargetLunar = false, TargetLeap = false;
    ClockOptions BirthClock, TargetClock;  // --clock .. and --target-clock ..
    PartnerOptions With;                   // --with-birth ..

    // The CLI11 options bound to these values, by their place in
    // ChartOptionNames (none when the values are filled without CLI11), so
    // that a batch can ask which were given without CLI11's name search for
    // every option of every line.
    std::array<const CLI::Option*, ChartOptionNames.size()> Bound{};
    // The options given without CLI11 (see MarkGiven).
    std::uint64_t Marked = 0;
    static_assert(ChartOptionNames.size() <= 64);

    // The option `name` (such as "--target") was given in the parsed call.
    bool Given(std::string_view name) const;
    // Records that the option `name` was given, for values filled without CLI11.
    void MarkGiven(std::string_view name);
    // Back to the values before any parse, keeping the bound options.
    void ResetValues()
    {
        const auto bound = Bound;
        *this = ChartOptions{};
        Bound = bound;
    }
};

// Declares the chart options on `app`, bound to `o`.
void AddChartOptions(CLI::App& app, ChartOptions& o);

// A partner's birth laid over the chart (合盤): the partner's natal request,
// under the partner's rules, and the name to call the partner by.
struct PartnerBirth {
    TChartRequest Req;
    std::string Name;  // the stored person's name with --with-person; empty otherwise
};

// One chart to compute and write: the order the options give, the engine's
// request it resolves to, and the output choices.
struct ChartJob {
    TChartOrder Order;
    TChartRequest Req;
    // How the birth and the target became their periods (the hour item, 0
    // unless an hour chart's target, and a clock time's derivation).
    TFilledMoment Birth, Target;
    // Why the engine refuses the resolved request, told when the chart is
    // computed, once every option of the call has been checked.
    std::optional<std::string> ChartRefusal;
    std::string PersonName;  // the stored person's name with --person
    OutputFormat Format = OutputFormat::Text;
    JsonFields Fields = JsonFields::All;
    FileEncoding Encoding = FileEncoding::Utf8;
    std::string Output;      // empty: standard output
    int Dpi = 0;             // resolution of a PNG picture
    std::string Id;          // a batch line's request id, echoed in its answer; empty: none
    bool BatchLine = false;  // the job answers a batch line, whose answer is one JSON line
    // The palace a picture shows selected, or that a sheet holds with its
    // 三方四正; empty for none.
    TPalaceRef Select;
    std::optional<PartnerBirth> Partner;  // a partner laid over the chart; none for a chart alone
    // A batch line's --hour all: the thirteen periods of the order's birth
    // date are compared in place of one chart.
    bool AllHours = false;
};

// The hour option's value that asks for all thirteen periods.
inline constexpr std::string_view AllHoursWord = "all";

// The options that give a birth, by name: a chart's own (--birth ..) or its
// partner's (--with-birth ..).
struct BirthOptionSet {
    std::string_view Birth, Lunar, Leap, Hour, HourItem, Gender, Person;
    ClockOptionNames Clock;
    std::array<std::string_view, ChartRuleCount> Rules;
};
inline constexpr BirthOptionSet OwnBirthOptions{
    "--birth",  "--lunar",       "--leap",
    "--hour",   "--hour-item",   "--gender",
    "--person", BirthClockNames, {"--transformations", "--leap-month", "--late-zi"}};
inline constexpr BirthOptionSet PartnerBirthOptions{"--with-birth",  "--with-lunar",     "--with-leap",
                                                    "--with-hour",   "--with-hour-item", "--with-gender",
                                                    "--with-person", PartnerClockNames,  PartnerRuleOptions};

// Checks the options of one parsed call, reads the chart order from them
// (with --person, the birth, gender and own rules from the people book) and
// resolves it; throws UsageError on any mistake, before anything is computed,
// and store::StoreError when the book cannot be read. A chart the engine
// refuses is told when it is computed (see ChartJob::ChartRefusal).
// `defaultFormat` applies when no --format is given.
ChartJob BuildChartJob(const ChartOptions& o, OutputFormat defaultFormat = OutputFormat::Text);

// Computes the chart and the texts its output shows once the engine accepts
// the request (UsageError with the engine's reason otherwise). For JSON the
// texts are composed ready for the document, or not at all when it is to
// hold the chart's structure alone.
void ComputeChartJob(const ChartJob& job, TChart& chart, TChartTexts& texts);

// The bytes of the chosen format and encoding.
void AppendChartOutput(const ChartJob& job, const TChart& chart, const TChartTexts& texts, std::string& out);

// Runs one `ziwei-cli chart` call (not a batch): computes and writes to the
// output file or to standard output.
void RunChartCommand(const ChartOptions& o, StdoutSink& out);

}  // namespace ziwei::cli
