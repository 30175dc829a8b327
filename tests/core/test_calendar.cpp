#include <gtest/gtest.h>

#include "core/calendar.h"
#include "core/date_entry.h"

using namespace ziwei;

namespace {

int GCDaysBetween1864And2103()
{
    int n = 0;
    for (int y = 1864; y <= 2103; ++y) n += IsGCLeapYr(y) ? 366 : 365;
    return n - 38;  // the range starts on 8 February 1864
}

}  // namespace

TEST(Calendar, DecodesWorkedYearEntries)
{
    struct Case {
        std::uint16_t yr;
        TMonthDay ny;
        std::uint8_t leap;
        std::vector<int> sizes;
    };
    // clang-format off
    const Case cases[] = {
        {1864, {2, 8}, 0, {29, 29, 30, 29, 30, 29, 30, 30, 29, 30, 30, 29}},
        {1900, {1, 31}, 8, {29, 30, 29, 29, 30, 29, 30, 30, 29, 30, 30, 29, 30}},
        {1950, {2, 17}, 0, {29, 30, 30, 29, 30, 30, 29, 29, 30, 29, 30, 29}},
        {1984, {2, 2}, 10, {30, 29, 30, 30, 29, 29, 30, 29, 29, 30, 29, 30, 30}},
        {2000, {2, 5}, 0, {30, 30, 29, 29, 30, 29, 29, 30, 29, 30, 30, 29}},
        {2103, {2, 7}, 0, {29, 30, 29, 30, 29, 30, 29, 30, 30, 30, 29, 30}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yr);
        const TLCYrInfo info = GetLCYrInfo(c.yr);
        EXPECT_EQ((TMonthDay{info.NYMth, info.NYDay}), c.ny);
        EXPECT_EQ(NYDateOf(c.yr), c.ny);
        EXPECT_EQ(info.LeapMth, c.leap);
        EXPECT_EQ(LeapMthOf(c.yr), c.leap);
        for (std::size_t k = 0; k < c.sizes.size(); ++k) EXPECT_EQ(info.MthBig[k + 1] ? 30 : 29, c.sizes[k]) << k + 1;
        if (c.sizes.size() == 12) {
            EXPECT_FALSE(info.MthBig[13]);
        }
    }
}

TEST(Calendar, CompactTablesAgreeWithYearTableForEveryYear)
{
    for (std::uint16_t yr = FirstLCYr; yr <= LastLCYr; ++yr) {
        const TLCYrInfo info = GetLCYrInfo(yr);
        ASSERT_EQ(NYDateOf(yr), (TMonthDay{info.NYMth, info.NYDay})) << yr;
        ASSERT_EQ(LeapMthOf(yr), info.LeapMth) << yr;
        // Leap months lie between 2 and 10, but for 2033's leap eleventh month, and
        // a year without one uses twelve size bits.
        if (info.LeapMth == 0) {
            EXPECT_FALSE(info.MthBig[13]) << yr;
        } else {
            EXPECT_TRUE(info.LeapMth >= 2 && (info.LeapMth <= 10 || (yr == 2033 && info.LeapMth == 11))) << yr;
        }
        EXPECT_EQ(LCYrTable[yr - FirstLCYr] >> 22, 0u) << yr;
    }
    EXPECT_EQ(LeapMthOf(1863), 0);
    EXPECT_EQ(LeapMthOf(2104), 0);
}

TEST(Calendar, YearLengthsMeetTheNextNewYear)
{
    for (std::uint16_t yr = FirstLCYr; yr < LastLCYr; ++yr) {
        const TLCYrInfo info = GetLCYrInfo(yr);
        int days = 0;
        for (int k = 1; k <= (info.LeapMth ? 13 : 12); ++k) days += info.MthBig[k] ? 30 : 29;
        const TMonthDay next = NYDateOf(static_cast<std::uint16_t>(yr + 1));
        const TGCDate end = LCToGC({yr, 12, false, static_cast<std::uint8_t>(LCMthDays(yr, 12, false))});
        EXPECT_EQ(NextGCDate(end), (TGCDate{static_cast<std::uint16_t>(yr + 1), next.Mth, next.Day}))
            << yr << " " << days;
    }
}

TEST(Calendar, ConvertsWorkedDates)
{
    struct Case {
        TLCDate lc;
        TGCDate gc;
    };
    // clang-format off
    const Case cases[] = {
        {{1864, 1, false, 1}, {1864, 2, 8}},
        {{2103, 12, false, 3}, {2103, 12, 31}},
        {{1933, 12, false, 30}, {1934, 2, 13}},
        {{1934, 1, false, 1}, {1934, 2, 14}},
        {{2023, 2, true, 1}, {2023, 3, 22}},
        {{2023, 3, false, 1}, {2023, 4, 20}},
        {{1984, 10, true, 1}, {1984, 11, 23}},
        {{1984, 11, false, 1}, {1984, 12, 22}},
        {{1999, 11, false, 25}, {2000, 1, 1}},
        {{1949, 8, false, 10}, {1949, 10, 1}},
        // The two mended years: 1934's month sizes and 2033's leap eleventh month.
        {{1934, 2, false, 1}, {1934, 3, 15}},
        {{1934, 9, false, 1}, {1934, 10, 8}},
        {{2033, 8, false, 1}, {2033, 8, 25}},
        {{2033, 11, true, 1}, {2033, 12, 22}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lc.Yr << "-" << int(c.lc.Mth) << (c.lc.Leap ? "L-" : "-")
                                        << int(c.lc.Day));
        EXPECT_EQ(LCToGC(c.lc), c.gc);
        EXPECT_EQ(GCToLC(c.gc), c.lc);
    }
    EXPECT_EQ(LeapMthOf(2033), 11);
}

TEST(Calendar, EveryGregorianDayRoundTrips)
{
    TGCDate d{1864, 2, 8};
    TLCDate prev{};
    int n = 0;
    for (; d.Yr <= 2103; d = NextGCDate(d), ++n) {
        const TLCDate lc = GCToLC(d);
        ASSERT_TRUE(IsLCDateInRange(lc)) << d.Yr << "-" << int(d.Mth) << "-" << int(d.Day);
        ASSERT_EQ(LCToGC(lc), d);
        // Consecutive days are consecutive lunar days or start a new month.
        if (n > 0 && lc.Day != 1) {
            ASSERT_EQ(lc.Day, prev.Day + 1);
        }
        prev = lc;
    }
    EXPECT_EQ(n, GCDaysBetween1864And2103());
}

TEST(Calendar, EveryLunarDayRoundTrips)
{
    int n = 0;
    for (std::uint16_t yr = FirstLCYr; yr <= LastLCYr; ++yr)
        for (std::uint8_t m = 1; m <= 12; ++m)
            for (bool leap : {false, true}) {
                const std::uint8_t days = LCMthDays(yr, m, leap);
                for (std::uint8_t day = 1; day <= days; ++day) {
                    const TLCDate lc{yr, m, leap, day};
                    if (!IsLCDateInRange(lc)) {
                        ASSERT_TRUE(yr == 2103 && m == 12 && day >= 4);
                        continue;
                    }
                    ASSERT_EQ(GCToLC(LCToGC(lc)), lc) << yr << "-" << int(m) << "-" << int(day);
                    ++n;
                }
            }
    EXPECT_EQ(n, GCDaysBetween1864And2103());
}

// The span's first and last days are the calendar's: each converts to the
// other calendar's end, the days just outside are refused, and the span's
// words name them.
TEST(Calendar, SpanEndsAreTheFirstAndLastDays)
{
    EXPECT_EQ(GCToLC(FirstGCDate), FirstLCDate);
    EXPECT_EQ(GCToLC(LastGCDate), LastLCDate);
    EXPECT_EQ(LCToGC(LastLCDate), LastGCDate);
    EXPECT_FALSE(IsGCDateInRange(DateOfDayNumber(DayNumber(FirstGCDate) - 1)));
    EXPECT_FALSE(IsGCDateInRange(DateOfDayNumber(DayNumber(LastGCDate) + 1)));
    TLCDate afterLast = LastLCDate;
    ++afterLast.Day;
    EXPECT_FALSE(IsLCDateInRange(afterLast));
    EXPECT_EQ(GregorianSpanText(), "1864-02-08 to 2103-12-31");
    EXPECT_EQ(LunarSpanText(), "1864-1-1 to 2103-12-3");
}

TEST(Calendar, RangeChecks)
{
    EXPECT_FALSE(IsGCDateInRange({1864, 2, 7}));
    EXPECT_TRUE(IsGCDateInRange({1864, 2, 8}));
    EXPECT_TRUE(IsGCDateInRange({2103, 12, 31}));
    EXPECT_FALSE(IsGCDateInRange({2104, 1, 1}));
    EXPECT_FALSE(IsGCDateInRange({2001, 2, 29}));
    EXPECT_TRUE(IsGCDateInRange({2000, 2, 29}));
    EXPECT_FALSE(IsGCDateInRange({2000, 4, 31}));
    EXPECT_FALSE(IsLCDateInRange({2103, 12, false, 4}));
    EXPECT_FALSE(IsLCDateInRange({1863, 12, false, 1}));
    EXPECT_FALSE(IsLCDateInRange({2023, 3, true, 1}));    // 2023's leap month follows month 2
    EXPECT_FALSE(IsLCDateInRange({1984, 10, true, 30}));  // the leap tenth month of 1984 has 29 days
    EXPECT_TRUE(IsLCDateInRange({1984, 10, false, 30}));
}

TEST(Calendar, CycleNumbersAndWeekdays)
{
    EXPECT_EQ(YrCycleNum(1864), 1);
    EXPECT_EQ(YrCycleNum(1924), 1);
    EXPECT_EQ(YrCycleNum(1984), 1);
    EXPECT_EQ(YrCycleNum(1923), 60);
    EXPECT_EQ(YrCycleNum(2103), 60);
    EXPECT_EQ(YrCycleNum(1999), 16);
    struct Case {
        TGCDate d;
        int cycle, weekday;
    };
    for (const Case& c : {Case{{1949, 10, 1}, 1, 6}, Case{{2000, 1, 1}, 55, 6}, Case{{1900, 1, 31}, 41, 3},
                          Case{{1864, 2, 8}, 40, 1}, Case{{2023, 3, 22}, 16, 3}}) {
        EXPECT_EQ(DayCycleNum(c.d), c.cycle) << c.d.Yr;
        EXPECT_EQ(WeekDayOf(c.d), c.weekday) << c.d.Yr;
    }
    // Every day advances the cycle by one and the weekday by one, across every
    // century rule (1900 and 2100 have no 29 February, 2000 has).
    for (TGCDate d{1864, 2, 8}; d.Yr <= 2103;) {
        const TGCDate next = NextGCDate(d);
        if (next.Yr > 2103) break;
        ASSERT_EQ(DayCycleNum(next) % 60, (DayCycleNum(d) + 1) % 60) << d.Yr << "-" << int(d.Mth) << "-" << int(d.Day);
        ASSERT_EQ(WeekDayOf(next), (WeekDayOf(d) + 1) % 7);
        ASSERT_EQ(DayNumber(next), DayNumber(d) + 1);
        ASSERT_EQ(DateOfDayNumber(DayNumber(next)), next);
        d = next;
    }
    // The day count's fixed points: its epoch and the calendar's first day.
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({1864, 2, 8}), -38678);
    EXPECT_EQ(DateOfDayNumber(-1), (TGCDate{1969, 12, 31}));
    EXPECT_EQ(CycleGon(60), 10);
    EXPECT_EQ(CycleJi(60), 12);
    EXPECT_EQ(CycleGon(1), 1);
    EXPECT_EQ(CycleJi(13), 1);
}

TEST(Calendar, FirstCycleYear)
{
    EXPECT_EQ(FirstCycleYr(1, 1), 1864);    // 甲子
    EXPECT_EQ(FirstCycleYr(10, 12), 1923);  // 癸亥
    EXPECT_EQ(FirstCycleYr(1, 3), 1914);    // 甲寅
    EXPECT_EQ(FirstCycleYr(1, 2), 0);       // mixed parity
    EXPECT_EQ(FirstCycleYr(0, 1), 0);
    for (int y = 1864; y <= 1923; ++y) EXPECT_EQ(FirstCycleYr(CycleGon(YrCycleNum(y)), CycleJi(YrCycleNum(y))), y);
}

TEST(Calendar, HourStemsByDayStem)
{
    // Stem of item 1 and of item 13 (late 子) for each day stem; the stems of
    // items 1..12 run on one by one from the first.
    const int first[11] = {0, 1, 3, 5, 7, 9, 1, 3, 5, 7, 9};
    const int late[11] = {0, 3, 5, 7, 9, 1, 3, 5, 7, 9, 1};
    for (std::uint8_t g = 1; g <= 10; ++g) {
        for (std::uint8_t h = 1; h <= 12; ++h)
            EXPECT_EQ(HrGon(g, h), Wrap10(static_cast<std::uint8_t>(first[g] + h - 1)));
        EXPECT_EQ(HrGon(g, 13), late[g]) << int(g);
    }
    EXPECT_EQ(HrJi(13), 1);
    EXPECT_EQ(HrJi(12), 12);
}

TEST(Request, WrapHelpersOnAnyByte)
{
    const std::pair<int, int> wrap12[] = {{0, 12}, {1, 1}, {12, 12}, {13, 1}, {24, 12}, {25, 1}, {36, 12}, {255, 3}};
    for (auto [v, r] : wrap12) EXPECT_EQ(Wrap12(static_cast<std::uint8_t>(v)), r) << v;
    const std::pair<int, int> wrap10[] = {{0, 10}, {10, 10}, {11, 1}, {20, 10}, {21, 1}, {255, 5}};
    for (auto [v, r] : wrap10) EXPECT_EQ(Wrap10(static_cast<std::uint8_t>(v)), r) << v;
}

TEST(Request, MonthPillars)
{
    EXPECT_EQ(MonthPillar(1, 1), (TGJRec{3, 3, 1}));     // 甲 year: 丙寅
    EXPECT_EQ(MonthPillar(6, 1), (TGJRec{3, 3, 1}));     // 己 year: 丙寅
    EXPECT_EQ(MonthPillar(5, 1), (TGJRec{1, 3, 1}));     // 戊 year: 甲寅
    EXPECT_EQ(MonthPillar(10, 1), (TGJRec{1, 3, 1}));    // 癸 year: 甲寅
    EXPECT_EQ(MonthPillar(4, 1), (TGJRec{9, 3, 1}));     // 丁 year: 壬寅
    EXPECT_EQ(MonthPillar(10, 12), (TGJRec{2, 2, 12}));  // 癸 year, month 12: 乙丑
    EXPECT_EQ(MonthPillar(3, 11).Ji, 1);
}

TEST(DateEntry, CompletesDatesAsTheDayDialogDoes)
{
    auto a = CompleteGregorianDate({1864, 2, 8});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->LC, (TLCDate{1864, 1, false, 1}));
    EXPECT_EQ(a->YrGon, 1);
    EXPECT_EQ(a->YrJi, 1);
    EXPECT_EQ(a->DayGon, 10);  // 癸卯
    EXPECT_EQ(a->DayJi, 4);
    EXPECT_EQ(a->WeekDay, 1);
    EXPECT_FALSE(CompleteGregorianDate({1864, 2, 7}));
    EXPECT_FALSE(CompleteLunarDate({2103, 12, false, 4}));
    EXPECT_FALSE(CompleteLunarDate({1863, 12, false, 1}));

    a = CompleteLunarDate({2023, 2, true, 1});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GC, (TGCDate{2023, 3, 22}));
    EXPECT_EQ(a->DayGon, 6);  // 己卯
    EXPECT_EQ(a->DayJi, 4);

    TChartRequest r;
    StoreDate(*a, r.B_Yr, r.B_Mth, r.B_Day, r.B_Leap, r.B_GC, r.B_WkDay);
    EXPECT_EQ(r.B_Yr, (TGJRec{10, 4, 2023}));  // 癸卯
    EXPECT_EQ(r.B_Mth, (TGJRec{2, 4, 2}));     // 乙卯, the pillar of the month it repeats
    EXPECT_TRUE(r.B_Leap);
    EXPECT_EQ(r.B_Day, (TGJRec{6, 4, 1}));
    EXPECT_EQ(r.B_WkDay, 3);
    StoreHour(r.B_Day.Gon, 13, r.B_Hr);
    EXPECT_EQ(r.B_Hr, (TGJRec{3, 1, 1}));  // late 子 of a 己 day: 丙子
}

TEST(DateEntry, TargetChecks)
{
    TChartRequest r;
    r.B_Yr = {1, 1, 1984};
    r.B_Mth = MonthPillar(1, 5);
    r.B_Day = {1, 1, 12};
    r.C_Yr = {1, 1, 1984};
    EXPECT_TRUE(TargetYearInSpan(r));
    r.C_Yr.Num = 2104;
    EXPECT_TRUE(TargetYearInSpan(r));
    r.C_Yr.Num = 2105;
    EXPECT_FALSE(TargetYearInSpan(r));
    r.C_Yr.Num = 1983;
    EXPECT_FALSE(TargetYearInSpan(r));

    r.C_Yr.Num = 1984;
    r.C_Mth = MonthPillar(1, 3);
    EXPECT_TRUE(TargetMonthBeforeBirth(r));
    r.C_Mth = MonthPillar(1, 5);
    EXPECT_FALSE(TargetMonthBeforeBirth(r));
    r.C_Day.Num = 10;
    EXPECT_TRUE(TargetDayBeforeBirth(r));
    r.C_Day.Num = 12;
    EXPECT_FALSE(TargetDayBeforeBirth(r));
    // A leap month comes after the regular month of its number.
    r.B_Leap = true;
    EXPECT_TRUE(TargetMonthBeforeBirth(r));
    r.C_Leap = true;
    EXPECT_FALSE(TargetMonthBeforeBirth(r));
    r.B_Leap = false;
    r.C_Day.Num = 1;
    EXPECT_FALSE(TargetDayBeforeBirth(r));
    r.C_Yr.Num = 1985;
    r.C_Leap = false;
    r.C_Mth = MonthPillar(2, 1);
    EXPECT_FALSE(TargetMonthBeforeBirth(r));
    EXPECT_FALSE(TargetDayBeforeBirth(r));
}

TEST(DateEntry, SteppingDayByDayMatchesCompletingEachDay)
{
    // Every day of the calendar, through every month end, leap month and new
    // year: the stepped answer equals the one converted afresh.
    auto stepped = CompleteGregorianDate({1864, 2, 8});
    ASSERT_TRUE(stepped);
    int days = 1;
    while (!(stepped->GC == TGCDate{2103, 12, 31})) {
        const TDateAnswer next = NextDateAnswer(*stepped);
        const auto fresh = CompleteGregorianDate(next.GC);
        ASSERT_TRUE(fresh) << next.GC.Yr << "-" << int{next.GC.Mth} << "-" << int{next.GC.Day};
        ASSERT_TRUE(next.LC == fresh->LC && next.YrGon == fresh->YrGon && next.YrJi == fresh->YrJi &&
                    next.DayGon == fresh->DayGon && next.DayJi == fresh->DayJi && next.WeekDay == fresh->WeekDay)
            << "after " << stepped->GC.Yr << "-" << int{stepped->GC.Mth} << "-" << int{stepped->GC.Day};
        stepped = next;
        ++days;
    }
    EXPECT_EQ(days, 87620);
}

TEST(DateEntry, HourItemIsReadBackFromItsPillar)
{
    // Every period stored on every day stem reads back as itself: late 子 by
    // the next day's stem, early 子 and the other periods by their branch.
    for (std::uint8_t dayGon = 1; dayGon <= 10; ++dayGon) {
        const TGJRec day{dayGon, dayGon, 1};
        for (std::uint8_t item = 1; item <= 13; ++item) {
            TGJRec hr;
            StoreHour(dayGon, item, hr);
            EXPECT_EQ(HourItemOf(day, hr), item) << int(dayGon) << " " << int(item);
            EXPECT_EQ(IsLateZi(day, hr), item == 13) << int(dayGon) << " " << int(item);
        }
    }
    // Without the day's stem a 子 hour cannot be told late; no hour is item 0.
    const TGJRec noDay{};
    EXPECT_FALSE(IsLateZi(noDay, TGJRec{1, 1, 1}));
    EXPECT_EQ(HourItemOf(noDay, TGJRec{1, 1, 1}), 1);
    EXPECT_EQ(HourItemOf(TGJRec{1, 1, 1}, TGJRec{}), 0);
}
