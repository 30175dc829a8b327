// `ziwei-cli chart`: a chart request typed as options, filled into the chart
// request exactly as the birth and target wizards fill it, computed, and
// written as the text file, the HTML page, a JSON document or the drawn chart
// (PNG, SVG or PDF).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_args.h"
#include "cli/clock_options.h"
#include "cli/stdout_sink.h"
#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/request.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace ziwei::cli {

// The option values of one chart call, as typed.
struct ChartOptions {
    std::string Birth, Hour, HourItem, Gender, Plate, Type, Target, TargetHour, TargetHourItem, Format, Fields,
        Encoding, Output, Batch, Jobs, Dpi;
    std::string Person, Db;  // a stored person in place of the birth options, and the book
    bool Lunar = false, Leap = false, TargetLunar = false, TargetLeap = false;
    ClockOptions BirthClock, TargetClock;  // --clock .. and --target-clock ..

    // The declared options by name, so that a batch can ask which were given
    // without CLI11's name search for every option of every line.
    std::vector<std::pair<std::string_view, const CLI::Option*>> Declared;
    // The option `name` (such as "--target") was given in the parsed call.
    bool Given(std::string_view name) const;
    // Back to the values before any parse, keeping the declared options.
    void ResetValues()
    {
        auto declared = std::move(Declared);
        *this = ChartOptions{};
        Declared = std::move(declared);
    }
};

// Declares the chart options on `app`, bound to `o`.
void AddChartOptions(CLI::App& app, ChartOptions& o);

// One chart to compute and write: the filled request and the output choices.
struct ChartJob {
    TChartRequest Req;
    std::uint8_t BirthHourItem = 0;                   // 1 early 子 .. 12 亥, 13 late 子
    std::uint8_t TargetHourItem = 0;                  // 0 unless an hour chart
    std::optional<TBirthTime> BirthTime, TargetTime;  // set when given as clock times
    OutputFormat Format = OutputFormat::Text;
    JsonFields Fields = JsonFields::All;
    FileEncoding Encoding = FileEncoding::Utf8;
    std::string Output;  // empty: standard output
    int Dpi = 0;         // resolution of a PNG picture
};

// Checks the options of one parsed call and fills the chart request from
// them (with --person, the birth and gender from the people book); throws
// UsageError on any mistake, before anything is computed, and
// store::StoreError when the book cannot be read. `defaultFormat` applies
// when no --format is given.
ChartJob BuildChartJob(const ChartOptions& o, OutputFormat defaultFormat = OutputFormat::Text);

// Computes the chart and its texts once the engine accepts the request
// (UsageError with the engine's reason otherwise).
void ComputeChartJob(const ChartJob& job, TChart& chart, TChartTexts& texts);

// The bytes of the chosen format and encoding.
void AppendChartOutput(const ChartJob& job, const TChart& chart, const TChartTexts& texts, std::string& out);

// Runs one `ziwei-cli chart` call (not a batch): computes and writes to the
// output file or to standard output.
void RunChartCommand(const ChartOptions& o, StdoutSink& out);

}  // namespace ziwei::cli
