// One line of a chart batch read into a chart job. A batch line holds the
// options of one chart call; nearly every line of a large batch is plain
// (bare option names, each followed by one bare value), and such lines are
// read by a small tokeniser of their own instead of CLI11, which spends more
// on a line than computing its chart. Every other line goes through CLI11 as
// a chart call does. Either way the same checks then build the job, so a
// line gives the same job or the same message whichever way it was read.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "cli/chart_command.h"

namespace ziwei::cli {

// Fills `o` from a plain line: words separated by blanks, no quote,
// backslash or #, each word one of the common chart options (the birth, its
// hour and gender, the plate, chart type and target, --format and --fields),
// the value options each followed by a value that does not begin with '-',
// and no option given twice. Returns false, with `o` in no particular state,
// for any other line, including a blank one.
bool ReadPlainBatchLine(std::string_view line, ChartOptions& o);

// Reads the lines of one batch, line after line.
class BatchLineParser {
public:
    BatchLineParser();
    ~BatchLineParser();
    BatchLineParser(const BatchLineParser&) = delete;
    BatchLineParser& operator=(const BatchLineParser&) = delete;

    // The chart job of one line, for JSON output; nothing for a blank or
    // comment line. Throws UsageError (or the people book's error) for a bad
    // line.
    std::optional<ChartJob> Parse(std::string_view line);
    // The same with every line read by CLI11: what Parse answers for any line.
    std::optional<ChartJob> ParseWithCli11(std::string_view line);

private:
    struct Cli11;
    Cli11& Cli11Parser();
    std::unique_ptr<Cli11> cli11_;
    ChartOptions plain_;
};

}  // namespace ziwei::cli
