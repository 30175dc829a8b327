/*
 * Writes the words a command line can be completed with, as plain lines of a key, a command path
 * and the words, separated by spaces. Commands and options are read from the CLI::App itself, so
 * they follow its declarations, while the values of options come from the table OptionWords
 * builds. CompletionWords writes the program's own lines first and then lets CommandLines descend
 * through the subcommands. The app must therefore have all its options and subcommands declared
 * before the call.
 */
#include "cli/completion.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/rule_options.h"

#include "core/chart_types.h"
#include "core/entry_words.h"
#include "core/palace_relations.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei::cli {
namespace {

// The words offered for options that take one of a fixed set of values: the
// main spelling of each (the parsers also take others, such as m and f).
struct TOptionWords {
    // The path as CommandLines builds it, such as "people/add". It is a view, so it must refer to
    // text that outlasts the table, as the literals in OptionWords do.
    std::string_view Command;
    // With its leading dashes; a string of its own because some names are put together from a
    // prefix.
    std::string Option;
    std::vector<std::string> Words;
};

std::vector<std::string> ChartTypeWords()
{
    std::vector<std::string> words;
    for (int pType = PTypeNatal; pType <= PTypeHour; ++pType) words.emplace_back(ChartTypeOf(pType).Name);
    return words;
}

// The two-hour periods by name: early 子, 丑 .. 亥, late 子.
std::vector<std::string> HourWords()
{
    // Items count from 1, so the loop includes PeriodCount itself.
    std::vector<std::string> words;
    for (int item = 1; item <= PeriodCount; ++item) words.emplace_back(PeriodName(item));
    return words;
}

// The values of a rule, from the table of rules.
std::vector<std::string> RuleWords(const TRuleInfo& info)
{
    // ValueCount, not the size of Values, says how many entries the rule uses.
    std::vector<std::string> words;
    for (std::uint8_t i = 0; i < info.ValueCount; ++i) words.emplace_back(info.Values[i].Name);
    return words;
}

// The scripts --script takes.
std::vector<std::string> ScriptWords()
{
    std::vector<std::string> words;
    for (const TScriptName& n : ScriptNames) words.emplace_back(n.Name);
    return words;
}

// The palaces --select takes: the branches, then the natal palace names, in
// Traditional and then the Simplified names that differ.
std::vector<std::string> PalaceWords()
{
    // A name spelt the same in both scripts is added only the first time it turns up, which keeps
    // the order of ScriptNames.
    std::vector<std::string> words;
    for (const TScriptName& script : ScriptNames)
        for (TPalaceRefName& n : PalaceRefNames(script.Script))
            if (std::find(words.begin(), words.end(), n.Name) == words.end()) words.push_back(std::move(n.Name));
    return words;
}

// Rows are matched by command path and option name. A row whose option the command does not
// declare is dropped by CommandLines, but a value missing here is simply not offered, so new
// spellings in the parsers have to be added by hand.
std::vector<TOptionWords> OptionWords()
{
    const std::vector<std::string> solarTime{"none", "mean", "true"};
    const std::vector<std::string> dst{"on", "off"};
    std::vector<TOptionWords> clockWords;
    for (const std::string_view command : {"chart", "timeline", "people/add", "people/edit"}) {
        clockWords.push_back({command, "--solar-time", solarTime});
        clockWords.push_back({command, "--dst", dst});
    }
    // Only charts have a target or a partner; "--target-" and "solar-time" join to
    // "--target-solar-time".
    for (const std::string_view prefix : {"--target-", "--with-"}) {
        clockWords.push_back({"chart", std::string(prefix) + "solar-time", solarTime});
        clockWords.push_back({"chart", std::string(prefix) + "dst", dst});
    }
    // clang-format off
    std::vector<TOptionWords> words{
        {"chart", "--hour", HourWords()},
        {"chart", "--target-hour", HourWords()},
        {"chart", "--gender", {"male", "female"}},
        {"chart", "--plate", {"heaven", "earth"}},
        {"chart", "--type", ChartTypeWords()},
        {"chart", "--format", {"text", "json", "html", "sheet", "png", "svg", "pdf"}},
        {"chart", "--fields", {"all", "texts", "chart"}},
        {"chart", "--encoding", {"utf-8", "big5"}},
        {"chart", "--script", ScriptWords()},
        {"chart", "--select", PalaceWords()},
        {"chart", "--with-hour", HourWords()},
        {"chart", "--with-gender", {"male", "female"}},
        {"timeline", "--hour", HourWords()},
        {"timeline", "--gender", {"male", "female"}},
        {"timeline", "--plate", {"heaven", "earth"}},
        {"timeline", "--format", {"text", "json", "sheet"}},
        {"hours", "--gender", {"male", "female"}},
        {"hours", "--plate", {"heaven", "earth"}},
        {"hours", "--format", {"text", "json", "sheet"}},
        {"people/add", "--hour", HourWords()},
        {"people/add", "--gender", {"male", "female"}},
        {"people/list", "--sort", {"name", "changed"}},
        {"people/list", "--format", {"text", "json"}},
        {"people/show", "--format", {"text", "json"}},
        {"people/edit", "--hour", HourWords()},
        {"people/edit", "--gender", {"male", "female"}},
    };
    // clang-format on
    words.insert(words.end(), clockWords.begin(), clockWords.end());
    // Rules come from ChartRuleTable, so a new rule or value there is offered for these commands
    // without a change here.
    for (std::string_view command : {"chart", "timeline", "hours", "people/add", "people/edit"})
        for (const TRuleInfo& info : ChartRuleTable)
            words.push_back({command, std::string(info.Option), RuleWords(info)});
    // PartnerRuleOptions runs parallel to ChartRuleTable: entry k must name the partner's form of
    // rule k, or the option would be offered another rule's values.
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        words.push_back({"chart", std::string(PartnerRuleOptions[k]), RuleWords(ChartRuleTable[k])});
    return words;
}

// Appends one line, such as "values chart --plate heaven earth". Words are neither quoted nor
// escaped, so a word containing a space would read as two.
void Line(std::string& out, std::string_view key, std::string_view command, const std::vector<std::string>& words)
{
    // An empty list writes nothing, so a command without subcommands has no "commands" line.
    if (words.empty()) return;
    out += key;
    if (!command.empty()) (out += ' ') += command;
    for (const std::string& w : words) (out += ' ') += w;
    out += '\n';
}

// The long names of an app's options in declaration order, leaving out hidden
// ones and positional arguments.
void OptionLines(std::string& out, const CLI::App& app, std::string_view command)
{
    // The three lists narrow down: every file option is also an argument option, and every
    // argument option is also in the full list.
    std::vector<std::string> options, arguments, files;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_lnames().empty() || option->get_group().empty()) continue;
        // CLI11 stores long names without their dashes. Only the first is offered when an option
        // has several.
        const std::string name = "--" + option->get_lnames().front();
        options.push_back(name);
        if (option->get_items_expected_max() == 0) continue;  // flags
        arguments.push_back(name);
        // The type name is compared exactly, so an option taking a path must be declared with type
        // name FILE to be listed here.
        if (option->get_type_name() == "FILE") files.push_back(name);
    }
    Line(out, "options", command, options);
    Line(out, "arguments", command, arguments);
    Line(out, "files", command, files);
}

// The shown subcommands of `app`.
std::vector<const CLI::App*> Subcommands(const CLI::App& app)
{
    // With a filter, CLI11 goes through the declared subcommands; without one it would return
    // those parsed on the command line. An empty group marks a hidden one.
    const auto subs = app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
    return {subs.begin(), subs.end()};
}

// The lines of subcommand `app`, named `path` ("chart", "people/add"), and of
// the subcommands it holds in turn.
void CommandLines(std::string& out, const CLI::App& app, const std::string& path)
{
    const std::vector<const CLI::App*> subs = Subcommands(app);
    std::vector<std::string> commands;
    for (const CLI::App* sub : subs) commands.push_back(sub->get_name());
    Line(out, "commands", path, commands);
    OptionLines(out, app, path);
    // The option is looked up in the app as well, so no values are written for one the command
    // lacks.
    for (const TOptionWords& o : OptionWords())
        if (o.Command == path && app.get_option_no_throw(std::string(o.Option)) != nullptr)
            Line(out, "values", path + " " + std::string(o.Option), o.Words);
    // Nested commands follow their parent's own lines, with the path extended by a slash: "people"
    // and "add" give "people/add".
    for (const CLI::App* sub : subs) CommandLines(out, *sub, path + "/" + sub->get_name());
}

}  // namespace

std::string CompletionWords(const CLI::App& app)
{
    std::string out;
    std::vector<std::string> commands;
    for (const CLI::App* sub : Subcommands(app)) commands.push_back(sub->get_name());
    // "-" stands in for the program itself, so the second field is present on these lines too.
    // Only subcommands get "values" lines.
    Line(out, "commands", "-", commands);
    OptionLines(out, app, "-");
    for (const CLI::App* sub : Subcommands(app)) CommandLines(out, *sub, sub->get_name());
    return out;
}

}  // namespace ziwei::cli
