// The palaces' relations: 三方四正, palace names as a user gives them, and
// the flying-star readings (flights in, 忌沖, 自化, layer clashes).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/layer_names.h"
#include "core/palace_relations.h"
#include "core/star_names.h"
#include "test_engine_support.h"

namespace ziwei {
namespace {

using enginetest::Br;

// The chart of the lunar 1984-1-1 子 (甲子 year) for a man: Life palace 寅,
// bureau 6, adjusted month 1. Its palace stems run from 丙寅 (子 丙, 丑 丁,
// 寅 丙 .. 亥 乙); 紫微 stands in 酉 and 天府 in 未, so the stars the stems
// transform stand in: 天機 申, 太陽 午, 武曲 巳, 天同 辰, 簾貞 丑, 天府 未,
// 太陰 申, 貪狼 酉, 巨門 戌, 天梁 子, 紫微 酉, 破軍 巳; 文昌 戌, 文曲 辰;
// 左輔 辰, 右弼 戌.
TChartRequest WorkedBirth(TransformationRule table = TransformationRule::Default)
{
    TChartRequest r = enginetest::Birth(1984, 1, 1, 1);
    r.Rules.Transformations = table;
    return r;
}

// "丑祿太陰": a flight as its palace, kind and star.
std::string Flown(std::uint8_t from, std::uint8_t kind, std::uint8_t star)
{
    return std::string(JiName[from]) + std::string(TransKind[kind]) + std::string(FlightStarName(star));
}

std::string FlightsInRow(const TChartFlights& flights, const char* branch)
{
    std::string row;
    for (const TFlight& f : FlightsIn(flights, Br(branch))) {
        EXPECT_EQ(f.To, Br(branch));
        row += (row.empty() ? "" : " ") + Flown(f.From, f.Kind, f.Star);
    }
    return row;
}

std::string ClashRow(const TChartFlights& flights, const char* branch)
{
    std::string row;
    for (const TClash& c : ClashesOn(flights, Br(branch)))
        row += (row.empty() ? "" : " ") + Flown(c.From, 3, c.Star) + "入" + std::string(JiName[c.Via]);
    return row;
}

std::string SelfRow(const TChartFlights& flights, const char* branch)
{
    std::string row;
    for (const TSelfTransform& t : SelfTransformsOf(flights, Br(branch)))
        row += (row.empty() ? "" : " ") + std::string(TransformDirectionKey[static_cast<std::size_t>(t.Direction)]) +
               ":" + Flown(t.From, t.Kind, t.Star);
    return row;
}

TEST(PalaceRelations, FlightsInClashesAndSelfTransformsOfAWorkedChart)
{
    // The stems' flights (default table): 子 寅 丙 天同辰 天機申 文昌戌 簾貞丑;
    // 丑 卯 丁 太陰申 天同辰 天機申 巨門戌; 辰 戊 貪狼酉 太陰申 太陽午 天機申;
    // 巳 己 武曲巳 貪狼酉 天梁子 文曲辰; 午 庚 太陽午 武曲巳 天府未 天同辰;
    // 未 辛 巨門戌 太陽午 文曲辰 文昌戌; 申 壬 天梁子 紫微酉 天府未 武曲巳;
    // 酉 癸 破軍巳 巨門戌 太陰申 貪狼酉; 戌 甲 簾貞丑 破軍巳 武曲巳 太陽午;
    // 亥 乙 天機申 天梁子 紫微酉 太陰申. The 中州 table changes three 科:
    // 辰 戊 右弼戌, 午 庚 太陰申, 申 壬 左輔辰.
    struct Case {
        TransformationRule Table;
        const char* Palace;
        const char* In;
        const char* Clashes;  // on this palace
        const char* Self;
    };
    const Case cases[] = {
        {TransformationRule::Default, "申",
         "子權天機 丑祿太陰 丑科天機 寅權天機 卯祿太陰 卯科天機 辰權太陰 辰忌天機 酉科太陰 亥祿天機 亥忌太陰", "",
         "inward:寅權天機"},
        // 寅 opposite 申 takes the 忌 of 辰 and 亥 that land in 申.
        {TransformationRule::Default, "寅", "", "辰忌天機入申 亥忌太陰入申", ""},
        {TransformationRule::Default, "辰", "子祿天同 丑權天同 寅祿天同 卯權天同 巳忌文曲 午忌天同 未科文曲",
         "丑忌巨門入戌 卯忌巨門入戌 未忌文昌入戌", ""},
        {TransformationRule::Default, "酉", "辰祿貪狼 巳權貪狼 申權紫微 酉忌貪狼 亥科紫微", "", "outward:酉忌貪狼"},
        {TransformationRule::Default, "巳", "巳祿武曲 午權武曲 申忌武曲 酉祿破軍 戌權破軍 戌科武曲", "",
         "outward:巳祿武曲"},
        // 未 opposite 丑 takes the 簾貞 忌 of the two 丙 stems.
        {TransformationRule::Default, "未", "午科天府 申科天府", "子忌簾貞入丑 寅忌簾貞入丑", ""},
        {TransformationRule::Default, "戌", "子科文昌 丑忌巨門 寅科文昌 卯忌巨門 未祿巨門 未忌文昌 酉權巨門",
         "巳忌文曲入辰 午忌天同入辰", ""},
        {TransformationRule::Zhongzhou, "申",
         "子權天機 丑祿太陰 丑科天機 寅權天機 卯祿太陰 卯科天機 辰權太陰 辰忌天機 午科太陰 酉科太陰 亥祿天機 "
         "亥忌太陰",
         "", "inward:寅權天機"},
        {TransformationRule::Zhongzhou, "未", "", "子忌簾貞入丑 寅忌簾貞入丑", ""},
        // 辰's 右弼 科 lands in 戌 across from it: an inward 自化 of 戌.
        {TransformationRule::Zhongzhou, "戌", "子科文昌 丑忌巨門 寅科文昌 卯忌巨門 辰科右弼 未祿巨門 未忌文昌 酉權巨門",
         "巳忌文曲入辰 午忌天同入辰", "inward:辰科右弼"},
        {TransformationRule::Zhongzhou, "辰", "子祿天同 丑權天同 寅祿天同 卯權天同 巳忌文曲 午忌天同 未科文曲 申科左輔",
         "丑忌巨門入戌 卯忌巨門入戌 未忌文昌入戌", ""},
    };
    for (const Case& c : cases) {
        const TChartRequest req = WorkedBirth(c.Table);
        const auto chart = enginetest::Compute(req);
        const TChartFlights flights = ChartFlights(*chart, req);
        const std::string table(ChoiceName(req.Rules, ChartRule::Transformations));
        EXPECT_EQ(FlightsInRow(flights, c.Palace), c.In) << table << " " << c.Palace;
        EXPECT_EQ(ClashRow(flights, c.Palace), c.Clashes) << table << " " << c.Palace;
        EXPECT_EQ(SelfRow(flights, c.Palace), c.Self) << table << " " << c.Palace;
    }
}

TEST(PalaceRelations, LayerClashesOfAFlowYearChart)
{
    // The worked birth in 2013 (癸巳), age 30: the decade in 辰 (戊, 忌 天機 in
    // 申), the minor limit in 卯 (丁, 忌 巨門 in 戌), the flow year 癸 (忌 貪狼
    // in 酉). The tables differ in 科 only, so both give these clashes.
    for (const TransformationRule table : {TransformationRule::Default, TransformationRule::Zhongzhou}) {
        TChartRequest req = WorkedBirth(table);
        enginetest::SetTarget(req, PTypeYear, 2013);
        const auto chart = enginetest::Compute(req);
        std::map<std::string, std::string> found;
        for (std::uint8_t b = 1; b <= 12; ++b)
            for (const TLayerClash& c : LayerClashesOn(*chart, req, b))
                found[std::string(JiName[b])] += std::string(LayerWord[c.Layer]) + std::string(FlightStarName(c.Star)) +
                                                 "入" + std::string(JiName[c.Via]);
        const std::map<std::string, std::string> expected{
            {"寅", "大限天機入申"}, {"辰", "小限巨門入戌"}, {"卯", "流年貪狼入酉"}};
        EXPECT_EQ(found, expected);
    }
    // A natal chart, and the earth plate whatever type it names, has no layer to clash.
    for (const bool earth : {false, true}) {
        TChartRequest req = WorkedBirth();
        if (earth) {
            req.IsDiPan = true;
            req.PType = PTypeEarth;
        }
        const auto chart = enginetest::Compute(req);
        for (std::uint8_t b = 1; b <= 12; ++b) EXPECT_TRUE(LayerClashesOn(*chart, req, b).empty()) << int(b);
    }
}

TEST(PalaceRelations, WordsOfFlightsClashesAndSelfTransforms)
{
    TChartRequest req = WorkedBirth();
    enginetest::SetTarget(req, PTypeYear, 2013);
    const auto chart = enginetest::Compute(req);
    const TChartFlights flights = ChartFlights(*chart, req);
    EXPECT_EQ(FlightWords(*chart, flights[Br("戌")][3]), "甲干 太陽化忌 入午 沖子");
    EXPECT_EQ(FlightWords(*chart, flights[Br("戌")][0]), "甲干 簾貞化祿 入丑");
    EXPECT_EQ(FlightWords(*chart, flights[Br("辰")][3], FlightSource::PalaceAndStem), "辰宮戊干 天機化忌 入申 沖寅");
    EXPECT_EQ(ClashWords(*chart, ClashesOn(flights, Br("寅"))[1]), "亥宮乙干 太陰化忌 入申 沖寅");
    EXPECT_EQ(SelfTransformWords(*chart, SelfTransformsOf(flights, Br("酉"))[0]), "離心自化 癸干 貪狼化忌");
    EXPECT_EQ(SelfTransformWords(*chart, SelfTransformsOf(flights, Br("申"))[0]), "向心自化 寅宮丙干 天機化權");
    EXPECT_EQ(LayerClashWords(LayerClashesOn(*chart, req, Br("卯"))[0]), "流年 貪狼化忌 入酉 沖卯");

    // The earth plate places no 文昌: its transformation lands nowhere.
    TChartRequest earth = WorkedBirth();
    earth.IsDiPan = true;
    earth.PType = PTypeEarth;
    const auto plate = enginetest::Compute(earth);
    EXPECT_EQ(FlightWords(*plate, PalaceFlights(*plate, earth, Br("子"))[2]), "丙干 文昌化科 不在此盤");
    EXPECT_TRUE(FlightsIn(ChartFlights(*plate, earth), 0).empty());
}

// The readings over random charts of every type and both tables: flights in
// are the flights out turned round, every 忌 among them clashes the palace
// opposite once, inward 自化 are the flights of the palace opposite that land
// in the palace, and each layer's clash lies across from the palace whose
// lists hold that layer's 忌 marker.
TEST(PalaceRelations, ReadingsAgreeWithFlightsAndMarkersOnRandomCharts)
{
    const std::vector<TDateAnswer> dates = enginetest::LunarDates(1900, 2060);
    enginetest::Lcg rng{2026};
    int charts = 0;
    std::array<int, PTypeHour + 1> byType{};
    std::string firstFault;
    const auto fault = [&](const TChartRequest& r, const std::string& what) {
        if (firstFault.empty())
            firstFault = "birth " + std::to_string(r.B_Yr.Num) + "-" + std::to_string(r.B_Mth.Num) + "-" +
                         std::to_string(r.B_Day.Num) + " type " + std::to_string(r.PType) + ": " + what;
    };
    TChart chart;
    while (charts < 4000) {
        const TDateAnswer& date = dates[static_cast<std::size_t>(rng.Next(static_cast<int>(dates.size())))];
        const int ptype = rng.Next(PTypeHour + 1);
        TChartRequest r = enginetest::BirthRequest(date, static_cast<std::uint8_t>(1 + rng.Next(12)), rng.Next(2) == 1,
                                                   ptype == PTypeEarth);
        r.Rules.Transformations = rng.Next(2) == 0 ? TransformationRule::Default : TransformationRule::Zhongzhou;
        if (ptype >= PTypeDecade)
            enginetest::SetTarget(r, ptype, r.B_Yr.Num + rng.Next(100), 1 + rng.Next(12), 1 + rng.Next(29),
                                  1 + rng.Next(12), false, 1 + rng.Next(60));
        if (!RequestProblem(r).empty()) continue;
        ComputeChart(r, chart);
        ++charts;
        ++byType[static_cast<std::size_t>(ptype)];

        const TChartFlights flights = ChartFlights(chart, r);
        std::size_t landed = 0, landedIn = 0, jiIn = 0, clashes = 0;
        for (std::uint8_t from = 1; from <= 12; ++from)
            for (const TFlight& f : flights[from]) landed += f.To != 0 ? 1 : 0;
        for (std::uint8_t x = 1; x <= 12; ++x) {
            const TFlightsIn in = FlightsIn(flights, x);
            landedIn += in.size();
            for (std::size_t i = 0; i < in.size(); ++i) {
                const TFlight& f = in[i];
                const TFlight& out = flights[f.From][f.Kind];
                if (f.To != x || out.To != x || out.Star != f.Star) fault(r, "a flight in is no flight out");
                if (i > 0 && std::pair(in[i - 1].From, in[i - 1].Kind) >= std::pair(f.From, f.Kind))
                    fault(r, "flights in out of order");
                if (f.Kind != 3) continue;
                ++jiIn;
                int found = 0;
                for (const TClash& c : ClashesOn(flights, OppositeBranch(x)))
                    found += c.From == f.From && c.Via == x && c.Star == f.Star ? 1 : 0;
                if (found != 1) fault(r, "a 忌 in does not clash the palace opposite once");
            }
            clashes += ClashesOn(flights, x).size();

            std::vector<std::pair<int, int>> inward, opposite;
            for (const TSelfTransform& t : SelfTransformsOf(flights, x))
                if (t.Direction == TransformDirection::Inward) {
                    inward.emplace_back(t.Kind, t.Star);
                    if (t.From != OppositeBranch(x)) fault(r, "inward 自化 from another palace");
                } else if (t.From != x || flights[x][t.Kind].To != x) {
                    fault(r, "outward 自化 that does not return");
                }
            for (const TFlight& f : flights[OppositeBranch(x)])
                if (f.To == x) opposite.emplace_back(f.Kind, f.Star);
            if (inward != opposite) fault(r, "inward 自化 differ from the flights of the palace opposite");

            for (const TLayerClash& c : LayerClashesOn(chart, r, x)) {
                const int marker = FirstMarkerSlot + LayerInfo[c.Layer].MarkBase + 2;
                bool held = false;
                for (const TStarList& list : chart.Palaces[c.Via].Lists)
                    held = held || std::find(list.begin(), list.end(), marker) != list.end();
                if (!held || OppositeBranch(c.Via) != x) fault(r, "a layer clash away from its 忌 marker");
            }
        }
        if (landedIn != landed) fault(r, "flights in and flights out differ in number");
        if (clashes != jiIn) fault(r, "clashes and 忌 in differ in number");
        // Every computed layer's 忌 lands somewhere (projected charts are on
        // the heaven plate, which places all the stars they transform).
        std::size_t layerClashes = 0;
        for (std::uint8_t x = 1; x <= 12; ++x) layerClashes += LayerClashesOn(chart, r, x).size();
        if (layerClashes != static_cast<std::size_t>(r.IsDiPan ? 0 : enginetest::TopLayer(r) - 1))
            fault(r, "layer clashes: " + std::to_string(layerClashes));
    }
    EXPECT_EQ(firstFault, "");
    for (int t = PTypeEarth; t <= PTypeHour; ++t) EXPECT_GT(byType[static_cast<std::size_t>(t)], 300) << t;
}

TEST(PalaceRelations, SanFangSiZhengIsThePalaceItsOppositeAndItsTrines)
{
    struct Case {
        const char *palace, *opposite, *trine1, *trine2;
    };
    for (const Case& c : {Case{"子", "午", "辰", "申"}, Case{"寅", "申", "午", "戌"}, Case{"酉", "卯", "丑", "巳"},
                          Case{"亥", "巳", "卯", "未"}}) {
        const std::array<std::uint8_t, 4> expected{Br(c.palace), Br(c.opposite), Br(c.trine1), Br(c.trine2)};
        EXPECT_EQ(SanFangSiZheng(Br(c.palace)), expected) << c.palace;
    }
}

TEST(PalaceRelations, PalaceNamedByBranchOrNatalName)
{
    // Life palace 寅: the natal names run backward from it.
    const auto chart = enginetest::Compute(enginetest::Birth(1984, 1, 1, 1));
    struct Case {
        const char* name;
        const char* branch;
    };
    for (const Case& c :
         {Case{"子", "子"}, Case{"亥", "亥"}, Case{"命宮", "寅"}, Case{"本命", "寅"}, Case{"兄弟", "丑"},
          Case{"父母", "卯"}, Case{"遷移", "申"},
          // Simplified, as --script simplified users write them.
          Case{"命宫", "寅"}, Case{"财帛", "戌"}, Case{"迁移", "申"}, Case{"事业", "午"}, Case{"疾厄", "酉"}}) {
        const auto ref = ParsePalaceRef(c.name);
        ASSERT_TRUE(ref) << c.name;
        EXPECT_EQ(PalaceBranch(*chart, *ref), Br(c.branch)) << c.name;
    }
    for (const char* bad : {"", "命", "甲", "子 ", "Life", "兄弟宮", "兄弟宫", "财帛 "})
        EXPECT_FALSE(ParsePalaceRef(bad)) << bad;
    // Each Simplified name names the palace its Traditional name names.
    const auto traditional = PalaceRefNames(TScript::Traditional);
    const auto simplified = PalaceRefNames(TScript::Simplified);
    ASSERT_EQ(simplified.size(), traditional.size());
    for (std::size_t i = 0; i < simplified.size(); ++i) {
        const auto ref = ParsePalaceRef(simplified[i].Name);
        ASSERT_TRUE(ref) << simplified[i].Name;
        EXPECT_EQ(PalaceBranch(*chart, *ref), PalaceBranch(*chart, traditional[i].Ref)) << simplified[i].Name;
    }
    EXPECT_EQ(PalaceBranch(*chart, TPalaceRef{}), 0);
}

}  // namespace
}  // namespace ziwei
