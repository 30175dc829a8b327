#include "core/palace_relations.h"

#include "core/engine_rules.h"
#include "core/star_names.h"

namespace ziwei {

std::array<std::uint8_t, 4> SanFangSiZheng(std::uint8_t branch)
{
    return {branch, WrapBranch(branch + 6), WrapBranch(branch + 4), WrapBranch(branch + 8)};
}

TPalaceFlights StemTransforms(const TChart& chart, std::uint8_t stem, const TChartRules& rules)
{
    TPalaceFlights flights{};
    if (stem < 1 || stem > 10) return flights;
    // The same table the chart's years use, by the school's choice.
    const TSiHua stars = GetSiHua(stem, rules);
    for (std::uint8_t k = 0; k < 4; ++k) {
        const TStar& star = chart.Stars[stars[k]];
        flights[k] = TFlight{0, k, stars[k], star.Name.empty() ? std::uint8_t{0} : star.Pos};
    }
    return flights;
}

TPalaceFlights PalaceFlights(const TChart& chart, const TChartRequest& req, std::uint8_t branch)
{
    if (branch < 1 || branch > 12) return {};
    TPalaceFlights flights = StemTransforms(chart, chart.Palaces[branch].Gon, req.Rules);
    for (TFlight& f : flights)
        if (f.Star != 0) f.From = branch;
    return flights;
}

std::string_view FlightStarName(std::uint8_t slot) { return TrimmedStarName(CatalogueName(slot)); }

std::optional<TPalaceRef> ParsePalaceRef(std::string_view name)
{
    for (std::uint8_t b = 1; b <= 12; ++b)
        if (JiName[b] == name) return TPalaceRef{b, 0};
    if (name == "命宮") return TPalaceRef{0, 1};
    for (std::uint8_t idx = 1; idx <= 12; ++idx)
        if (PalaceName[idx] == name) return TPalaceRef{0, idx};
    return std::nullopt;
}

std::uint8_t PalaceBranch(const TChart& chart, TPalaceRef ref)
{
    if (ref.Branch != 0) return ref.Branch;
    return ref.NatalIndex >= 1 && ref.NatalIndex <= 12 ? chart.PalacePos[1][ref.NatalIndex] : std::uint8_t{0};
}

}  // namespace ziwei
