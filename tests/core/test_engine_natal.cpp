// The natal chart: palaces, bureau, auxiliary and minor stars, the four cycles,
// transformations, lord stars, decades, list placement and the earth plate.
#include <algorithm>

#include "test_engine_support.h"

using namespace ziwei;
using namespace ziwei::enginetest;

namespace {

// The slot within first..last that bears a catalogue name.
int SlotNamed(std::string_view name, int first, int last)
{
    for (int s = first; s <= last; ++s)
        if (CatalogueName(s) == name) return s;
    ADD_FAILURE() << "no star named " << name;
    return 0;
}

struct StarAt {
    const char* star;
    const char* branch;
};

// Every listed star (looked up in slots first..last) stands in its branch.
void ExpectStars(const TChart& c, std::initializer_list<StarAt> stars, int first = 1, int last = 118)
{
    for (const StarAt& s : stars) {
        const int slot = SlotNamed(s.star, first, last);
        EXPECT_EQ(+PosOf(c, slot), +Br(s.branch)) << s.star;
        EXPECT_EQ(c.Stars[static_cast<std::size_t>(slot)].Name, s.star);
    }
}

// Palace stems 子..亥 as a string of stem names.
std::string StemsOf(const TChart& c)
{
    std::string s;
    for (int b = 1; b <= 12; ++b) s += GonName[c.Palaces[static_cast<std::size_t>(b)].Gon];
    return s;
}

}  // namespace

TEST(EngineNatal, LifeAndBodyPalacesAndNatalNames)
{
    struct Case {
        int month;
        bool leap;
        int day;
        int hour;
        const char* life;
        const char* body;
    };
    // clang-format off
    const Case cases[] = {
        {1, false, 1, 1, "寅", "寅"},
        {12, false, 1, 12, "寅", "子"},
        {4, false, 16, 3, "卯", "未"},
        {4, true, 16, 3, "辰", "申"},   // second half of a leap month counts as month 5
        {4, true, 15, 3, "卯", "未"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << (c.leap ? " leap" : "") << " day " << c.day << " hour "
                                        << c.hour);
        const auto chart = Compute(Birth(1984, c.month, c.day, c.hour, false, c.leap));
        EXPECT_EQ(chart->PalacePos[1][1], Br(c.life));
        EXPECT_EQ(chart->BodyPos, Br(c.body));
        EXPECT_EQ(chart->Palaces[Br(c.life)].PIdx[1], 1);
    }
    // Palace names run backward from the Life palace 寅: 兄弟 丑, 夫妻 子, 子女 亥 … 父母 卯.
    const auto chart = Compute(Birth(1984, 1, 1, 1));
    const char* names[13] = {"", "寅", "丑", "子", "亥", "戌", "酉", "申", "未", "午", "巳", "辰", "卯"};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(chart->PalacePos[1][static_cast<std::size_t>(k)], Br(names[k]))
            << PalaceName[static_cast<std::size_t>(k)];
        EXPECT_EQ(chart->Palaces[Br(names[k])].PIdx[1], k);
    }
}

TEST(EngineNatal, PalaceStemsStartFromTheYinPalace)
{
    EXPECT_EQ(StemsOf(*Compute(Birth(1984, 1, 1, 1))), "丙丁丙丁戊己庚辛壬癸甲乙");  // 甲 year
    EXPECT_EQ(StemsOf(*Compute(Birth(1989, 1, 1, 1))), "丙丁丙丁戊己庚辛壬癸甲乙");  // 己 year
    EXPECT_EQ(StemsOf(*Compute(Birth(1988, 1, 1, 1))), "甲乙甲乙丙丁戊己庚辛壬癸");  // 戊 year
    EXPECT_EQ(StemsOf(*Compute(Birth(1985, 1, 1, 1))), "戊己戊己庚辛壬癸甲乙丙丁");  // 乙 year
}

TEST(EngineNatal, BureauComesFromTheLifePalaceOnTheHeavenPlateAndTheBodyPalaceOnTheEarthPlate)
{
    // Month 12, hour 亥 of a 甲 year: Life palace 丙寅 (火 6), Body palace 丙子 (水 2).
    TChartRequest r = Birth(1984, 12, 7, 12);
    EXPECT_EQ(Compute(r)->Bureau, 6);
    r.IsDiPan = true;
    r.PType = PTypeEarth;
    const auto earth = Compute(r);
    EXPECT_EQ(earth->Bureau, 2);
    EXPECT_EQ(PosOf(*earth, SlotZiWei), GetZiWeiPos(2, 7));
}

TEST(EngineNatal, AuxiliaryStars)
{
    struct Case {
        int year, month, day, hour;
        std::initializer_list<StarAt> stars;
    };
    // clang-format off
    const Case cases[] = {
        {1984, 1, 1, 1,
         {{"左輔", "辰"}, {"右弼", "戌"}, {"文昌", "戌"}, {"文曲", "辰"}, {"地空", "亥"}, {"地劫", "亥"},
          {"天魁", "丑"}, {"天鉞", "未"}, {"天馬", "寅"}, {"火星", "寅"}, {"鈴星", "戌"}, {"祿存", "寅"},
          {"擎羊", "卯"}, {"陀羅", "丑"}}},
        {1984, 12, 1, 12, {{"右弼", "亥"}, {"左輔", "卯"}, {"文昌", "亥"}, {"文曲", "卯"}, {"地空", "子"}, {"地劫", "戌"}}},
        {1983, 1, 1, 1,   // 癸亥
         {{"天魁", "卯"}, {"天鉞", "巳"}, {"天馬", "巳"}, {"火星", "酉"}, {"鈴星", "戌"}, {"祿存", "子"}, {"擎羊", "丑"},
          {"陀羅", "亥"}}},
        {1986, 1, 1, 12, {{"火星", "子"}, {"鈴星", "寅"}, {"天馬", "申"}}},   // 丙寅, hour 亥
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        ExpectStars(*Compute(Birth(c.year, c.month, c.day, c.hour)), c.stars, 15, 28);
    }
}

TEST(EngineNatal, MinorStarsOfAJiaZiBirth)
{
    // 甲子 year, month 1, day 1, hour 子, man: Life and Body palace 寅.
    const auto chart = Compute(Birth(1984, 1, 1, 1));
    ExpectStars(
        *chart,
        {{"天傷", "未"},   {"天使", "酉"},   {"天刑", "酉"}, {"天姚", "丑"},   {"天哭", "午"},   {"天虛", "午"},
         {"紅鑾", "卯"},   {"天喜", "酉"},   {"三台", "辰"}, {"八座", "戌"},   {"龍池", "辰"},   {"鳳閣", "戌"},
         {"孤辰", "寅"},   {"寡宿", "戌"},   {"恩光", "酉"}, {"天貴", "卯"},   {"天才", "寅"},   {"天壽", "寅"},
         {"台輔", "午"},   {"封誥", "寅"},   {"天官", "未"}, {"天福", "酉"},   {"蜚廉", "申"},   {"破碎", "巳"},
         {"年解神", "戌"}, {"月解神", "申"}, {"天巫", "巳"}, {"天月", "戌"},   {"陰煞", "寅"},   {"華蓋", "辰"},
         {"咸池", "酉"},   {"大耗", "未"},   {"天空", "丑"}, {"正截空", "申"}, {"旁截空", "酉"}, {"正旬空", "戌"},
         {"旁旬空", "亥"}, {"天德", "酉"},   {"月德", "巳"}, {"龍德", "未"},   {"天廚", "巳"},   {"劫煞", "巳"}},
        29, 70);
}

TEST(EngineNatal, MinorStarsOfYinYears)
{
    // 乙丑 year, month 6, day 15, hour 午: Life palace 丑.
    const auto woman = Compute(Birth(1985, 6, 15, 7, true));
    ASSERT_EQ(woman->PalacePos[1][1], Br("丑"));
    ExpectStars(*woman,
                {{"天傷", "午"},
                 {"天使", "申"},
                 {"正截空", "未"},
                 {"旁截空", "午"},
                 {"正旬空", "亥"},
                 {"旁旬空", "戌"},
                 {"大耗", "午"}},
                29, 70);
    ExpectStars(*Compute(Birth(1985, 6, 15, 7, false)), {{"天傷", "申"}, {"天使", "午"}}, 29, 70);

    // 癸亥 year, month 12, day 30, hour 亥: Life palace 寅, Body palace 子.
    const auto guihai = Compute(Birth(1983, 12, 30, 12));
    ASSERT_EQ(guihai->PalacePos[1][1], Br("寅"));
    ASSERT_EQ(guihai->BodyPos, Br("子"));
    ExpectStars(*guihai, {{"八座", "午"}, {"三台", "申"}, {"天壽", "亥"}, {"正旬空", "丑"}, {"旁旬空", "子"}}, 29, 70);
}

TEST(EngineNatal, StarCyclesAndDecadesFollowPolarityAndGender)
{
    // 甲子 year, Life palace 寅, bureau 6.
    const auto man = Compute(Birth(1984, 1, 1, 1));
    const auto woman = Compute(Birth(1984, 1, 1, 1, true));
    ASSERT_EQ(man->Bureau, 6);
    const char* forward = "寅卯辰巳午未申酉戌亥子丑";
    const char* backward = "寅丑子亥戌酉申未午巳辰卯";
    for (int k = 0; k < 12; ++k) {
        const std::uint8_t f = Br(std::string_view(forward).substr(static_cast<std::size_t>(3 * k), 3));
        const std::uint8_t b = Br(std::string_view(backward).substr(static_cast<std::size_t>(3 * k), 3));
        EXPECT_EQ(PosOf(*man, 71 + k), f) << CatalogueName(71 + k);
        EXPECT_EQ(PosOf(*woman, 71 + k), b) << CatalogueName(71 + k);
        EXPECT_EQ(PosOf(*man, 83 + k), f) << CatalogueName(83 + k);  // 博士 starts with 祿存 寅
        EXPECT_EQ(PosOf(*woman, 83 + k), b) << CatalogueName(83 + k);
        EXPECT_EQ(man->Palaces[f].DecAge, 6 + 10 * k);
        EXPECT_EQ(woman->Palaces[b].DecAge, 6 + 10 * k);
        // 將星 and 歲建 both start at 子 and run forward for either gender.
        for (const auto* c : {man.get(), woman.get()}) {
            EXPECT_EQ(PosOf(*c, 95 + k), k + 1);
            EXPECT_EQ(PosOf(*c, 107 + k), k + 1);
        }
    }

    // 乙丑 year man (backward), Life palace 丑, bureau 6: 博士 at 祿存 卯.
    const auto yin = Compute(Birth(1985, 6, 15, 7));
    ASSERT_EQ(yin->Bureau, 6);
    ExpectStars(*yin, {{"博士", "卯"}, {"力士", "寅"}, {"青龍", "丑"}}, 83, 94);
    EXPECT_EQ(yin->Palaces[Br("丑")].DecAge, 6);
    EXPECT_EQ(yin->Palaces[Br("子")].DecAge, 16);
    EXPECT_EQ(yin->Palaces[Br("亥")].DecAge, 26);
    EXPECT_EQ(yin->Palaces[Br("寅")].DecAge, 116);
    // 將星 of 巳酉丑 years sits at 酉, 歲建 at the year branch.
    ExpectStars(*yin, {{"將星", "酉"}, {"攀鞍", "戌"}, {"歲建", "丑"}, {"晦氣", "寅"}}, 95, 118);
}

TEST(EngineNatal, LordStarsByYearBranch)
{
    // Years 1984..1995 have the branches 子..亥.
    const int life[12] = {9, 10, 27, 26, 6, 4, 14, 4, 6, 26, 27, 10};
    const int body[12] = {15, 11, 12, 5, 25, 2, 15, 11, 12, 5, 25, 2};
    for (int k = 0; k < 12; ++k) {
        const auto chart = Compute(Birth(1984 + k, 3, 3, 3));
        EXPECT_EQ(chart->LifeLord, life[k]) << JiName[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(chart->BodyLord, body[k]) << JiName[static_cast<std::size_t>(k + 1)];
    }
}

TEST(EngineNatal, NatalTransformationMarkersStandBehindTheirStars)
{
    // 丙 year: 科 on 文昌, whose marker goes behind it in list 2.
    const auto bing = Compute(Birth(1986, 5, 10, 4));
    EXPECT_EQ(bing->Trans[3].Name, "=>(化)科");
    EXPECT_EQ(bing->Trans[3].Pos, SlotWenChang);
    const std::vector<int> list2 = ListOf(*bing, PosOf(*bing, SlotWenChang), 2);
    const auto at = std::find(list2.begin(), list2.end(), SlotWenChang);
    ASSERT_NE(at, list2.end());
    ASSERT_NE(at + 1, list2.end());
    EXPECT_EQ(*(at + 1), 133);
    EXPECT_EQ(bing->Stars[133].Name, "=>(化)科");
    EXPECT_EQ(bing->Stars[133].Bright, TransMark(3, PosOf(*bing, SlotWenChang)));

    // 辛 year: 科 on 文曲, 忌 on 文昌.
    const auto xin = Compute(Birth(1991, 5, 10, 4));
    EXPECT_EQ(xin->Trans[3].Pos, SlotWenQu);
    EXPECT_EQ(xin->Trans[4].Pos, SlotWenChang);
    EXPECT_EQ(xin->Trans[4].Name, "=>(化)忌");
    for (int n = 1; n <= 4; ++n) {
        const int base = xin->Trans[static_cast<std::size_t>(n)].Pos;
        const int list = base <= 14 ? 1 : 2;
        const std::vector<int> l = ListOf(*xin, PosOf(*xin, base), list);
        const auto it = std::find(l.begin(), l.end(), base);
        ASSERT_TRUE(it != l.end() && it + 1 != l.end()) << n;
        EXPECT_EQ(*(it + 1), MarkerSlotBase + n);
    }

    // 甲 year: 化祿 on 簾貞; day 14 of bureau 6 puts 紫微 in 申 and 簾貞 in 子.
    const auto jia = Compute(Birth(1984, 1, 14, 1));
    ASSERT_EQ(PosOf(*jia, 6), Br("子"));
    const std::vector<int> zi = ListOf(*jia, Br("子"), 1);
    ASSERT_GE(zi.size(), 2u);
    EXPECT_EQ(zi[0], 6);
    EXPECT_EQ(zi[1], 131);
    EXPECT_EQ(jia->Stars[131].Name, "=>(化)祿");
    EXPECT_EQ(jia->Stars[131].Bright, '+');
    EXPECT_EQ(jia->Trans[1].Bright, '+');
}

TEST(EngineNatal, ListFourHoldsFiveStarsAndTheRestOverflowIntoListFive)
{
    TChart chart;
    InitChart(chart);
    for (int s = 29; s <= 70; ++s) {
        chart.Stars[static_cast<std::size_t>(s)].Name = CatalogueName(s);
        chart.Stars[static_cast<std::size_t>(s)].Pos = s <= 35 ? Br("子") : Br("丑");
    }
    chart.Stars[30].Pos = Br("寅");  // a gap: the next stars still fill 子 in slot order
    PlaceStarRange(chart, 29, 70, 4);
    EXPECT_EQ(ListOf(chart, Br("子"), 4), (std::vector<int>{29, 31, 32, 33, 34}));
    EXPECT_EQ(ListOf(chart, Br("子"), 5), (std::vector<int>{35}));
    EXPECT_EQ(ListOf(chart, Br("寅"), 4), (std::vector<int>{30}));
    EXPECT_TRUE(ListOf(chart, Br("寅"), 5).empty());
    EXPECT_EQ(ListOf(chart, Br("丑"), 4), (std::vector<int>{36, 37, 38, 39, 40}));
    EXPECT_EQ(ListOf(chart, Br("丑"), 5).size(), 30u);
    EXPECT_EQ(ListOf(chart, Br("丑"), 5).front(), 41);
    EXPECT_EQ(ListOf(chart, Br("丑"), 5).back(), 70);
    EXPECT_EQ(chart.Stars[29].Bright, BrightnessMark(29, Br("子")));

    // A range with last < first places nothing; an unnamed slot is never placed.
    PlaceStarRange(chart, 14, 1, 1);
    PlaceStarRange(chart, 1, 14, 1);
    for (int b = 1; b <= 12; ++b) EXPECT_TRUE(ListOf(chart, b, 1).empty());
}

TEST(EngineNatal, EarthPlateFillsOnlyTheMainStarList)
{
    TChartRequest r = Birth(1986, 7, 20, 9);
    r.IsDiPan = true;
    r.PType = PTypeEarth;
    const auto chart = Compute(r);
    EXPECT_EQ(ChartFault(*chart, r), "");
    int mainStars = 0;
    for (int b = 1; b <= 12; ++b) {
        mainStars += static_cast<int>(ListOf(*chart, b, 1).size());
        for (int l = 2; l <= ListCount; ++l) EXPECT_TRUE(ListOf(*chart, b, l).empty());
    }
    EXPECT_EQ(mainStars, 14);
    for (int s = 15; s <= StarSlotCount; ++s) EXPECT_TRUE(chart->Stars[static_cast<std::size_t>(s)].Name.empty()) << s;
}

TEST(EngineNatal, ComputingAgainLeavesOnlyTheNewChart)
{
    TChartRequest natal = Birth(1990, 8, 21, 5, true);
    TChartRequest hour = natal;
    SetTarget(hour, PTypeHour, 2030, 6, 25, 9, false, 17);
    TChartRequest earth = natal;
    earth.IsDiPan = true;
    earth.PType = PTypeEarth;

    for (const TChartRequest* second : {&natal, &earth, &hour}) {
        TChart reused;
        ComputeChart(hour, reused);
        ComputeChart(*second, reused);
        const auto fresh = Compute(*second);
        EXPECT_EQ(ChartFault(reused, *second), "");
        for (int b = 1; b <= 12; ++b) {
            const TPalace& p = reused.Palaces[static_cast<std::size_t>(b)];
            const TPalace& q = fresh->Palaces[static_cast<std::size_t>(b)];
            EXPECT_EQ(p.PIdx, q.PIdx) << b;
            EXPECT_EQ(p.Gon, q.Gon) << b;
            for (int l = 1; l <= ListCount; ++l) EXPECT_EQ(ListOf(reused, b, l), ListOf(*fresh, b, l)) << b << " " << l;
        }
        for (int s = 1; s <= StarSlotCount; ++s) {
            const TStar& a = reused.Stars[static_cast<std::size_t>(s)];
            const TStar& f = fresh->Stars[static_cast<std::size_t>(s)];
            EXPECT_EQ(a.Name, f.Name) << s;
            if (!f.Name.empty()) {
                EXPECT_EQ(a.Pos, f.Pos) << s;
                EXPECT_EQ(a.Bright, f.Bright) << s;
            }
        }
    }

    FreeStarLists(*Compute(hour));  // releasing an already computed chart
    TChart chart;
    ComputeChart(hour, chart);
    FreeStarLists(chart);
    FreeStarLists(chart);
    for (int b = 1; b <= 12; ++b)
        for (int l = 1; l <= ListCount; ++l) EXPECT_TRUE(ListOf(chart, b, l).empty());
}
