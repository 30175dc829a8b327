// The JSON document of a computed chart (described in docs/cli.md): the
// request in both calendars, the chart values, every palace with its names,
// decade ages and star lists, and the fourteen texts.
#pragma once

#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "core/palace_relations.h"
#include "core/script.h"

namespace ziwei::cli {

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts);

// The four transformations of a stem as a member `key`:
// {"祿":{"star":"天同","to":"子"},"權":..,"科":..,"忌":..}, "to" null for a star
// the chart does not place.
void WriteTransformsMember(JsonWriter& w, std::string_view key, const TPalaceFlights& transforms, TScript script);

// A branch's name; empty for one outside 1..12.
std::string_view BranchName(std::uint8_t ji);

}  // namespace ziwei::cli
