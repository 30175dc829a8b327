// The rule look-ups of the chart engine: bureau, 紫微, the stem rules, the four
// transformations and the brightness and transformation marks.
#include "test_engine_support.h"

using namespace ziwei;
using namespace ziwei::enginetest;

namespace {

// Branch numbers of a string of branch names.
std::vector<int> Branches(std::string_view names)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < names.size(); i += 3) out.push_back(Br(names.substr(i, 3)));
    return out;
}

}  // namespace

TEST(EngineRules, BureauByStemPairAndBranchGroup)
{
    // Element number by stem (甲..癸) for the branches 子..亥.
    const char* rows[10] = {
        "442266442266", "442266442266",  // 甲 乙
        "226655226655", "226655226655",  // 丙 丁
        "665533665533", "665533665533",  // 戊 己
        "553344553344", "553344553344",  // 庚 辛
        "334422334422", "334422334422",  // 壬 癸
    };
    for (std::uint8_t g = 1; g <= 10; ++g)
        for (std::uint8_t b = 1; b <= 12; ++b)
            EXPECT_EQ(GetBureau(g, b), rows[g - 1][b - 1] - '0') << GonName[g] << JiName[b];
    EXPECT_EQ(GetBureau(3, Br("寅")), 6);  // 丙寅: 火
    EXPECT_EQ(GetBureau(1, Br("子")), 4);  // 甲子: 金
    EXPECT_EQ(GetBureau(9, Br("戌")), 2);  // 壬戌: 水
}

TEST(EngineRules, ZiWeiPositionForEveryBureauAndDay)
{
    const char* table[7] = {
        nullptr,
        nullptr,
        "丑寅寅卯卯辰辰巳巳午午未未申申酉酉戌戌亥亥子子丑丑寅寅卯卯辰",
        "辰丑寅巳寅卯午卯辰未辰巳申巳午酉午未戌未申亥申酉子酉戌丑戌亥",
        "亥辰丑寅子巳寅卯丑午卯辰寅未辰巳卯申巳午辰酉午未巳戌未申午亥",
        "午亥辰丑寅未子巳寅卯申丑午卯辰酉寅未辰巳戌卯申巳午亥辰酉午未",
        "酉午亥辰丑寅戌未子巳寅卯亥申丑午卯辰子酉寅未辰巳丑戌卯申巳午",
    };
    for (std::uint8_t n = 2; n <= 6; ++n) {
        const std::vector<int> expected = Branches(table[n]);
        ASSERT_EQ(expected.size(), 30u);
        for (std::uint8_t d = 1; d <= 30; ++d)
            EXPECT_EQ(GetZiWeiPos(n, d), expected[d - 1]) << "bureau " << +n << " day " << +d;
    }
    EXPECT_EQ(GetZiWeiPos(3, 3), Br("寅"));  // a day that the bureau divides
}

TEST(EngineRules, MainStarsKeepTheirOffsetsFromZiWeiAndTianFu)
{
    // Every 紫微 branch occurs among these births; each star is checked against
    // its offset from 紫微 (Z) or 天府 (F), modulo 12.
    const int zOffsets[] = {0, 0, -1, -3, -4, -5, 4};  // slots 1..6
    const int fOffsets[] = {0, 1, 2, 3, 4, 5, 6, 10};  // slots 7..14
    unsigned zSeen = 0;
    TChart chart;
    for (int day = 1; day <= 30; ++day)
        for (int month = 1; month <= 12; month += 5) {
            TChartRequest r = Birth(1984 + day % 10, month, day, 1 + day % 12);
            InitChart(chart);
            SetPalacesAndMainStars(r, chart);
            const int z = PosOf(chart, 1);
            zSeen |= 1u << z;
            const int f = PosOf(chart, 7);
            EXPECT_EQ((z + f) % 12, 6) << "天府 mirrors 紫微 across 寅-申";
            for (int s = 2; s <= 6; ++s) EXPECT_EQ(PosOf(chart, s), WrapBranch(z + zOffsets[s] + 12)) << s;
            for (int s = 7; s <= 14; ++s) EXPECT_EQ(PosOf(chart, s), WrapBranch(f + fOffsets[s - 7] + 12)) << s;
        }
    EXPECT_EQ(zSeen, 0x1FFEu);
}

TEST(EngineRules, MainStarWorkedPositions)
{
    struct Case {
        const char* z;
        const char* f;
    };
    // 紫微 -> 天府.
    for (const Case& c : {Case{"寅", "寅"}, Case{"申", "申"}, Case{"子", "辰"}, Case{"巳", "亥"}, Case{"午", "戌"}}) {
        // Find a day that puts 紫微 in the wanted branch.
        TChartRequest r = Birth(1984, 1, 1, 1);  // Life palace 丙寅: bureau 6
        TChart chart;
        bool found = false;
        for (int d = 1; d <= 30 && !found; ++d) {
            r.B_Day.Num = static_cast<std::uint16_t>(d);
            InitChart(chart);
            SetPalacesAndMainStars(r, chart);
            found = PosOf(chart, 1) == Br(c.z);
        }
        ASSERT_TRUE(found) << c.z;
        EXPECT_EQ(PosOf(chart, 7), Br(c.f)) << c.z;
        if (Br(c.z) == 1) {
            EXPECT_EQ(PosOf(chart, 2), Br("亥"));
            EXPECT_EQ(PosOf(chart, 3), Br("酉"));
            EXPECT_EQ(PosOf(chart, 4), Br("申"));
            EXPECT_EQ(PosOf(chart, 5), Br("未"));
            EXPECT_EQ(PosOf(chart, 6), Br("辰"));
        }
    }
}

TEST(EngineRules, StemRules)
{
    struct Case {
        const char* stem;
        const char* kui;
        const char* yue;
        const char* lu;
        const char* chang;
        const char* qu;
    };
    // clang-format off
    const Case cases[] = {
        {"甲", "丑", "未", "寅", "巳", "酉"}, {"乙", "子", "申", "卯", "午", "申"}, {"丙", "亥", "酉", "巳", "申", "午"},
        {"丁", "亥", "酉", "午", "酉", "巳"}, {"戊", "丑", "未", "巳", "申", "午"}, {"己", "子", "申", "午", "酉", "巳"},
        {"庚", "丑", "未", "申", "亥", "卯"}, {"辛", "午", "寅", "酉", "子", "寅"}, {"壬", "卯", "巳", "亥", "寅", "子"},
        {"癸", "卯", "巳", "子", "卯", "亥"},
    };
    // clang-format on
    for (std::uint8_t g = 1; g <= 10; ++g) {
        const Case& c = cases[g - 1];
        ASSERT_EQ(GonName[g], c.stem);
        EXPECT_EQ(GetKuiYue(g).Kui, Br(c.kui)) << c.stem;
        EXPECT_EQ(GetKuiYue(g).Yue, Br(c.yue)) << c.stem;
        EXPECT_EQ(GetLuCun(g), Br(c.lu)) << c.stem;
        EXPECT_EQ(GetChangQu(g).Chang, Br(c.chang)) << c.stem;
        EXPECT_EQ(GetChangQu(g).Qu, Br(c.qu)) << c.stem;
    }
    // 天馬 and the bases of 火星 and 鈴星 go by the triad of the year branch.
    const char* triads[4] = {"申子辰", "巳酉丑", "寅午戌", "亥卯未"};
    const TMaHuoLing expected[4] = {{3, 3, 11}, {12, 4, 11}, {9, 2, 4}, {6, 10, 11}};
    for (int t = 0; t < 4; ++t)
        for (int b : Branches(triads[t])) {
            const TMaHuoLing m = GetMaHuoLing(static_cast<std::uint8_t>(b));
            EXPECT_EQ(m.Ma, expected[t].Ma) << b;
            EXPECT_EQ(m.HuoBase, expected[t].HuoBase) << b;
            EXPECT_EQ(m.LingBase, expected[t].LingBase) << b;
        }
    EXPECT_EQ(GetHongLuan(1), Br("卯"));
    EXPECT_EQ(GetKuXu(1).Ku, Br("午"));
    EXPECT_EQ(GetKuXu(1).Xu, Br("午"));
    EXPECT_EQ(GetHongLuan(12), Br("辰"));
}

TEST(EngineRules, FourTransformationsNameMainStarsOrChangQu)
{
    const TSiHua expected[11] = {
        {},           {6, 14, 4, 3},   {2, 12, 1, 8}, {5, 2, 25, 6}, {8, 5, 2, 10}, {9, 8, 3, 2}, {4, 9, 12, 26},
        {3, 4, 7, 5}, {10, 3, 26, 25}, {12, 1, 7, 4}, {14, 10, 8, 9}};
    for (std::uint8_t g = 1; g <= 10; ++g) {
        EXPECT_EQ(GetSiHua(g, {}), expected[g]) << GonName[g];
        for (std::uint8_t s : GetSiHua(g, {})) EXPECT_TRUE(s <= 14 || s == SlotWenChang || s == SlotWenQu) << +s;
    }
}

TEST(EngineRules, BrightnessMarks)
{
    struct Case {
        int star;
        const char* branch;
        char mark;
    };
    // clang-format off
    const Case cases[] = {
        {1, "子", '+'}, {1, "亥", '*'}, {1, "戌", ' '}, {5, "寅", ' '}, {9, "卯", '!'}, {12, "酉", '!'},
        {6, "卯", ' '}, {17, "午", '+'}, {18, "子", ' '}, {28, "巳", '+'}, {70, "亥", '-'}, {51, "子", ' '},
        // Layer copies take the row of their base star.
        {161, "子", '*'}, {232, "酉", '#'}, {182, "辰", '*'}, {214, "午", '-'}, {225, "卯", '*'}, {176, "午", '+'},
        {167, "丑", '#'},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(BrightnessMark(c.star, Br(c.branch)), c.mark) << c.star << c.branch;
    for (int b = 1; b <= 12; ++b) {
        for (int s : {0, 71, 94, 118, 131, 158, 168, 187, 210, 238}) EXPECT_EQ(BrightnessMark(s, b), ' ') << s;
        for (int base : {160, 170, 179, 210, 220, 230}) {
            const int rows[] = {23, 24, 25, 26, 27, 17, 18};
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(BrightnessMark(base + k, b), BrightnessMark(rows[k - 1], b)) << base + k;
        }
    }
}

TEST(EngineRules, TransformationMarksFollowTheKind)
{
    // 祿 row "+#+-#!+##+##", 權 " #**++#**+#*", 科 "***## #*#+**", 忌 "*#-* --*----".
    EXPECT_EQ(TransMark(1, Br("子")), '+');
    EXPECT_EQ(TransMark(4, Br("丑")), '#');
    EXPECT_EQ(TransMark(2, Br("子")), ' ');
    EXPECT_EQ(TransMark(3, Br("巳")), ' ');
    EXPECT_EQ(TransMark(1, Br("巳")), '!');
    for (int b = 1; b <= 12; ++b)
        for (int layer = 1; layer < 7; ++layer)
            for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(TransMark(4 * layer + kind, b), TransMark(kind, b));
}

TEST(EngineRules, StarNamesStayWithinFifteenBig5Bytes)
{
    TStarName s;
    StoreStarName(s, "(大)", "天魁");
    EXPECT_EQ(s, "(大)天魁");
    StoreStarName(s, "=>", "(年)", "科");
    EXPECT_EQ(s, "=>(年)科");
    // Eight CJK characters need 16 Big5 bytes: the last one is cut, whole.
    StoreStarName(s, "一二三四五六七八");
    EXPECT_EQ(s, "一二三四五六七");
    StoreStarName(s, "=>", "一二三四五六七");
    EXPECT_EQ(s, "=>一二三四五六");
    StoreStarName(s, "abcdefghijklmnop");
    EXPECT_EQ(s, "abcdefghijklmno");
}

TEST(EngineRules, AStarNameHeldInItsRecordIsCutAtAWholeCharacter)
{
    // The record holds 30 UTF-8 bytes, more than any name of 15 Big5 bytes
    // needs; whatever is longer loses its last characters, never part of one.
    const struct {
        std::string given, held;
    } cases[] = {
        {"", ""},
        {"紫微", "紫微"},
        {std::string(30, 'x'), std::string(30, 'x')},
        {std::string(31, 'x'), std::string(30, 'x')},
        {"一二三四五六七八九十百", "一二三四五六七八九十"},  // 33 bytes: 30 kept
        {"x一二三四五六七八九十", "x一二三四五六七八九"},    // 31 bytes: 28 kept
        {"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
         "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"},  // 4-byte characters
    };
    for (const auto& c : cases) {
        const TStarName name = c.given;
        EXPECT_EQ(name, c.held) << c.given;
        EXPECT_EQ(name.size(), c.held.size());
    }
}

TEST(EngineRules, CatalogueNamesKeepTheirExactForm)
{
    EXPECT_EQ(CatalogueName(6), "簾貞");
    EXPECT_EQ(CatalogueName(71), "長生  ");
    EXPECT_EQ(CatalogueName(76), "衰    ");
    EXPECT_EQ(CatalogueName(82), "養    ");
    EXPECT_EQ(CatalogueName(62), "正截空");
    EXPECT_EQ(CatalogueName(118), "病符");
    EXPECT_EQ(CatalogueName(187), "年太歲");
    EXPECT_EQ(CatalogueName(210), "年亡神");
    for (int s : {0, 119, 130, 131, 158, 161, 186, 211, 237, 238}) EXPECT_TRUE(CatalogueName(s).empty()) << s;
}
