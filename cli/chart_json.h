// The JSON document of a computed chart (described in docs/cli.md): the
// request in both calendars, the chart values, every palace with its names,
// decade ages and star lists, and the fourteen texts.
#pragma once

#include "cli/chart_command.h"
#include "cli/json_writer.h"

namespace ziwei::cli {

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts);

}  // namespace ziwei::cli
