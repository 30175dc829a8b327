// The JSON document of a computed chart (described in docs/cli.md): the
// request in both calendars, the chart values, every palace with its names,
// decade ages and star lists, and the fourteen texts.
#pragma once

#include <array>
#include <string_view>

#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "core/chart_model.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/script.h"

namespace ziwei::cli {

// Layer keys, by layer 1..7: of the palace names, of the layer star lists
// (decade .. hour) and of transformations.
inline constexpr std::array<std::string_view, LayerCount + 1> LayerKeys{"",     "natal", "decade", "minorLimit",
                                                                        "year", "month", "day",    "hour"};

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts);

// The four transformations of a stem as a member `key`:
// {"祿":{"star":"天同","to":"子"},"權":..,"科":..,"忌":..}, "to" null for a star
// the chart does not place.
void WriteTransformsMember(JsonWriter& w, std::string_view key, const TPalaceFlights& transforms, TScript script);

// A branch's name; empty for one outside 1..12.
std::string_view BranchName(std::uint8_t ji);

}  // namespace ziwei::cli
