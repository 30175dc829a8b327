#include "core/chart_view.h"

#include "core/chart_types.h"
#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/star_names.h"

namespace ziwei {

namespace {

// The chart computes a branch 1..12 for every palace and every placed star.
Branch BranchOf(std::uint8_t n) { return static_cast<Branch>(n); }
std::optional<Branch> PlacedBranch(std::uint8_t n)
{
    if (n < 1 || n > 12) return std::nullopt;
    return BranchOf(n);
}

TransformKind KindOf(int kind) { return static_cast<TransformKind>(kind & 3); }
BrightnessMark MarkOf(char bright) { return static_cast<BrightnessMark>(bright); }

// The name of a chart star without its padding, with its common spelling
// where that differs.
void SetName(TViewName& out, std::string_view chartName)
{
    out.Name.assign(TrimmedStarName(chartName));
    std::string common;
    if (CommonSpelling(out.Name, common)) out.StandardName = std::move(common);
    else out.StandardName.reset();
}

// The last name read in each star slot, with its name as the view holds it.
// A slot holds the same name from chart to chart nearly always, so each
// thread keeps these and looks a spelling up again only for a name it has
// not kept.
struct TKeptName {
    TStarName Chart;
    TViewName Read;
    bool Made = false;
};
using TKeptNames = std::array<TKeptName, StarSlotCount + 1>;

void SetSlotName(TViewName& out, TKeptNames& kept, const TChart& chart, std::uint8_t slot)
{
    const TStarName& name = chart.Stars[slot].Name;
    TKeptName& k = kept[slot];
    if (!k.Made || k.Chart.view() != name.view()) {
        SetName(k.Read, name);
        k.Chart = name;
        k.Made = true;
    }
    out.Name.assign(k.Read.Name);
    if (k.Read.StandardName) out.StandardName = k.Read.StandardName;
    else out.StandardName.reset();
}

TViewName NameOf(std::string_view chartName)
{
    TViewName name;
    SetName(name, chartName);
    return name;
}

// What the stars of chart list 1..12 are; a projected layer's list holds
// its layer's seven stars, and the flow year's its two cycles as well.
StarKind KindOfStar(int list, std::uint8_t slot)
{
    switch (list) {
    case 1: return StarKind::Main;
    case 2:
    case 3: return StarKind::Auxiliary;
    case 4:
    case 5: return StarKind::Minor;
    case 6: return StarKind::Cycle;
    default: return StarLayer(slot) != 0 ? StarKind::Layer : StarKind::Cycle;
    }
}

// The stars of one chart list, each with the transformation markers that
// stand behind it, written over `stars` from `count` on, where the stars of
// the chart before stand: their strings keep their storage. A marker with no
// star before it is not shown.
void AddStars(const TChart& chart, TKeptNames& kept, int list, const TStarList& slots, std::vector<TViewStar>& stars,
              std::size_t& count)
{
    const auto viewList = static_cast<StarList>(list - 1);
    const int layer = list <= 6 ? 1 : ListLayer(list);
    bool starOfList = false;
    for (const std::uint8_t slot : slots) {
        const TStar& star = chart.Stars[slot];
        if (const std::optional<TMarkerKind> marker = MarkerKindOf(slot)) {
            if (!starOfList) continue;
            TViewStar& base = stars[count - 1];
            if (base.TransformCount == TViewStar::MaxTransforms)
                throw std::logic_error("a star with more transformations than layers");
            base.TransformSlots[base.TransformCount++] =
                TViewTransform{static_cast<ChartLayer>(marker->Layer), KindOf(marker->Kind), MarkOf(star.Bright)};
            continue;
        }
        TViewStar& s = count < stars.size() ? stars[count] : stars.emplace_back();
        ++count;
        SetSlotName(s.Name, kept, chart, slot);
        s.Kind = KindOfStar(list, slot);
        s.List = viewList;
        s.Layer = static_cast<ChartLayer>(layer);
        s.Mark = MarkOf(star.Bright);
        s.TransformCount = 0;
        starOfList = true;
    }
}

// Room for twice the stars a palace holds in practice (some thirty at
// most, on an hour chart).
constexpr std::size_t ReservedStars = 64;

TViewFlight ViewFlight(const TFlight& f, std::uint8_t from)
{
    return TViewFlight{BranchOf(from), KindOf(f.Kind), FlightStarName(f.Star), PlacedBranch(f.To)};
}

void FillPalace(const TChart& chart, const TChartRequest& req, const TChartFlights& flights, TKeptNames& kept,
                std::uint8_t b, TViewPalace& v)
{
    const TPalace& p = chart.Palaces[b];
    v.Branch = BranchOf(b);
    v.Stem = static_cast<Stem>(p.Gon);
    for (std::size_t layer = 1; layer <= LayerCount; ++layer) {
        const std::uint8_t idx = p.PIdx[layer];
        v.Names[layer - 1] =
            idx >= 1 && idx <= 12 ? std::optional(static_cast<PalaceRole>(idx)) : std::optional<PalaceRole>();
    }
    v.Decade = req.IsDiPan ? std::optional<TAgeSpan>() : TAgeSpan{p.DecAge, p.DecAge + 9};
    v.BodyPalace = chart.BodyPos == b;

    // Room for as many as a palace takes, so that a view filled again for
    // chart after chart keeps its storage.
    v.Stars.reserve(ReservedStars);
    v.FlightsIn.reserve(TFlightsIn::Capacity);
    v.ClashedBy.reserve(TClashes::Capacity);
    v.LayerClashes.reserve(TLayerClashes::Capacity);
    v.SelfTransforms.reserve(TSelfTransforms::Capacity);
    std::size_t stars = 0;
    for (int list = 1; list <= ListCount; ++list)
        AddStars(chart, kept, list, p.Lists[static_cast<std::size_t>(list)], v.Stars, stars);
    v.Stars.resize(stars);

    for (std::size_t k = 0; k < 4; ++k) v.Flights[k] = ViewFlight(flights[b][k], b);
    v.FlightsIn.clear();
    for (const TFlight& f : FlightsIn(flights, b)) v.FlightsIn.push_back(ViewFlight(f, f.From));
    v.ClashedBy.clear();
    for (const TClash& c : ClashesOn(flights, b))
        v.ClashedBy.push_back(TViewClash{BranchOf(c.From), BranchOf(c.Via), FlightStarName(c.Star)});
    v.LayerClashes.clear();
    for (const TLayerClash& c : LayerClashesOn(chart, req, b))
        v.LayerClashes.push_back(
            TViewLayerClash{static_cast<ChartLayer>(c.Layer), FlightStarName(c.Star), BranchOf(c.Via)});
    v.SelfTransforms.clear();
    for (const TSelfTransform& s : SelfTransformsOf(flights, b))
        v.SelfTransforms.push_back(TViewSelfTransform{KindOf(s.Kind),
                                                      s.Direction == TransformDirection::Outward
                                                          ? SelfTransformDirection::Outward
                                                          : SelfTransformDirection::Inward,
                                                      FlightStarName(s.Star), BranchOf(s.From)});
}

}  // namespace

void FillChartView(const TChart& chart, const TChartRequest& req, TChartView& view)
{
    const bool heaven = !req.IsDiPan;
    const bool projected = heaven && req.PType >= PTypeDecade;
    view.LastLayer = static_cast<ChartLayer>(heaven ? ChartTypeOf(req.PType).Layers : 1);
    view.EarthPlate = !heaven;
    view.Bureau = chart.Bureau;
    view.YangYear = chart.YangYear;
    view.LifePalace = BranchOf(chart.PalacePos[1][1]);
    view.BodyPalace = BranchOf(chart.BodyPos);
    if (heaven) {
        view.LifeLord = NameOf(chart.Stars[chart.LifeLord].Name);
        view.BodyLord = NameOf(chart.Stars[chart.BodyLord].Name);
    } else {
        view.LifeLord.reset();
        view.BodyLord.reset();
    }
    view.Age = projected ? std::optional<int>(chart.Age) : std::nullopt;
    view.DecadePalace = projected ? PlacedBranch(chart.PalacePos[2][1]) : std::nullopt;
    view.MinorLimitPalace = projected && req.PType >= PTypeYear ? PlacedBranch(chart.PalacePos[3][1]) : std::nullopt;
    const TChartFlights flights = ChartFlights(chart, req);
    thread_local TKeptNames kept;
    for (std::uint8_t b = 1; b <= 12; ++b) FillPalace(chart, req, flights, kept, b, view.Palaces[b - 1u]);
    view.BirthCaption.reset();
}

TChartView BuildChartView(const TChart& chart, const TChartRequest& req)
{
    TChartView view;
    FillChartView(chart, req, view);
    return view;
}

TChartView BuildChartView(const TChart& chart, const TChartRequest& req, const TBirthCaption& caption)
{
    TChartView view = BuildChartView(chart, req);
    view.BirthCaption = BirthCaptionLines(req, caption);
    return view;
}

std::string_view Word(Branch branch) { return JiName[BranchNumber(branch) <= 12 ? BranchNumber(branch) : 0]; }
std::string_view Word(Stem stem) { return GonName[StemNumber(stem) <= 10 ? StemNumber(stem) : 0]; }
std::string_view Word(ChartLayer layer)
{
    const auto n = static_cast<std::size_t>(layer);
    return n <= LayerCount ? LayerWord[n] : std::string_view();
}
std::string_view Word(PalaceRole role)
{
    const auto n = static_cast<std::size_t>(role);
    return n < PalaceName.size() ? PalaceName[n] : std::string_view();
}
std::string_view Word(TransformKind kind) { return TransKind[static_cast<std::size_t>(kind) & 3]; }

}  // namespace ziwei
