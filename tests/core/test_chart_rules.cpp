// The rule choices of the schools: the 中州 table of the four transformations,
// the three readings of a leap month and the two days of a late-子 birth.
#include "core/chart_texts.h"
#include "test_engine_support.h"

using namespace ziwei;
using namespace ziwei::enginetest;

namespace {

// The slot of a main or auxiliary star by its name.
std::uint8_t Star(std::string_view name)
{
    for (int s = 1; s <= 28; ++s)
        if (CatalogueName(s) == name) return static_cast<std::uint8_t>(s);
    ADD_FAILURE() << "no star named " << name;
    return 0;
}

std::array<std::string, 13> PalaceTexts(const TChartRequest& r)
{
    const auto chart = Compute(r);
    TChartTexts texts;
    ComposeChartTexts(*chart, r, texts);
    return texts.PalaceText;
}

TChartRequest WithRules(TChartRequest r, TChartRules rules)
{
    r.Rules = rules;
    return r;
}

// The 中州 school's table: stem, then 祿 權 科 忌.
struct SiHuaRow {
    int stem;
    std::array<const char*, 4> stars;
};
constexpr std::array<SiHuaRow, 10> Zhongzhou{{
    {1, {"簾貞", "破軍", "武曲", "太陽"}},
    {2, {"天機", "天梁", "紫微", "太陰"}},
    {3, {"天同", "天機", "文昌", "簾貞"}},
    {4, {"太陰", "天同", "天機", "巨門"}},
    {5, {"貪狼", "太陰", "右弼", "天機"}},
    {6, {"武曲", "貪狼", "天梁", "文曲"}},
    {7, {"太陽", "武曲", "太陰", "天同"}},
    {8, {"巨門", "太陽", "文曲", "文昌"}},
    {9, {"天梁", "紫微", "左輔", "武曲"}},
    {10, {"破軍", "巨門", "太陰", "貪狼"}},
}};

const TChartRules ZhongzhouRules{TransformationRule::Zhongzhou};

// Transformation records first..first+3 name the row's stars, and each marker
// stands in the palace of its star.
void ExpectTransformations(const TChart& c, int first, const SiHuaRow& row)
{
    for (int k = 0; k < 4; ++k) {
        const TStar& rec = c.Trans[static_cast<std::size_t>(first + k)];
        EXPECT_EQ(rec.Pos, Star(row.stars[k])) << GonName[row.stem] << " record " << first + k;
        EXPECT_EQ(c.Stars[static_cast<std::size_t>(MarkerSlotBase + first + k)].Pos, PosOf(c, rec.Pos))
            << GonName[row.stem] << " marker " << first + k;
    }
}

TEST(ChartRules, ZhongzhouNatalTransformationsForEveryYearStem)
{
    for (const SiHuaRow& row : Zhongzhou) {
        // 1984 is a 甲 year; the birth year of stem g is 1983 + g.
        const auto chart = Compute(WithRules(Birth(1983 + row.stem, 5, 10, 3), ZhongzhouRules));
        ExpectTransformations(*chart, 1, row);
    }
}

TEST(ChartRules, ZhongzhouFlowYearTransformationsFollowTheTargetYearStem)
{
    for (const SiHuaRow& row : Zhongzhou) {
        TChartRequest r = WithRules(Birth(1970, 5, 10, 3), ZhongzhouRules);
        SetTarget(r, PTypeYear, 2023 + row.stem);  // 2024 is a 甲 year
        ExpectTransformations(*Compute(r), 13, row);
    }
}

TEST(ChartRules, ZhongzhouMarkerFollowsItsAuxiliaryStar)
{
    // 戊 year: 右弼 takes 化科, and its palace text shows the marker after it.
    const TChartRequest r = WithRules(Birth(1988, 5, 10, 3), ZhongzhouRules);
    const auto chart = Compute(r);
    TChartTexts texts;
    ComposeChartTexts(*chart, r, texts);
    const std::string& text = texts.PalaceText[PosOf(*chart, Star("右弼"))];
    const auto at = text.find("右弼");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.find("=>(化)科", at), std::string::npos) << text;
    // The default table gives 化科 to 太陽 instead.
    EXPECT_EQ(Compute(Birth(1988, 5, 10, 3))->Trans[3].Pos, Star("太陽"));
}

// A birth in leap month 4 of 1990 on `day` is charted as the regular month
// `asMonth` on the same day.
struct LeapCase {
    LeapMonthRule rule;
    int day;
    int asMonth;
};

TEST(ChartRules, LeapMonthCountsAsTheChosenMonth)
{
    const LeapCase cases[] = {
        {LeapMonthRule::Same, 1, 4},   {LeapMonthRule::Same, 15, 4},  {LeapMonthRule::Same, 16, 4},
        {LeapMonthRule::Same, 29, 4},  {LeapMonthRule::Split, 1, 4},  {LeapMonthRule::Split, 15, 4},
        {LeapMonthRule::Split, 16, 5}, {LeapMonthRule::Split, 29, 5}, {LeapMonthRule::Next, 1, 5},
        {LeapMonthRule::Next, 15, 5},  {LeapMonthRule::Next, 29, 5},
    };
    for (const LeapCase& c : cases) {
        TChartRules rules;
        rules.LeapMonth = c.rule;
        for (int ptype : {PTypeNatal, PTypeMonth}) {
            TChartRequest leap = WithRules(Birth(1990, 4, c.day, 7, false, true), rules);
            TChartRequest regular = WithRules(Birth(1990, c.asMonth, c.day, 7), rules);
            if (ptype == PTypeMonth) {
                SetTarget(leap, PTypeMonth, 2020, 6);
                SetTarget(regular, PTypeMonth, 2020, 6);
            }
            EXPECT_EQ(PalaceTexts(leap), PalaceTexts(regular))
                << "rule " << static_cast<int>(c.rule) << " day " << c.day << " type " << ptype;
        }
    }
}

TEST(ChartRules, LeapTwelfthMonthCountedOnIsRefused)
{
    TChartRules next;
    next.LeapMonth = LeapMonthRule::Next;
    EXPECT_EQ(RequestProblem(WithRules(Birth(1990, 12, 3, 1, false, true), next)),
              "A birth in a leap twelfth month, counted as the following month, has no month to count as.");
    EXPECT_EQ(RequestProblem(Birth(1990, 12, 3, 1, false, true)), "");
}

// A birth on a Gregorian date at hour item `item`, completed as the day dialog
// completes it.
TChartRequest BirthOn(TGCDate gc, int item, TChartRules rules, int targetYear = 0)
{
    TChartRequest r;
    const auto a = CompleteGregorianDate(gc);
    EXPECT_TRUE(a.has_value()) << gc.Yr << "-" << +gc.Mth << "-" << +gc.Day;
    if (!a) return r;
    StoreDate(*a, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    StoreHour(r.B_Day.Gon, static_cast<std::uint8_t>(item), r.B_Hr);
    r.PType = PTypeNatal;
    r.Rules = rules;
    if (targetYear != 0) SetTarget(r, PTypeYear, targetYear);
    return r;
}

struct LateZiCase {
    TGCDate day;
    TGCDate next;
    const char* what;
};

TEST(ChartRules, LateZiNextDayIsTheNextDaysEarlyZi)
{
    const LateZiCase cases[] = {
        {{1990, 6, 10}, {1990, 6, 11}, "within a month"},
        {{2023, 1, 31}, {2023, 2, 1}, "Gregorian month end"},
        {{2023, 2, 19}, {2023, 2, 20}, "lunar month end"},
        {{2023, 1, 21}, {2023, 1, 22}, "lunar new year's eve"},
        {{2023, 12, 31}, {2024, 1, 1}, "Gregorian year end"},
        {{2023, 4, 19}, {2023, 4, 20}, "end of leap month 2"},
        {{1864, 2, 8}, {1864, 2, 9}, "the calendar's first day"},
    };
    TChartRules nextDay;
    nextDay.LateZi = LateZiRule::NextDay;
    for (const LateZiCase& c : cases) {
        for (int span : {0, 30}) {
            const int targetYear = span == 0 ? 0 : c.day.Yr + span;
            const auto early = PalaceTexts(BirthOn(c.next, 1, {}, targetYear));
            EXPECT_EQ(PalaceTexts(BirthOn(c.day, 13, nextDay, targetYear)), early) << c.what;
            // Early 子 and the other periods of the day are not moved.
            EXPECT_EQ(PalaceTexts(BirthOn(c.next, 1, nextDay, targetYear)), early) << c.what;
            EXPECT_EQ(PalaceTexts(BirthOn(c.day, 12, nextDay, targetYear)),
                      PalaceTexts(BirthOn(c.day, 12, {}, targetYear)))
                << c.what;
            // The default keeps late 子 on its own day.
            EXPECT_EQ(PalaceTexts(BirthOn(c.day, 13, {}, targetYear)), PalaceTexts(BirthOn(c.day, 1, {}, targetYear)))
                << c.what;
        }
    }
}

TEST(ChartRules, LateZiNextDayOnTheCalendarsLastDayIsRefused)
{
    TChartRules nextDay;
    nextDay.LateZi = LateZiRule::NextDay;
    const TChartRequest r = BirthOn({2103, 12, 31}, 13, nextDay);
    const std::string problem = RequestProblem(r);
    EXPECT_NE(problem.find("out of range: Gregorian dates run from 1864-02-08 to 2103-12-31"), std::string::npos)
        << problem;
    TChart chart;
    EXPECT_THROW(ComputeChart(r, chart), ChartRequestError);
    EXPECT_EQ(RequestProblem(BirthOn({2103, 12, 31}, 13, {})), "");
}

TEST(ChartRules, ValueNamesAndTheChartLine)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto rule = static_cast<ChartRule>(k);
        const TRuleInfo& info = RuleInfo(rule);
        EXPECT_EQ(ChoiceOf(TChartRules{}, rule), info.Default) << info.Key;
        for (std::uint8_t i = 0; i < info.ValueCount; ++i) {
            EXPECT_EQ(RuleValueIndex(rule, info.Values[i].Name), i) << info.Key;
            TChartRules rules;
            SetChoice(rules, rule, i);
            EXPECT_EQ(ChoiceName(rules, rule), info.Values[i].Name);
            EXPECT_EQ(NonDefaultRulesText(rules).empty(), i == info.Default) << info.Key;
        }
        EXPECT_FALSE(RuleValueIndex(rule, "Default").has_value());
        EXPECT_FALSE(RuleValueIndex(rule, "").has_value());
    }
    EXPECT_EQ(RuleValueNames(ChartRule::LeapMonth), "next, same, split");
    EXPECT_EQ(
        NonDefaultRulesText(TChartRules{TransformationRule::Zhongzhou, LeapMonthRule::Split, LateZiRule::NextDay}),
        "流派：中州四化　夜子作次日");
    // A window in another language says each part in its own words.
    EXPECT_EQ(NonDefaultRulesText(TChartRules{TransformationRule::Zhongzhou, LeapMonthRule::Split, LateZiRule::NextDay},
                                  [](std::string_view text) { return "<" + std::string(text) + ">"; }),
              "<流派：><中州四化><　><夜子作次日>");
}

}  // namespace
