// The seven layers of a chart and where each lives in the chart model: its
// names, the palace list that shows its stars and the star slots it fills.
// Layers: 1 natal, 2 decade, 3 minor limit, 4 flow year, 5 flow month, 6 flow
// day, 7 flow hour.
#pragma once

#include <array>
#include <string_view>

#include "core/chart_model.h"

namespace ziwei {

// The character that names a layer on its tags, and the layer's full name.
inline constexpr std::array<std::string_view, LayerCount + 1> LayerChar{"", "本", "大", "小", "年", "月", "日", "時"};
inline constexpr std::array<std::string_view, LayerCount + 1> LayerWord{"",     "本命", "大限", "小限",
                                                                        "流年", "流月", "流日", "流時"};
// The layers in English, for the legend of a chart read in an English window.
inline constexpr std::array<std::string_view, LayerCount + 1> LayerGloss{
    "", "natal", "decade", "minor limit", "flow year", "flow month", "flow day", "flow hour"};

// A projected layer's share of the chart model.
struct TLayerInfo {
    std::string_view Tag;  // written before the names of the layer's stars and markers
    int SlotBase = 0;      // the slot before the layer's seven stem-driven stars
    int MarkBase = 0;      // the layer's first transformation record
    int List = 0;          // the palace list that shows the layer's stars
};
// Layer 2..7 -> its tag, slot base, first transformation record and star list.
inline constexpr std::array<TLayerInfo, LayerCount + 1> LayerInfo{{
    {},
    {},
    {"(大)", 160, 5, 7},
    {"(小)", 170, 9, 8},
    {"(年)", 179, 13, 9},
    {"(月)", 210, 17, 10},
    {"(日)", 220, 21, 11},
    {"(時)", 230, 25, 12},
}};

// The projected layer whose stars palace list 1..12 shows; 0 for the natal
// lists 1..6. (The flow year's list holds its two cycles as well.)
constexpr int ListLayer(int list)
{
    for (int layer = 2; layer <= LayerCount; ++layer)
        if (LayerInfo[static_cast<std::size_t>(layer)].List == list) return layer;
    return 0;
}

// The star lists of a palace as readers group them: the chart's twelve lists,
// with the two auxiliary lists (the lucky stars, then 火星 鈴星 擎羊 陀羅 地空
// 地劫) as one and the minor stars with their overflow list as one.
struct TStarListGroup {
    std::string_view Key;   // the group's name in JSON
    std::string_view Word;  // the group's name in the chart's words
    int First, Last;        // chart lists first..last, in this order
};
inline constexpr std::array<TStarListGroup, 10> StarListGroups{{
    {"main", "主星", 1, 1},
    {"auxiliary", "輔星", 2, 3},
    {"minor", "雜曜", 4, 5},
    {"cycles", "十二神", 6, 6},
    {"decade", LayerWord[2], 7, 7},
    {"minorLimit", LayerWord[3], 8, 8},
    {"year", LayerWord[4], 9, 9},
    {"month", LayerWord[5], 10, 10},
    {"day", LayerWord[6], 11, 11},
    {"hour", LayerWord[7], 12, 12},
}};

// The projected layer of a star slot that is one of a layer's seven
// stem-driven stars; 0 for every other slot.
constexpr int StarLayer(int slot)
{
    for (int layer = 2; layer <= LayerCount; ++layer) {
        const int base = LayerInfo[static_cast<std::size_t>(layer)].SlotBase;
        if (slot > base && slot <= base + 7) return layer;
    }
    return 0;
}

}  // namespace ziwei
