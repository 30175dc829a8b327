// `ziwei-cli timeline` and `ziwei-cli hours`: a life's decades and years at a
// glance, and the thirteen periods of a birth date side by side, as text, JSON
// or a Markdown sheet.
#pragma once

#include <array>
#include <string>

#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "cli/stdout_sink.h"
#include "core/hour_comparison.h"
#include "core/moment.h"

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

// What the two commands write: text (the default), json or sheet.
enum class LifeFormat { Text, Json, Sheet };
LifeFormat ParseLifeFormat(std::string_view text);

struct TimelineOptions {
    ChartOptions Chart;  // the birth, as a chart call gives it
    std::string From, To, Format;
};
// Declares the birth options of a chart call with --from, --to and --format.
void AddTimelineOptions(CLI::App& app, TimelineOptions& o);
void RunTimelineCommand(const TimelineOptions& o, StdoutSink& out);

struct HoursOptions {
    std::string Birth, Gender, Plate, Format;
    std::string Transformations, LeapMonth, LateZi;  // in the order of ChartRuleTable
    bool Lunar = false, Leap = false;
};
// Declares the birth date, gender, plate and rule options with --format.
void AddHoursOptions(CLI::App& app, HoursOptions& o);
void RunHoursCommand(const CLI::App& app, const HoursOptions& o, StdoutSink& out);

// {"hours":[{"hour":"早子","span":"00:00-01:00","lifePalace":..},..]}, with
// the request id of a batch line first when it has one.
void WriteHoursJson(JsonWriter& w, const std::array<THourRow, 13>& rows, std::string_view id);

// The thirteen periods of a batch line's birth (its --hour all), as the
// chart job gives its date, gender, plate and rules.
std::array<THourRow, 13> CompareJobHours(const ChartJob& job);

}  // namespace ziwei::cli
