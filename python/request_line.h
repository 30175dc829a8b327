// A chart request given as keywords, as Python passes it: each keyword is an
// option of `ziwei-cli chart` with `_` for `-` (target_hour for
// --target-hour), each value the option's word. The keywords become the words
// of one batch line, which the command line's own batch reader turns into a
// chart job, so that a request gives the chart, or the message, that the
// same words give ziwei-cli.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cli/batch_line.h"
#include "cli/chart_command.h"

namespace ziwei::python {

// One option of a chart request.
struct RequestKeyword {
    std::string Keyword;  // target_hour
    std::string Option;   // --target-hour
    bool Flag = false;    // takes no value (lunar, leap, target_lunar, target_leap)
};

// Every option of a chart call that a request may give, in the command
// line's order. The options that choose an output (format, encoding, output,
// dpi, select) or run a batch (batch, jobs) are not among them: a chart's
// outputs are its methods, and a batch is a frame.
std::span<const RequestKeyword> RequestKeywords();

// The request option of `keyword`; nothing for any other name.
const RequestKeyword* FindRequestKeyword(std::string_view keyword);

// Why `keyword` is no request option, in one line: for an option of the
// command line that a request leaves to the chart's methods, what to use
// instead; else the list of keywords.
std::string UnknownKeywordMessage(std::string_view keyword);

// Appends one option to a batch line: a flag alone, any other option with
// its value quoted as a POSIX shell quotes it, so that the line's reader gets
// the value back as one word, whatever it holds.
void AppendRequestWord(std::string& line, const RequestKeyword& keyword, std::string_view value);

// The chart job of a request's batch line, for JSON output, read as a batch
// reads a line; a request of no options at all is a chart call of none,
// refused as that is. Throws as the batch reader does.
cli::ChartJob ReadRequestLine(cli::BatchLineParser& parser, std::string_view line);

// The request option that a refusal message is about: the option it names
// first ("--target" of "--target: lunar year 1800 is out of range", "--gender"
// of "missing --gender: ..."); nothing when it names none.
const RequestKeyword* KeywordOfRefusal(std::string_view message);

}  // namespace ziwei::python
