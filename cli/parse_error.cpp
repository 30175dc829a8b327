#include "cli/parse_error.h"

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"
#include "cli/rule_options.h"

namespace ziwei::cli {

namespace {

// Line breaks become blanks and surrounding blanks go, so the message fits one line.
std::string OneLine(std::string_view s)
{
    std::string out;
    for (char c : s) out += (c == '\n' || c == '\r') ? ' ' : c;
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The words CLI11 could not place, in the order given; a long list is cut
// short, so that a line of thousands of stray words gives a short message.
std::string UnexpectedWords(const CLI::App& app)
{
    constexpr std::size_t MaxListed = 5;
    const std::vector<std::string> words = app.remaining(true);
    std::string list;
    for (std::size_t i = 0; i < words.size() && i < MaxListed; ++i) list += (i > 0 ? " " : "") + Printable(words[i]);
    if (words.size() > MaxListed) list += " and " + std::to_string(words.size() - MaxListed) + " more";
    return list;
}

std::string SeeHelp(std::string_view command)
{
    return " (see '" + std::string(command) + " --help' for the valid options)";
}

}  // namespace

std::string DescribeParseError(const CLI::ParseError& e, const CLI::App& app, std::string_view command)
{
    std::string what = OneLine(e.what());
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        // CLI11's own message lists the words last first, and stops at a NUL.
        what = "unknown option or unexpected argument: " + UnexpectedWords(app);
        for (const std::string& word : app.remaining(true))
            if (RuleOptionOfWord(word))
                return Printable(word.substr(0, word.find('='))) + " chooses a rule of the chart: it goes with " +
                       "ziwei-cli chart and ziwei-cli people add|edit, not with " + std::string(command);
    } else if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && what.find("subcommand") != std::string::npos) {
        what = "a command is required: date or chart";
    } else if (const auto atMost = what.find(": At Most 1 required but received");
               dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && atMost != std::string::npos) {
        what = what.substr(0, atMost) + " is given more than once";
    } else if (const auto needs = what.find(": 1 required ");
               needs != std::string::npos && what.ends_with(" missing")) {
        what = what.substr(0, needs) + " needs a value";
    } else if (const auto flag = what.find(" was given a disallowed flag override"); flag != std::string::npos) {
        what = "--" + what.substr(0, flag) + " is a flag and takes no value";
    } else if (what.size() > 1 && what[0] >= 'A' && what[0] <= 'Z' && what[1] >= 'a' && what[1] <= 'z') {
        // A sentence's capital, not a name such as DATE.
        what[0] = static_cast<char>(what[0] - 'A' + 'a');
    }
    return what + SeeHelp(command);
}

void CheckOptionWords(const CLI::App& options, std::span<const std::string> words, std::string_view command)
{
    std::vector<std::string_view> flagsSeen;
    for (const std::string& word : words) {
        if (word == "--") break;  // only values follow
        if (!word.starts_with("--")) continue;
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const CLI::Option* option = options.get_option_no_throw(name);
        if (option == nullptr) continue;  // CLI11 reports unknown words
        const bool flag = option->get_expected_max() == 0;
        if (flag && equals != std::string::npos)
            throw UsageError(name + " is a flag and takes no value" + SeeHelp(command));
        if (!flag && equals == word.size() - 1) throw UsageError(name + " needs a value" + SeeHelp(command));
        if (flag) {
            if (std::find(flagsSeen.begin(), flagsSeen.end(), word) != flagsSeen.end())
                throw UsageError(name + " is given more than once" + SeeHelp(command));
            flagsSeen.push_back(word);
        }
    }
}

}  // namespace ziwei::cli
