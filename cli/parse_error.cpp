#include "cli/parse_error.h"

#include <CLI/CLI.hpp>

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

}  // namespace

std::string DescribeParseError(const CLI::ParseError& e, std::string_view command)
{
    std::string what = OneLine(e.what());
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        // "The following argument(s) was/were not expected: X Y"
        const auto colon = what.find(": ");
        const std::string args = colon == std::string::npos ? what : what.substr(colon + 2);
        what = "unknown option or unexpected argument: " + args;
    } else if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr &&
               what.find("subcommand") != std::string::npos) {
        what = "a command is required: date or chart";
    } else if (const auto atMost = what.find(": At Most 1 required but received");
               dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && atMost != std::string::npos) {
        what = what.substr(0, atMost) + " is given more than once";
    } else if (const auto needs = what.find(": 1 required ");
               needs != std::string::npos && what.ends_with(" missing")) {
        what = what.substr(0, needs) + " needs a value";
    } else if (const auto flag = what.find(" was given a disallowed flag override"); flag != std::string::npos) {
        what = "--" + what.substr(0, flag) + " is a flag and takes no value";
    } else if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z') {
        what[0] = static_cast<char>(what[0] - 'A' + 'a');
    }
    return what + " (see '" + std::string(command) + " --help' for the valid options)";
}

}  // namespace ziwei::cli
