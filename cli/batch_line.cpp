#include "cli/batch_line.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/batch.h"
#include "cli/parse_error.h"

namespace ziwei::cli {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The options a plain line may hold: the value options with the member they
// fill, and the flags.
struct PlainValueOption {
    std::string_view Name;
    std::string ChartOptions::*Value;
};
constexpr std::array<PlainValueOption, 11> PlainValueOptions{{
    {"--birth", &ChartOptions::Birth},
    {"--hour", &ChartOptions::Hour},
    {"--hour-item", &ChartOptions::HourItem},
    {"--gender", &ChartOptions::Gender},
    {"--plate", &ChartOptions::Plate},
    {"--type", &ChartOptions::Type},
    {"--target", &ChartOptions::Target},
    {"--target-hour", &ChartOptions::TargetHour},
    {"--target-hour-item", &ChartOptions::TargetHourItem},
    {"--format", &ChartOptions::Format},
    {"--fields", &ChartOptions::Fields},
}};
struct PlainFlag {
    std::string_view Name;
    bool ChartOptions::*Value;
};
constexpr std::array<PlainFlag, 4> PlainFlags{{
    {"--lunar", &ChartOptions::Lunar},
    {"--leap", &ChartOptions::Leap},
    {"--target-lunar", &ChartOptions::TargetLunar},
    {"--target-leap", &ChartOptions::TargetLeap},
}};

// The next blank-separated word of `line` from `pos`; empty at the end.
std::string_view NextWord(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

// A CLI11 parser that can parse line after line. CLI11 resets its options
// before each parse but keeps appending to its record of the order in which
// options were seen, which would grow by a few pointers per line.
class ReusableApp : public CLI::App {
public:
    using CLI::App::App;
    void ForgetParseOrder() { parse_order_.clear(); }
};

// What a batch line may not hold, whichever way it was read; then the job,
// built by the same checks as a chart call's.
ChartJob BuildBatchJob(const ChartOptions& o)
{
    if (o.Given("--batch")) throw UsageError("--batch cannot be given inside a batch line");
    if (o.Given("--jobs")) throw UsageError("--jobs cannot be given inside a batch line: it goes beside --batch");
    if (o.Given("--output"))
        throw UsageError("--output is not available in a batch line: every result goes to standard output");
    if (o.Given("--format") && ParseOutputFormat(o.Format) != OutputFormat::Json)
        throw UsageError("--format " + Printable(o.Format) +
                         " is not available in a batch line: a batch gives JSON only (--format json)");
    return BuildChartJob(o, OutputFormat::Json);
}

}  // namespace

bool ReadPlainBatchLine(std::string_view line, ChartOptions& o)
{
    if (line.find_first_of("'\"\\#") != std::string_view::npos) return false;
    std::size_t pos = 0;
    std::string_view word = NextWord(line, pos);
    if (word.empty()) return false;
    for (; !word.empty(); word = NextWord(line, pos)) {
        if (!word.starts_with("--")) return false;
        const auto flag =
            std::find_if(PlainFlags.begin(), PlainFlags.end(), [&](const PlainFlag& f) { return f.Name == word; });
        if (flag != PlainFlags.end()) {
            if (o.Given(flag->Name)) return false;
            o.*(flag->Value) = true;
            o.MarkGiven(flag->Name);
            continue;
        }
        const auto option = std::find_if(PlainValueOptions.begin(), PlainValueOptions.end(),
                                         [&](const PlainValueOption& v) { return v.Name == word; });
        if (option == PlainValueOptions.end() || o.Given(option->Name)) return false;
        const std::string_view value = NextWord(line, pos);
        if (value.empty() || value.front() == '-') return false;
        (o.*(option->Value)).assign(value);
        o.MarkGiven(option->Name);
    }
    return true;
}

// One CLI11 parser for every line: the chart options, reset before each line.
struct BatchLineParser::Cli11 {
    ReusableApp App{"one batch line", "chart"};
    ChartOptions Options;

    Cli11() { AddChartOptions(App, Options); }

    std::optional<ChartJob> Parse(std::string_view line)
    {
        std::vector<std::string> words = SplitShellWords(line);
        if (words.empty()) return std::nullopt;
        Options.ResetValues();
        App.ForgetParseOrder();
        CheckOptionWords(App, words, "ziwei-cli chart");
        std::reverse(words.begin(), words.end());  // CLI11 takes the words last first
        try {
            App.parse(words);
        } catch (const CLI::CallForHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::CallForAllHelp&) {
            throw UsageError("--help is not available in a batch line");
        } catch (const CLI::ParseError& e) {
            throw UsageError(DescribeParseError(e, App, "ziwei-cli chart"));
        }
        return BuildBatchJob(Options);
    }
};

BatchLineParser::BatchLineParser() = default;
BatchLineParser::~BatchLineParser() = default;

BatchLineParser::Cli11& BatchLineParser::Cli11Parser()
{
    // Made for the first line that needs it: a batch of plain lines never
    // pays for declaring the options to CLI11.
    if (!cli11_) cli11_ = std::make_unique<Cli11>();
    return *cli11_;
}

std::optional<ChartJob> BatchLineParser::Parse(std::string_view line)
{
    // Back to no options given; a plain line fills no others.
    for (const PlainValueOption& option : PlainValueOptions) (plain_.*(option.Value)).clear();
    for (const PlainFlag& flag : PlainFlags) plain_.*(flag.Value) = false;
    plain_.Marked = 0;
    if (ReadPlainBatchLine(line, plain_)) return BuildBatchJob(plain_);
    return Cli11Parser().Parse(line);
}

std::optional<ChartJob> BatchLineParser::ParseWithCli11(std::string_view line) { return Cli11Parser().Parse(line); }

}  // namespace ziwei::cli
