// One line of a chart batch read into a chart job. A batch line holds the
// options of one chart call, its words quoted as a POSIX shell quotes them.
// Nearly every line of a large batch names only the common chart options,
// each followed by one value, and such lines are read by a small reader of
// their own instead of CLI11, which spends more on a line than computing its
// chart. Every other line goes through CLI11 as a chart call does. Either way
// the same checks then build the job, so a line gives the same job or the
// same message whichever way it was read.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_command.h"

namespace ziwei::cli {

// The most words a batch line may hold. A request gives each option at most
// once, which takes some seventy words; a line of thousands of words is
// refused before it is split further.
inline constexpr std::size_t MaxBatchLineWords = 128;

// The longest request id (--id), in bytes.
inline constexpr std::size_t MaxRequestIdBytes = 256;

// Reads the words of one line as a POSIX shell splits them: blanks separate
// words; single quotes keep everything up to the next single quote; double
// quotes keep everything up to the next unescaped double quote, where a
// backslash escapes only $ ` " and itself; an unquoted backslash keeps the
// next character; a word that begins with an unquoted # starts a comment that
// runs to the end of the line. A word that quoting leaves as it stands in the
// line, or that is one quoted piece, is given as a view of the line; others
// are put together in a buffer of the reader's own, kept from word to word and
// line to line.
class ShellWordReader {
public:
    // Starts on `line`, which must outlive the words read from it.
    void Start(std::string_view line)
    {
        line_ = line;
        pos_ = 0;
    }
    // The next word, valid until the next call; false at the end of the line
    // or at a comment. Throws UsageError for an unterminated quote or a
    // backslash at the end of the line.
    bool Next(std::string_view& word);

private:
    std::string_view line_;
    std::size_t pos_ = 0;
    std::string buffer_;
};

// The words of one line (see ShellWordReader). Throws UsageError as the
// reader does, and for a line of more than MaxBatchLineWords words.
std::vector<std::string> SplitShellWords(std::string_view line);

// Fills `o` and `id` from a line that holds only the common chart options
// (the birth, its hour and gender, the plate, chart type and target,
// --format, --fields and --id), the value options each followed by a value
// that does not begin with '-', and no option given twice. Returns false, with
// `o` and `id` in no particular state, for any other line, including a blank
// or comment line. Throws UsageError where the words cannot be split.
bool ReadPlainBatchLine(std::string_view line, ChartOptions& o, std::string& id, ShellWordReader& words);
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
    // The request id of a line that could not be answered, so that its error
    // object can carry it: the value of its one --id, read as Parse reads it
    // (the word after --id, even one that begins with '-'), when the line has
    // exactly one --id and its value is valid, whatever else is wrong with the
    // line.
    std::optional<std::string> RequestIdOf(std::string_view line);

private:
    struct Cli11;
    Cli11& Cli11Parser();
    std::unique_ptr<Cli11> cli11_;
    ChartOptions plain_;
    std::string plainId_;
    ShellWordReader words_;
};

}  // namespace ziwei::cli
