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

namespace ziwei::cli {

// Layer keys, by layer 1..7: of the palace names, of the layer star lists
// (decade .. hour) and of transformations.
inline constexpr std::array<std::string_view, LayerCount + 1> LayerKeys{"",     "natal", "decade", "minorLimit",
                                                                        "year", "month", "day",    "hour"};

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts);

}  // namespace ziwei::cli
