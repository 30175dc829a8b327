// The projected layers: age, decade, minor limit, flow year, month, day and
// hour, the layer stars and the order of the transformation markers.
#include <algorithm>

#include "test_engine_support.h"

using namespace ziwei;
using namespace ziwei::enginetest;

namespace {

// The marker slots that directly follow star `base` in its list.
std::vector<int> MarkersBehind(const TChart& c, int base)
{
    const int list = base <= 14 ? 1 : 2;
    const std::vector<int> l = ListOf(c, PosOf(c, base), list);
    std::vector<int> out;
    auto it = std::find(l.begin(), l.end(), base);
    if (it == l.end()) return out;
    for (++it; it != l.end() && IsMarkerSlot(*it); ++it) out.push_back(*it);
    return out;
}

// The palace-name indices that layer `layer` gives the branches 子..亥.
std::vector<int> LayerNames(const TChart& c, int layer)
{
    std::vector<int> out;
    for (std::size_t b = 1; b <= 12; ++b) out.push_back(c.Palaces[b].PIdx[static_cast<std::size_t>(layer)]);
    return out;
}

}  // namespace

TEST(EngineLayers, AgeIsTheNominalAgeInTheTargetYear)
{
    struct Case {
        int birth, target, age;
    };
    for (const Case& c : {Case{1984, 2013, 30}, Case{1984, 1984, 1}, Case{1984, 2044, 61}, Case{1984, 2045, 62},
                          Case{1984, 2104, 121}, Case{1983, 1984, 2}, Case{1900, 2020, 121}, Case{1923, 1983, 61}}) {
        TChartRequest r = Birth(c.birth, 2, 2, 2);
        SetTarget(r, PTypeYear, c.target);
        const auto chart = Compute(r);
        EXPECT_EQ(chart->Age, c.age) << c.birth << " -> " << c.target;
        EXPECT_EQ(ChartFault(*chart, r), "");
    }
}

TEST(EngineLayers, DecadePalaceHoldsTheAge)
{
    // 甲子 man, Life palace 寅, bureau 6: decades 寅 6-15, 卯 16-25, 辰 26-35 …
    TChartRequest r = Birth(1984, 1, 1, 1);
    SetTarget(r, PTypeDecade, 2013);  // age 30
    auto chart = Compute(r);
    ASSERT_EQ(chart->Bureau, 6);
    EXPECT_EQ(chart->PalacePos[2][1], Br("辰"));
    // 辰 本命, 卯 兄弟, 寅 夫妻 … 巳 父母.
    EXPECT_EQ(LayerNames(*chart, 2), (std::vector<int>{5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7, 6}));
    EXPECT_EQ(chart->Stars[161].Name, "(大)天魁");
    // The decade stem is that of the 辰 palace (戊), not the target year's.
    EXPECT_EQ(chart->Palaces[Br("辰")].Gon, 5);
    EXPECT_EQ(chart->Trans[5].Pos, GetSiHua(5, {})[0]);

    // Ages below the bureau take the fixed palaces 子 辰 巳 寅 戌, whatever the Life palace.
    const char* early[6] = {"", "子", "辰", "巳", "寅", "戌"};
    for (int age = 1; age <= 5; ++age) {
        SetTarget(r, PTypeDecade, 1983 + age);
        chart = Compute(r);
        ASSERT_EQ(chart->Age, age);
        EXPECT_EQ(chart->PalacePos[2][1], Br(early[age])) << age;
        EXPECT_EQ(ChartFault(*chart, r), "");
    }

    // Bureau 2 (Life palace 丙子): ages 2..121 fill the twelve decades, 1 is below.
    TChartRequest water = Birth(1984, 1, 1, 3);
    SetTarget(water, PTypeDecade, 1984);
    chart = Compute(water);
    ASSERT_EQ(chart->Bureau, 2);
    ASSERT_EQ(chart->PalacePos[1][1], Br("子"));
    EXPECT_EQ(chart->PalacePos[2][1], Br("子"));  // age 1 from the table
    for (int age : {2, 11, 12, 111, 112, 121}) {
        SetTarget(water, PTypeDecade, 1983 + age);
        chart = Compute(water);
        const std::uint8_t p = chart->PalacePos[2][1];
        EXPECT_LE(chart->Palaces[p].DecAge, age) << age;
        EXPECT_GE(chart->Palaces[p].DecAge + 9, age) << age;
    }
    EXPECT_EQ(chart->PalacePos[2][1], Br("亥"));  // age 121: the last decade, eleven steps forward
}

TEST(EngineLayers, TwoTargetsInOneDecadeShareTheDecadeLayer)
{
    TChartRequest a = Birth(1984, 1, 1, 1);
    TChartRequest b = a;
    SetTarget(a, PTypeDecade, 2009);  // age 26
    SetTarget(b, PTypeDecade, 2018);  // age 35
    const auto ca = Compute(a);
    const auto cb = Compute(b);
    EXPECT_EQ(LayerNames(*ca, 2), LayerNames(*cb, 2));
    for (int s = 161; s <= 167; ++s) EXPECT_EQ(PosOf(*ca, s), PosOf(*cb, s)) << s;
    for (std::size_t n = 5; n <= 8; ++n) EXPECT_EQ(ca->Trans[n].Pos, cb->Trans[n].Pos);
}

TEST(EngineLayers, MinorLimitRunsByGenderFromTheTriadStart)
{
    struct Case {
        const char* yearBranch;
        int age;
        bool female;
        const char* palace;
    };
    // clang-format off
    const Case cases[] = {
        {"子", 30, false, "卯"}, {"子", 30, true, "巳"}, {"子", 1, false, "戌"}, {"子", 1, true, "戌"},
        {"申", 13, false, "戌"}, {"丑", 1, false, "未"}, {"酉", 2, true, "午"},  {"寅", 1, true, "辰"},
        {"午", 121, false, "辰"}, {"卯", 1, false, "丑"}, {"亥", 3, false, "卯"}, {"未", 3, true, "亥"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(MinorLimitPalace(Br(c.yearBranch), static_cast<std::uint8_t>(c.age), c.female), Br(c.palace))
            << c.yearBranch << " " << c.age << (c.female ? " woman" : " man");

    // Polarity plays no part: a yin-year man runs forward from 未 like a yang-year man.
    TChartRequest r = Birth(1985, 3, 3, 3);  // 乙丑, man
    SetTarget(r, PTypeYear, 2014);           // age 30: 29 steps from 未
    EXPECT_EQ(Compute(r)->PalacePos[3][1], Br("子"));
}

TEST(EngineLayers, FlowYearLayerAndItsCycles)
{
    TChartRequest r = Birth(1984, 1, 1, 1);
    SetTarget(r, PTypeYear, 2013);  // 癸巳
    const auto chart = Compute(r);
    EXPECT_EQ(chart->PalacePos[4][1], Br("巳"));
    EXPECT_EQ(chart->Stars[187].Name, "年太歲");
    EXPECT_EQ(PosOf(*chart, 187), Br("巳"));
    EXPECT_EQ(PosOf(*chart, 188), Br("午"));
    EXPECT_EQ(PosOf(*chart, 198), Br("辰"));
    EXPECT_EQ(chart->Stars[199].Name, "年將星");
    EXPECT_EQ(PosOf(*chart, 199), Br("酉"));
    EXPECT_EQ(PosOf(*chart, 210), Br("申"));
    // The seven layer stars come from the target-year stem 癸.
    EXPECT_EQ(chart->Stars[184].Name, "(年)祿存");
    EXPECT_EQ(PosOf(*chart, 184), Br("子"));
    EXPECT_EQ(chart->Trans[13].Name, "=>(年)祿");
    EXPECT_EQ(chart->Trans[13].Pos, 14);  // 破軍
    // List 9 holds the layer stars and the cycle stars together, in slot order.
    int inList9 = 0;
    for (int b = 1; b <= 12; ++b) inList9 += static_cast<int>(ListOf(*chart, b, 9).size());
    EXPECT_EQ(inList9, 31);
    EXPECT_EQ(ChartFault(*chart, r), "");
}

TEST(EngineLayers, FlowMonthDayAndHourLifePalaces)
{
    // Birth month 1 (not leap), hour 子; target year 巳, month 3, day 10, hour 午.
    TChartRequest r = Birth(1984, 1, 1, 1);
    SetTarget(r, PTypeHour, 2013, 3, 10, 7);
    const auto chart = Compute(r);
    EXPECT_EQ(chart->PalacePos[5][1], Br("未"));
    EXPECT_EQ(chart->PalacePos[6][1], Br("辰"));
    EXPECT_EQ(chart->PalacePos[7][1], Br("戌"));
    EXPECT_EQ(ChartFault(*chart, r), "");
}

TEST(EngineLayers, LeapMonthsShiftTheFlowMonth)
{
    struct Case {
        bool birthLeap;
        int birthDay;
        bool targetLeap;
        int targetDay;
        int shift;  // branches relative to the regular months
    };
    // clang-format off
    const Case cases[] = {
        {false, 20, false, 20, 0}, {true, 20, false, 20, -1}, {true, 15, false, 20, 0},
        {false, 20, true, 16, 1},  {false, 20, true, 15, 0},  {true, 16, true, 16, 0},
    };
    // clang-format on
    const std::uint8_t regular = [] {
        TChartRequest r = Birth(1984, 4, 20, 5);
        SetTarget(r, PTypeDay, 2013, 6, 20);
        return FlowMonthPalace(r);
    }();
    for (const Case& c : cases) {
        TChartRequest r = Birth(1984, 4, c.birthDay, 5, false, c.birthLeap);
        SetTarget(r, PTypeDay, 2013, 6, c.targetDay, 1, c.targetLeap);
        const auto chart = Compute(r);
        EXPECT_EQ(chart->PalacePos[5][1], WrapBranch(regular + 12 + c.shift))
            << c.birthLeap << c.birthDay << " " << c.targetLeap << c.targetDay;
    }
}

TEST(EngineLayers, FlowMonthChartOfALeapMonthIgnoresTheDayLeftInTheRequest)
{
    TChartRequest regularMonth = Birth(1984, 4, 20, 5);
    SetTarget(regularMonth, PTypeMonth, 2013, 6);
    regularMonth.C_Day = TGJRec{};
    const auto expected = Compute(regularMonth);

    TChartRequest leap = regularMonth;
    leap.C_Leap = true;
    for (int day : {0, 1, 15, 16, 30}) {
        leap.C_Day = day == 0 ? TGJRec{} : TGJRec{3, 5, static_cast<std::uint16_t>(day)};
        const auto chart = Compute(leap);
        EXPECT_EQ(chart->PalacePos[5][1], expected->PalacePos[5][1]) << day;
        EXPECT_EQ(LayerNames(*chart, 5), LayerNames(*expected, 5)) << day;
        for (int b = 1; b <= 12; ++b) EXPECT_EQ(ListOf(*chart, b, 10), ListOf(*expected, b, 10)) << day;
        EXPECT_EQ(ChartFault(*chart, leap), "");
    }
    // The same leap month with a target day, as in a flow-day chart, does move on.
    TChartRequest day = leap;
    SetTarget(day, PTypeDay, 2013, 6, 16, 1, true);
    EXPECT_EQ(Compute(day)->PalacePos[5][1], WrapBranch(expected->PalacePos[5][1] + 1));
}

TEST(EngineLayers, LayerStarsFromTheLayerStem)
{
    TChart chart;
    InitChart(chart);
    SetLayerStars(chart, 9, {}, "(大)", 160, 5);  // 壬: 祿存 亥
    EXPECT_EQ(chart.Stars[165].Name, "(大)祿存");
    EXPECT_EQ(PosOf(chart, 165), Br("亥"));
    EXPECT_EQ(chart.Stars[166].Name, "(大)擎羊");
    EXPECT_EQ(PosOf(chart, 166), Br("子"));
    EXPECT_EQ(chart.Stars[167].Name, "(大)陀羅");
    EXPECT_EQ(PosOf(chart, 167), Br("戌"));
    EXPECT_EQ(PosOf(chart, 161), Br("卯"));
    EXPECT_EQ(PosOf(chart, 162), Br("巳"));
    EXPECT_EQ(PosOf(chart, 163), Br("寅"));
    EXPECT_EQ(PosOf(chart, 164), Br("子"));
    const char* kinds[4] = {"=>(大)祿", "=>(大)權", "=>(大)科", "=>(大)忌"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(chart.Trans[5 + k].Name, kinds[k]);
        EXPECT_EQ(chart.Trans[5 + k].Pos, GetSiHua(9, {})[k]);
    }
    SetLayerStars(chart, 10, {}, "(時)", 230, 25);  // 癸: 祿存 子
    EXPECT_EQ(chart.Stars[236].Name, "(時)擎羊");
    EXPECT_EQ(PosOf(chart, 236), Br("丑"));
    EXPECT_EQ(PosOf(chart, 237), Br("亥"));
    EXPECT_EQ(chart.Trans[28].Name, "=>(時)忌");
    // Nothing is marked or linked yet.
    for (int b = 1; b <= 12; ++b)
        for (int l = 1; l <= ListCount; ++l) EXPECT_TRUE(ListOf(chart, b, l).empty());
}

TEST(EngineLayers, EachChartTypeComputesItsLayersAndMarkers)
{
    TChartRequest r = Birth(1970, 9, 9, 9, true);
    for (int ptype = PTypeNatal; ptype <= PTypeHour; ++ptype) {
        SetTarget(r, ptype, 2025, 5, 12, 4, false, 33);
        r.PType = ptype;
        const auto chart = Compute(r);
        EXPECT_EQ(ChartFault(*chart, r), "") << ptype;
        int markers = 0;
        for (int s = 131; s <= 158; ++s) markers += chart->Stars[static_cast<std::size_t>(s)].Name.empty() ? 0 : 1;
        EXPECT_EQ(markers, TransMarkerCount(ptype)) << ptype;
    }
    EXPECT_EQ(TransMarkerCount(PTypeEarth), 4);
    EXPECT_EQ(TransMarkerCount(PTypeNatal), 4);
    EXPECT_EQ(TransMarkerCount(PTypeDecade), 8);
    EXPECT_EQ(TransMarkerCount(PTypeYear), 16);
    EXPECT_EQ(TransMarkerCount(PTypeMonth), 20);
    EXPECT_EQ(TransMarkerCount(PTypeDay), 24);
    EXPECT_EQ(TransMarkerCount(PTypeHour), 28);
}

TEST(EngineLayers, NatalThenDecadeMarkerBehindOneStarInListOne)
{
    // 甲 year man, Life palace 寅, bureau 6: the 戌 palace (stem 甲) rules ages
    // 86-95, so the decade 化祿 falls on 簾貞 like the natal one.
    TChartRequest r = Birth(1984, 1, 14, 1);
    SetTarget(r, PTypeHour, 2070, 1, 1, 1);  // age 87
    const auto chart = Compute(r);
    ASSERT_EQ(chart->PalacePos[2][1], Br("戌"));
    ASSERT_EQ(chart->Trans[5].Pos, 6);
    const std::vector<int> behind = MarkersBehind(*chart, 6);
    ASSERT_GE(behind.size(), 2u);
    EXPECT_EQ(behind[0], 131);
    EXPECT_EQ(behind[1], 135);
    EXPECT_TRUE(std::is_sorted(behind.begin(), behind.end()));
    EXPECT_EQ(chart->Stars[131].Name, "=>(化)祿");
    EXPECT_EQ(chart->Stars[135].Name, "=>(大)祿");
    EXPECT_EQ(chart->Stars[135].Bright, TransMark(5, PosOf(*chart, 6)));
    EXPECT_EQ(ChartFault(*chart, r), "");
}

TEST(EngineLayers, NatalThenFlowYearMarkerBehindWenChangInListTwo)
{
    // 丙 year: natal 化科 on 文昌; flow year 辛卯: 化忌 on 文昌 (record 16).
    TChartRequest r = Birth(1986, 5, 10, 4);
    SetTarget(r, PTypeYear, 2011);
    const auto chart = Compute(r);
    const std::vector<int> behind = MarkersBehind(*chart, SlotWenChang);
    EXPECT_TRUE(std::is_sorted(behind.begin(), behind.end()));
    EXPECT_NE(std::find(behind.begin(), behind.end(), 133), behind.end());
    EXPECT_NE(std::find(behind.begin(), behind.end(), 146), behind.end());
    EXPECT_EQ(behind.front(), 133);
    EXPECT_EQ(chart->Stars[146].Name, "=>(年)忌");
    EXPECT_EQ(ChartFault(*chart, r), "");
}
