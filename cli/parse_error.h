// CLI11's parse failures as one line of ours.
#pragma once

#include <string>
#include <string_view>

namespace CLI {
class ParseError;
}  // namespace CLI

namespace ziwei::cli {

// What went wrong while parsing the options of `command` ("ziwei-cli chart"),
// on one line, ending with where to find the valid options.
std::string DescribeParseError(const CLI::ParseError& e, std::string_view command);

}  // namespace ziwei::cli
