/*
 * Finds where the transformations of palace stems land in a computed chart, and puts the results
 * into words. StemTransforms locates a stem's four stars, PalaceFlights adds the source palace,
 * and ChartFlights gathers the flights by branch; the readings of landings, clashes and
 * self-transformations then search that array without the chart. LayerClashesOn starts instead
 * from the marks stored in the chart. Branch 0 means no palace throughout.
 */
#include "core/palace_relations.h"

#include <utility>

#include "core/chart_types.h"
#include "core/engine_rules.h"
#include "core/layer_names.h"
#include "core/script.h"
#include "core/star_names.h"

namespace ziwei {

// From branch 10 the result is 10, 4, 2, 6, since 16, 14 and 18 each wrap by 12.
std::array<std::uint8_t, 4> SanFangSiZheng(std::uint8_t branch)
{
    return {branch, OppositeBranch(branch), WrapBranch(branch + 4), WrapBranch(branch + 8)};
}

namespace {

// The branch of the palace holding the star in `slot`; 0 when the chart does
// not place it.
std::uint8_t StarBranch(const TChart& chart, std::uint8_t slot)
{
    // An empty name, not Pos, marks a star as unplaced, so Pos counts only once the name is set.
    const TStar& star = chart.Stars[slot];
    return star.Name.empty() ? std::uint8_t{0} : star.Pos;
}

bool ValidBranch(std::uint8_t branch) { return branch >= 1 && branch <= 12; }

std::string_view StemOf(const TChart& chart, std::uint8_t branch)
{
    const std::uint8_t stem = ValidBranch(branch) ? chart.Palaces[branch].Gon : 0;
    return GonName[stem <= 10 ? stem : 0];
}

// 「戌宮」 before a stem, for a palace that the words name.
std::string PalaceWords(std::uint8_t branch) { return std::string(JiName[ValidBranch(branch) ? branch : 0]) + "宮"; }

// 「甲干 太陽化忌」: the stem of the palace at `from` transforms a star.
std::string StemTransformWords(const TChart& chart, std::uint8_t from, std::uint8_t star, std::uint8_t kind)
{
    std::string s(StemOf(chart, from));
    s += "干 ";
    s += FlightStarName(star);
    s += "化";
    s += TransKind[kind & 3];
    return s;
}

// 「 入午 沖子」: where a transformation lands and, for a 忌, the palace it
// clashes; 「 不在此盤」 for a star the chart does not place.
std::string LandingWords(std::uint8_t kind, std::uint8_t to)
{
    if (!ValidBranch(to)) return " 不在此盤";
    std::string s = " 入";
    s += JiName[to];
    if (kind == 3) {
        s += " 沖";
        s += JiName[OppositeBranch(to)];
    }
    return s;
}

}  // namespace

TPalaceFlights StemTransforms(const TChart& chart, std::uint8_t stem, const TChartRules& rules)
{
    TPalaceFlights flights{};
    if (stem < 1 || stem > 10) return flights;
    // The same table the chart's years use, by the school's choice.
    const TSiHua stars = GetSiHua(stem, rules);
    for (std::uint8_t k = 0; k < 4; ++k) flights[k] = TFlight{0, k, stars[k], StarBranch(chart, stars[k])};
    return flights;
}

TPalaceFlights PalaceFlights(const TChart& chart, const TChartRequest& req, std::uint8_t branch)
{
    if (!ValidBranch(branch)) return {};
    TPalaceFlights flights = StemTransforms(chart, chart.Palaces[branch].Gon, req.Rules);
    // Star 0 is the blank left by a stem outside 1..10; its From stays 0, so it never seems to
    // leave this palace.
    for (TFlight& f : flights)
        if (f.Star != 0) f.From = branch;
    return flights;
}

TChartFlights ChartFlights(const TChart& chart, const TChartRequest& req)
{
    TChartFlights all{};
    for (std::uint8_t b = 1; b <= 12; ++b) all[b] = PalaceFlights(chart, req, b);
    return all;
}

TFlightsIn FlightsIn(const TChartFlights& flights, std::uint8_t branch)
{
    TFlightsIn in;
    // Unplaced stars have To 0, so without this check branch 0 would collect them as if they had
    // landed there.
    if (!ValidBranch(branch)) return in;
    for (std::uint8_t from = 1; from <= 12; ++from)
        for (const TFlight& f : flights[from])
            if (f.To == branch) in.push_back(f);
    return in;
}

// Works backwards from the clashed palace: a 忌 strikes the palace opposite its landing, so for
// branch 1 it looks for 忌 flights that land in 7.
TClashes ClashesOn(const TChartFlights& flights, std::uint8_t branch)
{
    TClashes clashes;
    // Branch 0 would otherwise give via 6 and report the clashes of a real palace.
    if (!ValidBranch(branch)) return clashes;
    const std::uint8_t via = OppositeBranch(branch);
    for (std::uint8_t from = 1; from <= 12; ++from) {
        const TFlight& ji = flights[from][3];
        if (ji.To == via) clashes.push_back(TClash{from, via, ji.Star});
    }
    return clashes;
}

TSelfTransforms SelfTransformsOf(const TChartFlights& flights, std::uint8_t branch)
{
    TSelfTransforms self;
    if (!ValidBranch(branch)) return self;
    const std::uint8_t opposite = OppositeBranch(branch);
    // The outward source goes first to keep the promised order. For branch 3, flights from 3 to 3
    // are outward and flights from 9 to 3 inward.
    for (const auto& [from, direction] :
         {std::pair{branch, TransformDirection::Outward}, std::pair{opposite, TransformDirection::Inward}})
        for (const TFlight& f : flights[from])
            if (f.To == branch) self.push_back(TSelfTransform{f.Kind, direction, f.Star, from});
    return self;
}

TLayerClashes LayerClashesOn(const TChart& chart, const TChartRequest& req, std::uint8_t branch)
{
    TLayerClashes clashes;
    if (!ValidBranch(branch)) return clashes;
    const int layers = ChartTypeOf(req).Layers;
    for (int layer = 2; layer <= layers; ++layer) {
        const TStar& ji =
            chart.Trans[static_cast<std::size_t>(LayerInfo[static_cast<std::size_t>(layer)].MarkBase + 3)];
        // Pos of a Trans entry is the slot of the transformed star, not a branch, so a second
        // lookup in Stars finds the palace.
        const std::uint8_t via = StarBranch(chart, ji.Pos);
        // An unplaced star gives via 0, whose opposite would come out as 6 and falsely match that
        // palace.
        if (ValidBranch(via) && OppositeBranch(via) == branch)
            clashes.push_back(TLayerClash{static_cast<std::uint8_t>(layer), ji.Pos, via});
    }
    return clashes;
}

std::string FlightWords(const TChart& chart, const TFlight& flight, FlightSource source)
{
    std::string s = source == FlightSource::PalaceAndStem ? PalaceWords(flight.From) : std::string();
    s += StemTransformWords(chart, flight.From, flight.Star, flight.Kind);
    s += LandingWords(flight.Kind, flight.To);
    return s;
}

std::string ClashWords(const TChart& chart, const TClash& clash)
{
    // A clash is a flight of kind 3 that lands in Via; rebuilding it lets LandingWords work out
    // the clashed palace.
    return FlightWords(chart, TFlight{clash.From, 3, clash.Star, clash.Via}, FlightSource::PalaceAndStem);
}

std::string SelfTransformWords(const TChart& chart, const TSelfTransform& self)
{
    if (self.Direction == TransformDirection::Outward)
        return "離心自化 " + StemTransformWords(chart, self.From, self.Star, self.Kind);
    return "向心自化 " + PalaceWords(self.From) + StemTransformWords(chart, self.From, self.Star, self.Kind);
}

std::string LayerClashWords(const TLayerClash& clash)
{
    std::string s(LayerWord[clash.Layer < LayerWord.size() ? clash.Layer : 0]);
    s += " ";
    s += FlightStarName(clash.Star);
    s += "化忌";
    s += LandingWords(3, clash.Via);
    return s;
}

std::string_view FlightStarName(std::uint8_t slot) { return TrimmedStarName(CatalogueName(slot)); }

std::vector<TPalaceRefName> PalaceRefNames(TScript script)
{
    std::vector<TPalaceRefName> names;
    // Twelve branches, 命宮 and twelve palace names make 25; 命宮 and PalaceName entry 1 share natal
    // index 1.
    names.reserve(25);
    for (std::uint8_t b = 1; b <= 12; ++b) names.push_back({InScript(JiName[b], script), TPalaceRef{b, 0}});
    names.push_back({InScript("命宮", script), TPalaceRef{0, 1}});
    for (std::uint8_t idx = 1; idx <= 12; ++idx)
        names.push_back({InScript(PalaceName[idx], script), TPalaceRef{0, idx}});
    return names;
}

// Compares whole names exactly, so a part of a name or added spaces match nothing.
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
    // Row 1 is the natal layer, which runs backwards from the Life palace: with Life at 3, index 4
    // is at 12.
    return ref.NatalIndex >= 1 && ref.NatalIndex <= 12 ? chart.PalacePos[1][ref.NatalIndex] : std::uint8_t{0};
}

}  // namespace ziwei
