/*
 * Turns keyword requests into the quoted words of a batch line and hands that line to the batch
 * parser for a chart job. The keyword table comes from the command line's own declarations, minus
 * the output options, and is built once; lookups, the unknown-keyword message and the search of
 * refusal texts all read it. A caller finds a keyword's entry first, appends its word to the line,
 * and then has the whole line read.
 */
#include "python/request_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/chart_command.h"

namespace ziwei::python {

namespace {

// The options of a chart call that choose an output or run a batch, with
// what a request uses instead.
struct OutputOption {
    std::string_view Option;
    std::string_view Instead;
};
constexpr std::array<OutputOption, 7> OutputOptions{{
    {"--format", "a Chart gives its JSON document with to_dict() and its text file with text()"},
    {"--encoding", "text() gives the text as a str"},
    {"--output", "write what to_dict() or text() gives where it is wanted"},
    {"--dpi", "pictures are drawn by ziwei-cli"},
    {"--select", "pictures are drawn by ziwei-cli"},
    {"--batch", "give many requests to ziwei.frame()"},
    {"--jobs", "give ziwei.frame() its threads"},
}};

const OutputOption* FindOutputOption(std::string_view option)
{
    const auto found = std::find_if(OutputOptions.begin(), OutputOptions.end(),
                                    [&](const OutputOption& o) { return o.Option == option; });
    return found == OutputOptions.end() ? nullptr : &*found;
}

std::string KeywordOfOption(std::string_view option)
{
    // Drops the two leading dashes, so an option must have at least two characters:
    // "--target-hour" becomes "target_hour".
    std::string keyword(option.substr(2));
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    return keyword;
}

// The request options, read from the chart call's own declaration of its
// options: which take a value and which are flags.
std::vector<RequestKeyword> MakeRequestKeywords()
{
    // Nothing is parsed here: the app and its values live just long enough for the declarations to
    // be inspected.
    CLI::App app;
    cli::ChartOptions values;
    cli::AddChartOptions(app, values);
    std::vector<RequestKeyword> keywords;
    for (std::string_view option : cli::ChartOptionNames) {
        if (FindOutputOption(option) != nullptr) continue;
        // CLI11 throws when the name was never declared, so a listed name without a declaration
        // stops the table from being built.
        const CLI::Option* declared = app.get_option(std::string(option));
        keywords.push_back({KeywordOfOption(option), std::string(option), declared->get_expected_max() == 0});
    }
    return keywords;
}

// A byte that ends an option's name where it stands in a message.
bool IsNameByte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

}  // namespace

std::span<const RequestKeyword> RequestKeywords()
{
    // Initialised once, even with several threads calling, and unchanged afterwards, so spans and
    // entry pointers handed out stay valid.
    static const std::vector<RequestKeyword> keywords = MakeRequestKeywords();
    return keywords;
}

const RequestKeyword* FindRequestKeyword(std::string_view keyword)
{
    const std::span<const RequestKeyword> all = RequestKeywords();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const RequestKeyword& k) { return k.Keyword == keyword; });
    return found == all.end() ? nullptr : &*found;
}

std::string UnknownKeywordMessage(std::string_view keyword)
{
    std::string option = "--" + std::string(keyword);
    // Undoes the keyword spelling, so "output" is looked up as "--output" and finds its advice.
    std::replace(option.begin(), option.end(), '_', '-');
    if (const OutputOption* output = FindOutputOption(option))
        return "'" + std::string(keyword) + "' is not a request option: " + std::string(output->Instead);
    std::string message = "'" + std::string(keyword) + "' is not a request option: give";
    for (const RequestKeyword& k : RequestKeywords()) message += " " + k.Keyword;
    return message;
}

void AppendRequestWord(std::string& line, const RequestKeyword& keyword, std::string_view value)
{
    line += ' ';
    line += keyword.Option;
    if (keyword.Flag) return;
    line += " '";
    for (char c : value) {
        // A quote cannot stand inside single quotes, so the word is closed, an escaped quote added
        // and the word reopened: a'b is written 'a'\''b'. An empty value still leaves '' as a
        // word.
        if (c == '\'') line += "'\\''";
        else line += c;
    }
    line += '\'';
}

cli::ChartJob ReadRequestLine(cli::BatchLineParser& parser, std::string_view line)
{
    if (std::optional<cli::ChartJob> job = parser.Parse(line)) return *std::move(job);
    return cli::BuildChartJob(cli::ChartOptions{}, cli::OutputFormat::Json);
}

const RequestKeyword* KeywordOfRefusal(std::string_view message)
{
    const RequestKeyword* first = nullptr;
    std::size_t firstAt = std::string_view::npos;
    for (const RequestKeyword& k : RequestKeywords()) {
        // Stops at the best position so far, since a later match cannot be the first option named.
        for (std::size_t at = message.find(k.Option); at != std::string_view::npos && at < firstAt;
             at = message.find(k.Option, at + 1)) {
            const std::size_t end = at + k.Option.size();
            // A name byte right after the match means a longer option: "--target" is skipped at
            // the start of "--target-hour", and the search resumes one byte on.
            if (end < message.size() && IsNameByte(message[end])) continue;
            first = &k;
            firstAt = at;
        }
    }
    return first;
}

}  // namespace ziwei::python
