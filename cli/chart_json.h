// The JSON document of a computed chart (described in docs/cli.md): the
// request in both calendars, the chart values, every palace with its names,
// decade ages and star lists, and the fourteen texts.
#pragma once

#include <array>
#include <string_view>

#include "cli/chart_command.h"
#include "cli/json_writer.h"
#include "core/chart_model.h"

namespace ziwei::cli {

// Layer keys, by layer 1..7: of the palace names, of the layer star lists
// (decade .. hour) and of transformations.
inline constexpr std::array<std::string_view, LayerCount + 1> LayerKeys{"",     "natal", "decade", "minorLimit",
                                                                        "year", "month", "day",    "hour"};

// The labelled star lists of a palace: the chart's twelve lists, with the two
// auxiliary lists (the lucky stars, then 火星 鈴星 擎羊 陀羅 地空 地劫) as one and
// the minor stars with their overflow list as one.
struct TListGroup {
    std::string_view Key;
    int First, Last;  // chart lists first..last, in this order
};
inline constexpr std::array<TListGroup, 10> ListGroups{{
    {"main", 1, 1},
    {"auxiliary", 2, 3},
    {"minor", 4, 5},
    {"cycles", 6, 6},
    {LayerKeys[2], 7, 7},
    {LayerKeys[3], 8, 8},
    {LayerKeys[4], 9, 9},
    {LayerKeys[5], 10, 10},
    {LayerKeys[6], 11, 11},
    {LayerKeys[7], 12, 12},
}};

void WriteChartJson(JsonWriter& w, const ChartJob& job, const TChart& chart, const TChartTexts& texts);

}  // namespace ziwei::cli
