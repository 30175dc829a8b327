// `ziwei-cli date`: one date, or every day of a Gregorian range, completed in
// both calendars with its year and day pillars and weekday, one JSON line each.
#pragma once

#include <string>

#include "cli/json_writer.h"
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

// {"gregorian":"2023-03-22","lunar":{"year":2023,"month":2,"leap":true,"day":1},
//  "yearPillar":"癸卯","dayPillar":"己卯","weekday":3}
void WriteDateJson(JsonWriter& w, const TDateAnswer& a);

void RunDateCommand(const CLI::App& app, const DateOptions& o, StdoutSink& out);

}  // namespace ziwei::cli
