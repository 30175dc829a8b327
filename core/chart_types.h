// The chart types, one row each: everything that differs between the earth
// plate, the natal chart and the projected charts lives in this one table.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/request.h"

namespace ziwei {

struct TChartType {
    int PType;                   // 0 earth plate, 1 natal .. 6 flow hour
    std::string_view Caption;    // chart window caption, such as "命盤"
    int HtmlTableWidth;          // width of the HTML page's table; each column takes a quarter
    std::string_view TitleWord;  // word in the HTML title ("" for the earth plate, which names itself)
    int ShownLists;              // star lists written per palace
    int TransMarkers;            // transformation records linked (four per computed layer set)
    int TargetPillars;           // target pillars a computation needs: year, month, day, hour in that order
    int Layers;                  // layers the chart computes: 1 natal .. 7 flow hour
    std::string_view Name;       // the English name in ziwei-cli options and JSON ("" for the earth plate)
};

inline constexpr std::array<TChartType, 7> ChartTypes{{
    {PTypeEarth, "地盤", 900, "", 6, 4, 0, 1, ""},
    {PTypeNatal, "命盤", 1100, "命盤", 6, 4, 0, 1, "natal"},
    {PTypeDecade, "運盤", 1100, "運盤", 7, 8, 1, 2, "decade"},
    {PTypeYear, "年盤", 1350, "年盤", 9, 16, 1, 4, "year"},
    {PTypeMonth, "月盤", 1650, "月盤", 10, 20, 2, 5, "month"},
    {PTypeDay, "日盤", 1650, "日盤", 11, 24, 3, 6, "day"},
    {PTypeHour, "時盤", 1950, "時盤", 12, 28, 4, 7, "hour"},
}};

// The row of a chart type; a value outside 0..6 gets the earth plate's row.
constexpr const TChartType& ChartTypeOf(int pType)
{
    return pType >= 0 && pType < static_cast<int>(ChartTypes.size()) ? ChartTypes[static_cast<std::size_t>(pType)]
                                                                     : ChartTypes[0];
}

// The row of the chart a request shows: the earth plate's whenever the
// request is for the earth plate, whatever chart type it names beside it.
constexpr const TChartType& ChartTypeOf(const TChartRequest& req)
{
    return ChartTypeOf(req.IsDiPan ? PTypeEarth : req.PType);
}

// The natal chart of the request's plate: the earth plate itself, or the
// heaven plate's natal chart.
constexpr int NatalChartType(const TChartRequest& req) { return req.IsDiPan ? PTypeEarth : PTypeNatal; }

// The two plates: the caption of the drawn chart and the English word of
// ziwei-cli and JSON.
struct TPlate {
    std::string_view Caption;  // "天盤", "地盤"
    std::string_view Word;     // "heaven", "earth"
};
inline constexpr std::array<TPlate, 2> Plates{{{"天盤", "heaven"}, {"地盤", "earth"}}};

// The plate a request is for.
constexpr const TPlate& PlateOf(const TChartRequest& req) { return Plates[req.IsDiPan ? 1 : 0]; }

// A heaven-plate chart type by its English name (ASCII letter case ignored).
std::optional<int> ChartTypeByName(std::string_view name);

}  // namespace ziwei
