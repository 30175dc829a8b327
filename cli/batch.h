// Batch mode of `ziwei-cli chart`: one chart request per input line, written
// as the options of one chart call, answered by one JSON line each.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/stdout_sink.h"

namespace ziwei::cli {

// Splits one line into words as a POSIX shell does: blanks separate words;
// single quotes keep everything up to the next single quote; double quotes
// keep everything up to the next unescaped double quote, where a backslash
// escapes only $ ` " and itself; an unquoted backslash keeps the next
// character; a word that begins with an unquoted # starts a comment that runs
// to the end of the line. Throws UsageError for an unterminated quote or a
// backslash at the end of the line.
std::vector<std::string> SplitShellWords(std::string_view line);

struct BatchSummary {
    std::size_t Requests = 0;   // lines that held a request
    std::size_t Failed = 0;     // of these, the lines answered with an error object
};

// Reads requests from `source` (a file name, or "-" for standard input) and
// writes one line per request: the chart's JSON document, or
// {"line":N,"error":"..."} with N the 1-based line number in the input.
// Comment lines and blank lines are skipped. The input is read, computed and
// written one line at a time, so memory stays flat for any input length.
BatchSummary RunBatch(const std::string& source, StdoutSink& out);

}  // namespace ziwei::cli
