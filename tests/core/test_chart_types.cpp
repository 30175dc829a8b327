// The chart a request shows: the earth plate's row whenever the request is
// for the earth plate, whatever chart type stands beside it, and the plate's
// words.
#include <gtest/gtest.h>

#include <string_view>

#include "core/chart_types.h"

using namespace ziwei;

TEST(ChartTypes, RequestShowsTheEarthPlateOrItsChartType)
{
    struct Case {
        bool Earth;
        int PType;
        std::string_view Caption;
        int Layers;
        int Natal;
        std::string_view PlateCaption, PlateWord;
    };
    for (const Case& c : {
             Case{true, PTypeEarth, "地盤", 1, PTypeEarth, "地盤", "earth"},
             // A chart type left beside the earth plate does not change it.
             Case{true, PTypeYear, "地盤", 1, PTypeEarth, "地盤", "earth"},
             Case{false, PTypeNatal, "命盤", 1, PTypeNatal, "天盤", "heaven"},
             Case{false, PTypeMonth, "月盤", 5, PTypeNatal, "天盤", "heaven"},
             Case{false, PTypeHour, "時盤", 7, PTypeNatal, "天盤", "heaven"},
         }) {
        TChartRequest r;
        r.IsDiPan = c.Earth;
        r.PType = c.PType;
        EXPECT_EQ(ChartTypeOf(r).Caption, c.Caption) << c.PType;
        EXPECT_EQ(ChartTypeOf(r).Layers, c.Layers) << c.PType;
        EXPECT_EQ(NatalChartType(r), c.Natal) << c.PType;
        EXPECT_EQ(PlateOf(r).Caption, c.PlateCaption);
        EXPECT_EQ(PlateOf(r).Word, c.PlateWord);
    }
}
