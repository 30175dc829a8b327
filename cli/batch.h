// Batch mode of `ziwei-cli chart`: one chart request per input line, written
// as the options of one chart call, answered by one JSON line each.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "cli/stdout_sink.h"

namespace ziwei::cli {

struct BatchSummary {
    std::size_t Requests = 0;  // lines that held a request
    std::size_t Failed = 0;    // of these, the lines answered with an error object
};

// Runs `answer`, which reads and computes one request, and returns nothing;
// or, when the request is refused (a bad option or value, a chart the engine
// cannot compute, a text Big5 cannot hold, a people book that cannot be
// read), the message as a batch line's error object gives it: one line of
// well-formed UTF-8 with control characters escaped.
std::optional<std::string> RequestRefusal(const std::function<void()>& answer);

// The number of charts computed side by side unless told: one per online
// processor.
unsigned DefaultBatchJobs();

// Reads requests from `source` (a file name, or "-" for standard input) and
// writes one line per request, in input order: the chart's JSON document, or
// {"line":N,"error":"..."} with N the 1-based line number in the input.
// Comment lines and blank lines are skipped. With `jobs` above 1, `jobs`
// threads take blocks of lines in turn, answer them and write them in order;
// either way only a fixed number of lines is in memory at a time, so memory
// stays flat for any input length. SIGINT, SIGTERM and SIGHUP end the output
// after the last complete line.
BatchSummary RunBatch(const std::string& source, unsigned jobs, StdoutSink& out);

}  // namespace ziwei::cli
