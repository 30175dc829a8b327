// CLI11's parse failures as one line of ours.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace ziwei::cli {

// What went wrong while parsing the options of `command` ("ziwei-cli chart")
// with `app`, on one line, ending with where to find the valid options.
std::string DescribeParseError(const CLI::ParseError& e, const CLI::App& app, std::string_view command);

// Checks the words of one call of `options` (the date or chart command)
// before CLI11 parses them, for what CLI11 would let through or misread: a
// flag given a value (--lunar=true) or given twice, as value options may not
// be, and an empty value after = (--birth=), for which CLI11 would take the
// next word as the value. Throws UsageError, phrased as DescribeParseError.
void CheckOptionWords(const CLI::App& options, std::span<const std::string> words, std::string_view command);

}  // namespace ziwei::cli
