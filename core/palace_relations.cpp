#include "core/palace_relations.h"

#include "core/engine_rules.h"
#include "core/script.h"
#include "core/star_names.h"

namespace ziwei {

std::array<std::uint8_t, 4> SanFangSiZheng(std::uint8_t branch)
{
    return {branch, WrapBranch(branch + 6), WrapBranch(branch + 4), WrapBranch(branch + 8)};
}

namespace {

// The stars a palace stem transforms: the table the chart's years use, by
// the school's choice the request names.
TSiHua PalaceStemTransforms(const TChartRequest& req, std::uint8_t stem) { return GetSiHua(stem, req.Rules); }

}  // namespace

TPalaceFlights PalaceFlights(const TChart& chart, const TChartRequest& req, std::uint8_t branch)
{
    TPalaceFlights flights{};
    if (branch < 1 || branch > 12) return flights;
    const std::uint8_t stem = chart.Palaces[branch].Gon;
    if (stem < 1 || stem > 10) return flights;
    const TSiHua stars = PalaceStemTransforms(req, stem);
    for (std::uint8_t k = 0; k < 4; ++k) {
        const TStar& star = chart.Stars[stars[k]];
        flights[k] = TFlight{branch, k, stars[k], star.Name.empty() ? std::uint8_t{0} : star.Pos};
    }
    return flights;
}

std::string_view FlightStarName(std::uint8_t slot) { return TrimmedStarName(CatalogueName(slot)); }

std::vector<TPalaceRefName> PalaceRefNames(TScript script)
{
    std::vector<TPalaceRefName> names;
    names.reserve(25);
    for (std::uint8_t b = 1; b <= 12; ++b) names.push_back({InScript(JiName[b], script), TPalaceRef{b, 0}});
    names.push_back({InScript("命宮", script), TPalaceRef{0, 1}});
    for (std::uint8_t idx = 1; idx <= 12; ++idx)
        names.push_back({InScript(PalaceName[idx], script), TPalaceRef{0, idx}});
    return names;
}

std::optional<TPalaceRef> ParsePalaceRef(std::string_view name)
{
    // The Traditional names first: they need no conversion.
    for (const TScript script : {TScript::Traditional, TScript::Simplified})
        for (const TPalaceRefName& n : PalaceRefNames(script))
            if (n.Name == name) return n.Ref;
    return std::nullopt;
}

std::uint8_t PalaceBranch(const TChart& chart, TPalaceRef ref)
{
    if (ref.Branch != 0) return ref.Branch;
    return ref.NatalIndex >= 1 && ref.NatalIndex <= 12 ? chart.PalacePos[1][ref.NatalIndex] : std::uint8_t{0};
}

}  // namespace ziwei
