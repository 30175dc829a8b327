// The chart request: every date and choice the user has entered for one chart,
// plus the cyclic helpers and name tables that the whole program shares.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chart_rules.h"
#include "ziwei/dates.h"

namespace ziwei {

// One pillar: a stem and a branch with the number that goes with them
// (the reference year of a year pillar, the lunar month, the lunar day, or the
// branch again for an hour pillar). 0 in a field means "not set".
struct TGJRec {
    std::uint8_t Gon = 0;  // heavenly stem 1..10
    std::uint8_t Ji = 0;   // earthly branch 1..12
    std::uint16_t Num = 0;

    friend bool operator==(const TGJRec&, const TGJRec&) = default;
};

// A pillar is complete when stem, branch and number are all set.
constexpr bool IsComplete(const TGJRec& p) { return p.Gon != 0 && p.Ji != 0 && p.Num != 0; }

// Chart types. 0 is the earth plate (and the value before any choice).
enum : int {
    PTypeEarth = 0,
    PTypeNatal = 1,
    PTypeDecade = 2,
    PTypeYear = 3,
    PTypeMonth = 4,
    PTypeDay = 5,
    PTypeHour = 6,
};

// Everything entered for one chart. B_ fields describe the birth, C_ fields the
// target (projection) moment. All zero until entered.
struct TChartRequest {
    TGJRec B_Yr, B_Mth, B_Day, B_Hr;
    bool B_Leap = false;
    TGCDate B_GC;
    std::uint8_t B_WkDay = 0;  // 0 = Sunday .. 6 = Saturday

    TGJRec C_Yr, C_Mth, C_Day, C_Hr;
    bool C_Leap = false;
    TGCDate C_GC;
    std::uint8_t C_WkDay = 0;

    int PType = PTypeEarth;
    bool IsFemale = false;
    bool IsDiPan = false;

    // The school's readings of the disputed rules.
    TChartRules Rules;
};

// Brings any byte value into 1..12: while v > 12 subtract 12, and 0 becomes 12.
// Callers keep sums non-negative; a value that went below zero arrives here as
// 256 minus its magnitude, exactly as unsigned 8-bit arithmetic leaves it.
constexpr std::uint8_t Wrap12(std::uint8_t v)
{
    while (v > 12) v = static_cast<std::uint8_t>(v - 12);
    return v == 0 ? 12 : v;
}

// The same for stems: into 1..10, with 0 becoming 10.
constexpr std::uint8_t Wrap10(std::uint8_t v)
{
    while (v > 10) v = static_cast<std::uint8_t>(v - 10);
    return v == 0 ? 10 : v;
}

// The month pillar of lunar month `mthNum` in a year with stem `yrGon`
// (a leap month takes the pillar of the month it repeats): month 1 of a 甲 or
// 己 year is 丙寅, and month 11 always has the branch 子.
constexpr TGJRec MonthPillar(std::uint8_t yrGon, std::uint16_t mthNum)
{
    return TGJRec{Wrap10(static_cast<std::uint8_t>((yrGon % 5) * 2 + mthNum)),
                  Wrap12(static_cast<std::uint8_t>(mthNum + 2)), mthNum};
}

// Name tables, UTF-8. Index 0 of GonName and JiName is the empty string so that
// a pillar that is not set prints as nothing.
inline constexpr std::array<std::string_view, 11> GonName{"",   "甲", "乙", "丙", "丁", "戊",
                                                          "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 13> JiName{"",   "子", "丑", "寅", "卯", "辰", "巳",
                                                         "午", "未", "申", "酉", "戌", "亥"};
// Lunar month numerals 1..12 (entries 1..6 double as weekday names).
inline constexpr std::array<std::string_view, 13> MthName{"",   "一", "二", "三", "四",   "五",  "六",
                                                          "七", "八", "九", "十", "十一", "十二"};
// Lunar day names 1..30.
inline constexpr std::array<std::string_view, 31> DayName{
    "",     "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十", "廿一",
    "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};
// The twelve palace names, 1 = the Life palace.
inline constexpr std::array<std::string_view, 13> PalaceName{"",     "本命", "兄弟", "夫妻", "子女", "財帛", "疾厄",
                                                             "遷移", "朋友", "事業", "田宅", "福德", "父母"};
// The palaces' names in English, glossed under the Chinese names for a reader
// of an English window; the same order as PalaceName.
inline constexpr std::array<std::string_view, 13> PalaceGloss{"",         "Life",    "Siblings", "Spouse",  "Children",
                                                              "Wealth",   "Health",  "Travel",   "Friends", "Career",
                                                              "Property", "Fortune", "Parents"};

}  // namespace ziwei

namespace ziwei {

// A stem and branch as their names, such as "甲子"; a part that is not set (or
// out of range) prints as nothing.
inline std::string PillarName(std::uint8_t gon, std::uint8_t ji)
{
    std::string s(GonName[gon <= 10 ? gon : 0]);
    s += JiName[ji <= 12 ? ji : 0];
    return s;
}
inline std::string PillarName(const TGJRec& p) { return PillarName(p.Gon, p.Ji); }

}  // namespace ziwei
