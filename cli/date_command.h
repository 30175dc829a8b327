// `ziwei-cli date`: one date, or every day of a Gregorian range, completed in
// both calendars with its year and day pillars and weekday, one JSON line each.
#pragma once

#include <string>

#include "cli/stdout_sink.h"
#include "core/date_entry.h"

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

struct DateOptions {
    std::string Date, From, To;
    bool Lunar = false, Leap = false;
};

// Declares the date options on `app`, bound to `o`.
void AddDateOptions(CLI::App& app, DateOptions& o);

// Appends the JSON line of one date, line feed included:
// {"gregorian":"2023-03-22","lunar":{"year":2023,"month":2,"leap":true,"day":1},
//  "yearPillar":"癸卯","dayPillar":"己卯","weekday":3}
void AppendDateLine(std::string& out, const TDateAnswer& a);

void RunDateCommand(const CLI::App& app, const DateOptions& o, StdoutSink& out);

}  // namespace ziwei::cli
