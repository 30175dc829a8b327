/*
 * Empties a TChart in place for reuse; lists and names merely have their counts set to zero, so no
 * memory is allocated or freed.
 */
#include "core/chart_model.h"

#include "core/request.h"

namespace ziwei {

void InitChart(TChart& chart)
{
    for (int i = 1; i <= 60; ++i)
        chart.GZTable[static_cast<std::size_t>(i)] =
            TGZPair{Wrap10(static_cast<std::uint8_t>(i)), Wrap12(static_cast<std::uint8_t>(i))};
    for (std::uint8_t b = 1; b <= 12; ++b) {
        TPalace& p = chart.Palaces[b];
        p.Ji = b;
        // Starts at 2, so the natal layer's index keeps its value.
        for (int layer = 2; layer <= LayerCount; ++layer) p.PIdx[static_cast<std::size_t>(layer)] = 0;
        for (TStarList& list : p.Lists) list.clear();
    }
    for (TStar& s : chart.Stars) s.Name.clear();
}

void FreeStarLists(TChart& chart)
{
    for (TPalace& p : chart.Palaces)
        for (TStarList& list : p.Lists) list.clear();
}

}  // namespace ziwei
