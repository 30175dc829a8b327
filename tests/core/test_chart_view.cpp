// The reading model against the chart model it is built from: every star
// once, in its palace and list, with its mark and transformations; the
// transformations and flights where the stems' tables put them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/chart_view.h"
#include "core/engine.h"
#include "core/palace_relations.h"
#include "core/star_names.h"
#include "test_engine_support.h"

namespace ziwei {
namespace {

using enginetest::Br;

// The tests pick these cases by position: Cases()[0] is the natal chart, [1] the hour chart, [2]
// the earth plate. A new case belongs at the end, or those indices move. Name only labels a
// failure.
struct TCase {
    const char* Name;
    TChartRequest Req;
};

// A natal chart, an hour chart (all seven layers) and an earth plate.
std::vector<TCase> Cases()
{
    TChartRequest natal = enginetest::Birth(1984, 1, 1, 1);
    TChartRequest hour = enginetest::Birth(1990, 5, 8, 12, true);
    // The target month is the regular second month: the false after the hour says it is not a leap
    // one.
    enginetest::SetTarget(hour, PTypeHour, 2023, 2, 10, 7, false, 17);
    TChartRequest earth = enginetest::Birth(1950, 3, 3, 5);
    earth.IsDiPan = true;
    earth.PType = PTypeEarth;
    return {{"natal", natal}, {"hour", hour}, {"earth", earth}};
}

std::unique_ptr<TChart> Computed(const TChartRequest& req)
{
    auto chart = std::make_unique<TChart>();
    ComputeChart(req, *chart);
    return chart;
}

// A star as the model's lists and the view both give it: palace, list,
// name, mark, and its transformations as "layer kind mark" words.
using TStarEntry = std::tuple<int, int, std::string, char, std::vector<std::string>>;

// Both sides of the comparison build their words here, so a difference between them comes from the
// layer, kind or mark, not from the wording.
std::string TransformWords(int layer, int kind, char mark)
{
    return std::to_string(layer) + std::string(TransKind[static_cast<std::size_t>(kind)]) + mark;
}

// Walks the palaces, then the lists, then the slots, in the model's own order. Markers are slots
// in the same lists as the stars, so they are folded into the star before them instead of counting
// as entries.
std::vector<TStarEntry> ModelStars(const TChart& chart)
{
    std::vector<TStarEntry> stars;
    for (int b = 1; b <= 12; ++b)
        for (int l = 1; l <= ListCount; ++l)
            for (const std::uint8_t slot :
                 chart.Palaces[static_cast<std::size_t>(b)].Lists[static_cast<std::size_t>(l)]) {
                const TStar& s = chart.Stars[slot];
                if (const auto marker = MarkerKindOf(slot)) {
                    // A marker directly follows the star it transforms, so that star is the last
                    // entry pushed. Several markers behind one star keep their order, as with slot
                    // 131 (natal) before 135 (decade). The mark is the marker's own Bright, not
                    // the star's. A marker with no star before it would leave back() without a
                    // valid entry.
                    std::get<4>(stars.back()).push_back(TransformWords(marker->Layer, marker->Kind, s.Bright));
                    continue;
                }
                stars.emplace_back(b, l, std::string(TrimmedStarName(s.Name)), s.Bright, std::vector<std::string>{});
            }
    return stars;
}

// Turns the view's enums back into the model's numbers and characters, so both lists hold the same
// plain tuples. The view's order is kept, not sorted, which makes star order part of the
// comparison.
std::vector<TStarEntry> ViewStars(const TChartView& view)
{
    std::vector<TStarEntry> stars;
    for (const TViewPalace& p : view.Palaces)
        for (const TViewStar& s : p.Stars) {
            std::vector<std::string> transforms;
            // The cast relies on TransformKind numbering its values as the model's marker kinds
            // do; reordering the enum would break this match.
            for (const TViewTransform& t : s.Transforms())
                transforms.push_back(TransformWords(LayerNumber(t.Layer), static_cast<int>(t.Kind), MarkChar(t.Mark)));
            stars.emplace_back(BranchNumber(p.Branch), ListNumber(s.List), s.Name.Name, MarkChar(s.Mark), transforms);
        }
    return stars;
}

TEST(ChartView, HoldsEveryStarOfTheModelOnceWithItsPalaceListMarkAndTransformations)
{
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const auto chart = Computed(c.Req);
        const TChartView view = BuildChartView(*chart, c.Req);
        // Vectors compare element by element, so a star missing, repeated, moved to another list
        // or out of order fails here.
        EXPECT_EQ(ViewStars(view), ModelStars(*chart));
        // Palaces is indexed from 0 while branches count from 1: index 0 is 子, index 11 is 亥.
        for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(BranchNumber(view.Palaces[k].Branch), k + 1);
    }
}

// Each layer's four transformations stand on the stars its stem transforms,
// in the palaces holding them, and nowhere else.
TEST(ChartView, TransformationsOfEachLayerLieOnTheStarsItsStemTransforms)
{
    // Copies the case, since the vector Cases() returns is gone at the end of this statement and a
    // reference into it would dangle.
    const TCase hour = Cases()[1];
    const auto chart = Computed(hour.Req);
    const TChartView view = BuildChartView(*chart, hour.Req);
    ASSERT_EQ(view.LastLayer, ChartLayer::Hour);
    // layer -> kind -> (branch, star name)
    std::map<int, std::map<int, std::pair<int, std::string>>> found;
    for (const TViewPalace& p : view.Palaces)
        for (const TViewStar& s : p.Stars)
            for (const TViewTransform& t : s.Transforms()) {
                // emplace keeps the first star found for a layer and kind and reports false for a
                // second, so a transformation lying on two stars fails the check below.
                const auto [at, fresh] = found[LayerNumber(t.Layer)].emplace(
                    static_cast<int>(t.Kind), std::pair(int{BranchNumber(p.Branch)}, s.Name.Name));
                EXPECT_TRUE(fresh) << "layer " << LayerNumber(t.Layer) << " kind " << static_cast<int>(t.Kind);
            }
    // The year stem transforms the natal and flow-year layers; the target's
    // month, day and hour stems their layers.
    const std::map<int, std::uint8_t> stems{{1, hour.Req.B_Yr.Gon},
                                            {4, hour.Req.C_Yr.Gon},
                                            {5, hour.Req.C_Mth.Gon},
                                            {6, hour.Req.C_Day.Gon},
                                            {7, hour.Req.C_Hr.Gon}};
    for (const auto& [layer, stem] : stems) {
        SCOPED_TRACE(layer);
        const TPalaceFlights expected = StemTransforms(*chart, stem, hour.Req.Rules);
        // Indexing a missing layer creates an empty map, so an absent layer shows up as size 0 and
        // stops the test before its entries are read.
        ASSERT_EQ(found[layer].size(), 4u);
        for (const TFlight& f : expected) {
            EXPECT_EQ(found[layer][f.Kind].first, f.To);
            EXPECT_EQ(found[layer][f.Kind].second, FlightStarName(f.Star));
        }
    }
    // Keys are unique and each repeat has already failed above, so four entries mean each kind
    // stands exactly once in the layer.
    EXPECT_EQ(found[2].size(), 4u);
    EXPECT_EQ(found[3].size(), 4u);
}

// The worked natal chart (甲子 year, man, Life palace 寅): 甲 transforms
// 簾貞 (丑) to 祿, 破軍 (巳) to 權, 武曲 (巳) to 科, 太陽 (午) to 忌; 簾貞 is
// read as 廉貞.
TEST(ChartView, WorkedNatalChart)
{
    const TChartRequest req = Cases()[0].Req;
    const auto chart = Computed(req);
    const TChartView view = BuildChartView(*chart, req);
    EXPECT_EQ(view.LifePalace, Branch::Yin);
    EXPECT_TRUE(view.PalaceAt(Branch::Yin).LifePalaceOf(ChartLayer::Natal));
    EXPECT_EQ(view.Bureau, 6);
    // A natal request has no target date, so there is no age to reckon and no decade palace to
    // choose.
    EXPECT_FALSE(view.Age.has_value());
    EXPECT_FALSE(view.DecadePalace.has_value());
    ASSERT_TRUE(view.LifeLord.has_value());
    EXPECT_TRUE(view.PalaceAt(view.BodyPalace).BodyPalace);

    // Searches one palace by the engine's own spelling, so 簾貞 is found and 廉貞 is not. The pointer
    // leads into view and is null when the palace lacks the star, hence the ASSERT_NE before each
    // use.
    const auto star = [&](Branch b, std::string_view name) -> const TViewStar* {
        for (const TViewStar& s : view.PalaceAt(b).Stars)
            if (s.Name.Name == name) return &s;
        return nullptr;
    };
    const TViewStar* lianZhen = star(Branch::Chou, "簾貞");
    ASSERT_NE(lianZhen, nullptr);
    EXPECT_EQ(lianZhen->Name.StandardName, "廉貞");
    EXPECT_EQ(lianZhen->Kind, StarKind::Main);
    ASSERT_EQ(lianZhen->Transforms().size(), 1u);
    EXPECT_EQ(lianZhen->Transforms()[0].Layer, ChartLayer::Natal);
    EXPECT_EQ(lianZhen->Transforms()[0].Kind, TransformKind::Lu);
    for (const auto& [b, name, kind] :
         {std::tuple{Branch::Si, "破軍", TransformKind::Quan}, std::tuple{Branch::Si, "武曲", TransformKind::Ke},
          std::tuple{Branch::Wu, "太陽", TransformKind::Ji}}) {
        const TViewStar* s = star(b, name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_EQ(s->Transforms().size(), 1u) << name;
        EXPECT_EQ(s->Transforms()[0].Kind, kind) << name;
    }
    const TViewStar* zuoFu = star(Branch::Chen, "左輔");
    ASSERT_NE(zuoFu, nullptr);
    EXPECT_EQ(zuoFu->List, StarList::Auxiliary);
    EXPECT_FALSE(zuoFu->Name.StandardName.has_value());

    // The 戌 palace's stem (甲) flies the same four; each flight lands where
    // the view holds its star.
    for (const TViewPalace& p : view.Palaces)
        for (const TViewFlight& f : p.Flights) {
            ASSERT_TRUE(f.To.has_value()) << f.Star;
            EXPECT_NE(star(*f.To, f.Star), nullptr) << f.Star;
            EXPECT_EQ(f.From, p.Branch);
            const auto& in = view.PalaceAt(*f.To).FlightsIn;
            // From alone would not single out a flight, as one palace can send two to the same
            // target: 戌 with stem 甲 sends 權 (破軍) and 科 (武曲) both to 巳. From and Kind together must
            // match exactly once.
            EXPECT_EQ(std::count_if(in.begin(), in.end(),
                                    [&](const TViewFlight& g) { return g.From == f.From && g.Kind == f.Kind; }),
                      1);
        }
}

TEST(ChartView, KindsAndLayersOfAProjectedChartsStars)
{
    const TCase hour = Cases()[1];
    const auto chart = Computed(hour.Req);
    const TChartView view = BuildChartView(*chart, hour.Req);
    EXPECT_TRUE(view.Age.has_value());
    EXPECT_TRUE(view.DecadePalace.has_value());
    EXPECT_TRUE(view.MinorLimitPalace.has_value());
    bool yearCycle = false;
    for (const TViewPalace& p : view.Palaces) {
        for (const ChartLayer layer : {ChartLayer::Natal, ChartLayer::Decade, ChartLayer::Hour})
            EXPECT_TRUE(p.Names[LayerIndex(layer)].has_value());
        for (const TViewStar& s : p.Stars) {
            // Lists 1 to 6 hold natal stars only, even in a chart with all seven layers.
            if (ListNumber(s.List) <= 6) {
                EXPECT_EQ(s.Layer, ChartLayer::Natal) << s.Name.Name;
            }
            if (s.Kind == StarKind::Layer) {
                // "(時)擎羊": the layer's character names it.
                EXPECT_TRUE(s.Name.Name.starts_with("(" + std::string(LayerChar[LayerNumber(s.Layer)]) + ")"))
                    << s.Name.Name;
                // The layer lists run on from the decade's, which is layer 2. The flow year is
                // layer 4, so its list is two after the decade's: 7 + 4 - 2 = 9.
                EXPECT_EQ(ListNumber(s.List), ListNumber(StarList::Decade) + LayerNumber(s.Layer) - 2);
            }
            // The year list holds cycle stars such as 年太歲 beside the "(年)" layer stars, so Kind is
            // needed to tell them apart.
            if (s.List == StarList::Year && s.Kind == StarKind::Cycle) {
                yearCycle = true;
                EXPECT_EQ(s.Layer, ChartLayer::Year);
            }
        }
    }
    // Without this the cycle check could pass by never meeting such a star.
    EXPECT_TRUE(yearCycle);
}

TEST(ChartView, EarthPlateHasMainStarsAloneAndNoDecadesOrLords)
{
    const TCase earth = Cases()[2];
    const auto chart = Computed(earth.Req);
    const TChartView view = BuildChartView(*chart, earth.Req);
    EXPECT_TRUE(view.EarthPlate);
    EXPECT_EQ(view.LastLayer, ChartLayer::Natal);
    EXPECT_FALSE(view.LifeLord.has_value());
    EXPECT_FALSE(view.BodyLord.has_value());
    std::size_t stars = 0;
    for (const TViewPalace& p : view.Palaces) {
        EXPECT_FALSE(p.Decade.has_value());
        EXPECT_FALSE(p.Names[LayerIndex(ChartLayer::Decade)].has_value());
        for (const TViewStar& s : p.Stars) {
            EXPECT_EQ(s.List, StarList::Main);
            EXPECT_TRUE(s.Transforms().empty());
            ++stars;
        }
    }
    // The count keeps the loop honest: a view with no stars would pass every check inside it.
    EXPECT_EQ(stars, 14u);
}

TEST(ChartView, FillingAViewAgainLeavesNothingOfTheChartBefore)
{
    const std::vector<TCase> cases = Cases();
    const auto hourChart = Computed(cases[1].Req);
    const auto earthChart = Computed(cases[2].Req);
    TChartView reused;
    // The hour chart goes first because it fills the most: age, decade, layer names, lords. The
    // earth plate leaves these empty, so a field that FillChartView failed to reset would still
    // show the hour chart's value.
    FillChartView(*hourChart, cases[1].Req, reused);
    FillChartView(*earthChart, cases[2].Req, reused);
    const TChartView fresh = BuildChartView(*earthChart, cases[2].Req);
    EXPECT_EQ(ViewStars(reused), ViewStars(fresh));
    EXPECT_EQ(reused.Age, fresh.Age);
    EXPECT_EQ(reused.LifeLord.has_value(), fresh.LifeLord.has_value());
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_EQ(reused.Palaces[k].LayerClashes.size(), fresh.Palaces[k].LayerClashes.size());
        EXPECT_EQ(reused.Palaces[k].Names, fresh.Palaces[k].Names);
    }
}

TEST(ChartView, BirthCaptionWhenAsked)
{
    const TChartRequest req = Cases()[0].Req;
    const auto chart = Computed(req);
    // Without a caption argument the view holds no birth lines at all, rather than an empty list.
    EXPECT_FALSE(BuildChartView(*chart, req).BirthCaption.has_value());
    TBirthCaption caption;
    caption.Person = "王小明";
    caption.EnteredLunar = true;
    const TChartView view = BuildChartView(*chart, req, caption);
    ASSERT_TRUE(view.BirthCaption.has_value());
    EXPECT_EQ(*view.BirthCaption, BirthCaptionLines(req, caption));
    EXPECT_EQ(view.BirthCaption->front(), "王小明");
}

}  // namespace
}  // namespace ziwei
