/*
 * Keeps each lunar year packed in one word and converts dates by counting days. LCToGC adds up
 * month lengths from the year's new year's day and GCToLC takes them off again, both meeting in
 * DayNumber. GetLCYrInfo unpacks a whole year for them, while NYDateOf and LeapMthOf read smaller
 * tables derived from LCYrTable at compile time, so a correction to LCYrTable reaches every
 * lookup. The conversions throw Error on a date they do not accept; the year lookups answer an
 * unknown year with zeros.
 */
#include "core/calendar.h"

#include <chrono>
#include <string>

#include "core/digits.h"
#include "core/error.h"

namespace ziwei {

// Lunar years 1864..2103, ten a row. Two entries differ from the long-circulated
// table: 1934 (month sizes of months 1, 2, 6, 7, 8 and 12) and 2033 (its leap
// month follows the eleventh month, not the seventh); both follow the
// astronomical new moons, which lie hours away from midnight in those years.
// clang-format off
constexpr std::array<std::uint32_t, 240> LCYrTable{
    /* 1864 */ 0x0DA930, 0x1B5265, 0x1D93A0, 0x1D2500, 0x1A4C44, 0x0A4F60, 0x14AEAA, 0x12B7E0, 0x16B540, 0x2DA886,
    /* 1874 */ 0x0EA9C0, 0x0E9310, 0x2D2655, 0x152780, 0x0A56D0, 0x14B613, 0x14DB50, 0x16D497, 0x1B55D0, 0x174930,
    /* 1884 */ 0x369275, 0x1A93A0, 0x152AF0, 0x2A5634, 0x0A5B70, 0x155AA0, 0x2AD402, 0x1B5540, 0x3B4896, 0x1D49C0,
    /* 1894 */ 0x1A9510, 0x352A55, 0x152D90, 0x0AACD0, 0x156A13, 0x15AB50, 0x2DA4A8, 0x0EA5E0, 0x1D4B30, 0x2C9485,
    /* 1904 */ 0x0C97B0, 0x1536F0, 0x2AAC44, 0x0AD580, 0x16B2D0, 0x2EA412, 0x0EA550, 0x364A96, 0x164BD0, 0x149710,
    /* 1914 */ 0x255655, 0x155B90, 0x0AD4F0, 0x16D222, 0x1B5360, 0x3B24C7, 0x1B25F0, 0x1A4B30, 0x349A75, 0x14ADB0,
    /* 1924 */ 0x056D00, 0x2B6A34, 0x0DA980, 0x1D52D0, 0x3D2422, 0x1D2550, 0x1A4C96, 0x0A57C0, 0x14AF10, 0x256C55,
    /* 1934 */ 0x16B590, 0x0DA8F0, 0x1D9233, 0x0E9360, 0x2D26A7, 0x1527E0, 0x0A5730, 0x14B666, 0x155BA0, 0x0AD500,
    /* 1944 */ 0x36AA44, 0x174980, 0x1692D0, 0x352612, 0x152B50, 0x2A5A87, 0x0A6DC0, 0x155B10, 0x2B5465, 0x0B6590,
    /* 1954 */ 0x1B4AE0, 0x3A9433, 0x1A9570, 0x152AA8, 0x152FD0, 0x0AAD30, 0x156A76, 0x15ABA0, 0x0DA500, 0x1D4A44,
    /* 1964 */ 0x1D4B80, 0x0C94D0, 0x192E03, 0x153740, 0x2AB497, 0x0AD5C0, 0x16D310, 0x2EA465, 0x16A5A0, 0x164AE0,
    /* 1974 */ 0x2C9624, 0x149760, 0x2956A8, 0x055BD0, 0x0ADB20, 0x16D276, 0x1B53B0, 0x1B2500, 0x3A4A44, 0x1A4B80,
    /* 1984 */ 0x349ADA, 0x14ADF0, 0x056D40, 0x0B6A86, 0x0DABC0, 0x1D5310, 0x3D2465, 0x1D25A0, 0x1A4CF0, 0x14AC23,
    /* 1994 */ 0x14AF50, 0x29ACA8, 0x06B5E0, 0x0DAB20, 0x2D9275, 0x0E93B0, 0x0D2700, 0x2A5634, 0x0A5770, 0x14B6C0,
    /* 2004 */ 0x2AB412, 0x0AD540, 0x36AA87, 0x1749D0, 0x169320, 0x352655, 0x152B90, 0x0A5AE0, 0x155A24, 0x156B50,
    /* 2014 */ 0x2B54A9, 0x0BA5E0, 0x1B4B30, 0x3A9476, 0x1A95B0, 0x192B00, 0x2A5C44, 0x0AAD70, 0x156AC0, 0x2B6412,
    /* 2024 */ 0x0DA550, 0x1D4A86, 0x0E4BC0, 0x0C9710, 0x192E55, 0x195780, 0x0AB4E0, 0x15AC23, 0x16D360, 0x2EA4AB,
    /* 2034 */ 0x16A5E0, 0x164B30, 0x349676, 0x1497A0, 0x0956F0, 0x0AB635, 0x0B5B70, 0x16D4C0, 0x36A412, 0x1B2550,
    /* 2044 */ 0x3A4A97, 0x1A4BC0, 0x14AB10, 0x295A55, 0x096D90, 0x0B6AD0, 0x1B5423, 0x1D9360, 0x3D24C8, 0x1D25E0,
    /* 2054 */ 0x1A4D30, 0x14AC76, 0x14AFA0, 0x0AACF0, 0x0DAA34, 0x0EAB70, 0x0E92D0, 0x1D2603, 0x0D2740, 0x2A5687,
    /* 2064 */ 0x0A57C0, 0x14B700, 0x2AB455, 0x0AD590, 0x16CAE0, 0x2E9424, 0x169560, 0x352AA8, 0x152BE0, 0x0A5B20,
    /* 2074 */ 0x155A66, 0x156BA0, 0x0B5500, 0x174A34, 0x1B4B70, 0x1A94D0, 0x392A13, 0x192D40, 0x329C87, 0x0AADC0,
    /* 2084 */ 0x156B10, 0x2B6455, 0x0DA590, 0x1D4AE0, 0x1C9434, 0x0D1750, 0x192E98, 0x0957D0, 0x0AB720, 0x15AC66,
    /* 2094 */ 0x16D5A0, 0x0EA500, 0x2E4A44, 0x168B70, 0x1516C0, 0x293602, 0x095740, 0x12B687, 0x0B5BC0, 0x175520,
};
// clang-format on

namespace {

// The shift drops the four leap-month bits. The 1864 entry 0x0DA930 gives 0x13, code 19, which
// NYDateOfCode turns into 8 February.
constexpr std::uint8_t NYCodeOfEntry(std::uint32_t e) { return static_cast<std::uint8_t>((e >> 4) & 0x1F); }
constexpr std::uint8_t LeapOfEntry(std::uint32_t e) { return static_cast<std::uint8_t>(e & 0x0F); }

constexpr std::array<std::uint32_t, 40> MakeNYCodeTable()
{
    std::array<std::uint32_t, 40> t{};
    // i / 6 picks the word and i % 6 the place in it: 1869 is entry 5, so it goes to word 0 with
    // shift 0. NYDateOf must undo exactly this layout.
    for (std::size_t i = 0; i < LCYrTable.size(); ++i)
        t[i / 6] |= std::uint32_t{NYCodeOfEntry(LCYrTable[i])} << (25 - 5 * (i % 6));
    return t;
}

constexpr std::array<std::uint32_t, 30> MakeLeapMthTable()
{
    std::array<std::uint32_t, 30> t{};
    // Same scheme with eight years a word, read back by LeapMthOf: 1865 is entry 1, so its leap
    // month 5 is shifted by 24 in word 0.
    for (std::size_t i = 0; i < LCYrTable.size(); ++i)
        t[i / 8] |= std::uint32_t{LeapOfEntry(LCYrTable[i])} << (28 - 4 * (i % 8));
    return t;
}

// A new-year code d: 21 + d January for d <= 11, else d - 11 February.
constexpr TMonthDay NYDateOfCode(std::uint8_t d)
{
    // Code 10 is 31 January and code 12 is 1 February.
    return d <= 11 ? TMonthDay{1, static_cast<std::uint8_t>(21 + d)} : TMonthDay{2, static_cast<std::uint8_t>(d - 11)};
}

// Day number of the lunar new year's day of `yr`, decoded as `info`.
int NewYearDayNumber(std::uint16_t yr, const TLCYrInfo& info) { return DayNumber(TGCDate{yr, info.NYMth, info.NYDay}); }

// Day number 0 (1 January 1970) is day 18 of the sixty-day cycle (辛巳).
constexpr int CycleDayOfDayZero = 18;

}  // namespace

// The extern declarations in the header give these constexpr tables external linkage; without them
// they would be local to this source file. Both must stand after LCYrTable, whose values they read
// while compiling.
constexpr std::array<std::uint32_t, 40> NYCodeTable = MakeNYCodeTable();
constexpr std::array<std::uint32_t, 30> LeapMthTable = MakeLeapMthTable();

TLCYrInfo GetLCYrInfo(std::uint16_t yr)
{
    TLCYrInfo info;
    // This check must come before the table access, since the subtraction below would otherwise
    // give an index outside the table.
    if (!IsLCYrInRange(yr)) return info;
    const std::uint32_t e = LCYrTable[yr - FirstLCYr];
    info.LeapMth = LeapOfEntry(e);
    const TMonthDay ny = NYDateOfCode(NYCodeOfEntry(e));
    info.NYMth = ny.Mth;
    info.NYDay = ny.Day;
    // Month k sits in bit 8 + k, in calendar order with a leap month counted in its place, so 13
    // is used by a year with a leap month.
    for (int k = 1; k <= 13; ++k) info.MthBig[k] = ((e >> (8 + k)) & 1) != 0;
    return info;
}

TMonthDay NYDateOf(std::uint16_t yr)
{
    if (!IsLCYrInRange(yr)) return {};
    const std::uint32_t word = NYCodeTable[(yr - FirstLCYr) / 6];
    // Counting from 1863 makes the first year of a word slot 1 and lets the last wrap to 0: 1869
    // has slot 0 in word 0, 1870 has slot 1 in word 1.
    const int slot = (yr - 1863) % 6;  // 1 = bits 25..29 .. 5 = bits 5..9, 0 = bits 0..4
    const int shift = slot == 0 ? 0 : 30 - 5 * slot;
    return NYDateOfCode(static_cast<std::uint8_t>((word >> shift) & 0x1F));
}

std::uint8_t LeapMthOf(std::uint16_t yr)
{
    if (!IsLCYrInRange(yr)) return 0;
    const std::uint32_t word = LeapMthTable[(yr - FirstLCYr) / 8];
    // As in NYDateOf, but in eights: 1871 has slot 0 and 1872 starts the next word with slot 1.
    const int slot = (yr - 1863) % 8;  // 1 = bits 28..31 .. 7 = bits 4..7, 0 = bits 0..3
    const int shift = slot == 0 ? 0 : 32 - 4 * slot;
    return static_cast<std::uint8_t>((word >> shift) & 0x0F);
}

std::array<std::uint8_t, 13> GCMthDays(int yr)
{
    return {0, 31, static_cast<std::uint8_t>(IsGCLeapYr(yr) ? 29 : 28), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

TGCDate NextGCDate(TGCDate d)
{
    // The day is advanced first and then compared, so 28 February 2100 becomes 29, exceeds 28 and
    // turns into 1 March. The month must be 1..12, as it indexes the table.
    if (++d.Day > GCMthDays(d.Yr)[d.Mth]) {
        d.Day = 1;
        if (++d.Mth > 12) {
            d.Mth = 1;
            ++d.Yr;
        }
    }
    return d;
}

std::uint8_t MonthPosition(const TLCYrInfo& info, std::uint8_t mth, bool leap)
{
    // The leap month and all months after it move up one place. With leap month 5, month 5 has
    // place 5, leap month 5 place 6 and month 6 place 7.
    const bool afterLeap = leap || (info.LeapMth != 0 && info.LeapMth < mth);
    return static_cast<std::uint8_t>(afterLeap ? mth + 1 : mth);
}

std::uint8_t LCMthDays(std::uint16_t yr, std::uint8_t mth, bool leap)
{
    if (!IsLCYrInRange(yr) || mth < 1 || mth > 12) return 0;
    const TLCYrInfo info = GetLCYrInfo(yr);
    // In a year without a leap month LeapMth is 0, which no mth of 1..12 equals, so every leap
    // request gives 0 there.
    if (leap && info.LeapMth != mth) return 0;
    return info.MthBig[MonthPosition(info, mth, leap)] ? 30 : 29;
}

int DayNumber(const TGCDate& d)
{
    using namespace std::chrono;
    // The variable day is already in scope inside its own initializer and hides the chrono type,
    // hence the fully qualified name.
    const sys_days day{year{d.Yr} / month{d.Mth} / ::std::chrono::day{d.Day}};
    return day.time_since_epoch().count();
}

TGCDate DateOfDayNumber(int dayNumber)
{
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{dayNumber}}};
    return {static_cast<std::uint16_t>(static_cast<int>(ymd.year())), static_cast<std::uint8_t>(unsigned{ymd.month()}),
            static_cast<std::uint8_t>(unsigned{ymd.day()})};
}

TGCDate LCToGC(const TLCDate& d)
{
    const std::uint8_t days = LCMthDays(d.Yr, d.Mth, d.Leap);
    // Lunar days after 2103-12-3 pass this test and convert to dates in 2104; IsLCDateInRange
    // relies on that.
    if (days == 0 || d.Day < 1 || d.Day > days)
        throw Error("lunar " + std::to_string(d.Yr) + "-" + std::to_string(d.Mth) + "-" + std::to_string(d.Day) +
                    (d.Leap ? " (leap month)" : "") + " is not a date of the calendar (lunar " + LunarSpanText() + ")");
    const TLCYrInfo info = GetLCYrInfo(d.Yr);
    const int p = MonthPosition(info, d.Mth, d.Leap);
    int offset = d.Day - 1;  // days after new year's day
    // Leap month 5 of 1865, day 1, has place 6: 30 + 29 + 29 + 30 + 29 = 147 days after 27
    // January, which is 23 June 1865.
    for (int k = 1; k < p; ++k) offset += info.MthBig[k] ? 30 : 29;
    return DateOfDayNumber(NewYearDayNumber(d.Yr, info) + offset);
}

TLCDate GCToLC(const TGCDate& d)
{
    if (!IsGCDateInRange(d))
        throw Error(std::to_string(d.Yr) + "-" + std::to_string(d.Mth) + "-" + std::to_string(d.Day) +
                    " is not a date of the calendar (" + GregorianSpanText() + ")");
    const int dayNumber = DayNumber(d);
    std::uint16_t yr = d.Yr;
    TLCYrInfo info = GetLCYrInfo(yr);
    // c: the day's place in its lunar year, 1 on new year's day. A day before
    // this year's new year belongs to the lunar year before.
    int c = dayNumber - NewYearDayNumber(yr, info) + 1;
    // The range check above starts at 1864-02-08, the new year's day of 1864, so this step back
    // never reaches 1863.
    if (c < 1) {
        --yr;
        info = GetLCYrInfo(yr);
        c = dayNumber - NewYearDayNumber(yr, info) + 1;
    }
    int p = 1;
    // The bound on p keeps the index within the thirteen months.
    while (p < 13 && c > (info.MthBig[p] ? 30 : 29)) {
        c -= info.MthBig[p] ? 30 : 29;
        ++p;
    }
    TLCDate lc{yr, static_cast<std::uint8_t>(p), false, static_cast<std::uint8_t>(c)};
    // Undoes MonthPosition. For 23 June 1865 the loop ends with p = 6 and c = 1; leap month 5 lies
    // below 6, so the month is 5 and, as p is 5 + 1, the leap one.
    if (info.LeapMth != 0 && info.LeapMth < p) {
        lc.Mth = static_cast<std::uint8_t>(p - 1);
        lc.Leap = p == info.LeapMth + 1;
    }
    return lc;
}

bool IsGCDateInRange(const TGCDate& d)
{
    // The month is checked here because the next line uses it as an index.
    if (d.Yr < FirstGCDate.Yr || d.Yr > LastGCDate.Yr || d.Mth < 1 || d.Mth > 12 || d.Day < 1) return false;
    if (d.Day > GCMthDays(d.Yr)[d.Mth]) return false;
    // Month and day as one ordered number: 8 February is 208, 31 December 1231.
    const auto monthDay = [](const TGCDate& g) { return g.Mth * 100 + g.Day; };
    if (d.Yr == FirstGCDate.Yr && monthDay(d) < monthDay(FirstGCDate)) return false;
    return !(d.Yr == LastGCDate.Yr && monthDay(d) > monthDay(LastGCDate));
}

namespace {

// "2103-12-3"
std::string LunarDateText(const TLCDate& d)
{
    return std::to_string(d.Yr) + "-" + std::to_string(d.Mth) + "-" + std::to_string(d.Day);
}

}  // namespace

std::string GCDateText(const TGCDate& d)
{
    return std::to_string(d.Yr) + "-" + TwoDigits(d.Mth) + "-" + TwoDigits(d.Day);
}

std::string GregorianSpanText() { return GCDateText(FirstGCDate) + " to " + GCDateText(LastGCDate); }

std::string LunarSpanText() { return LunarDateText(FirstLCDate) + " to " + LunarDateText(LastLCDate); }

bool IsLCDateInRange(const TLCDate& d)
{
    const std::uint8_t days = LCMthDays(d.Yr, d.Mth, d.Leap);
    // Impossible dates must leave here, because LCToGC throws on them.
    if (days == 0 || d.Day < 1 || d.Day > days) return false;
    // The Gregorian year decides the end of the span: lunar 2103-12-4 falls on 1 January 2104 and
    // is refused.
    return LCToGC(d).Yr <= LastLCYr;
}

std::uint8_t DayCycleNum(const TGCDate& d)
{
    // The remainder of a negative number is negative in C++, so 60 is added before the second
    // remainder; dates before 1970 need this. Day 0 gives 17 and so 18, day -18 gives 59 and so
    // 60.
    const int n = ((DayNumber(d) + CycleDayOfDayZero - 1) % 60 + 60) % 60;
    return static_cast<std::uint8_t>(n + 1);
}

std::uint8_t WeekDayOf(const TGCDate& d)
{
    using namespace std::chrono;
    // Day number 0 was a Thursday and gives 4.
    return static_cast<std::uint8_t>(weekday{sys_days{days{DayNumber(d)}}}.c_encoding());
}

std::uint16_t FirstCycleYr(std::uint8_t gon, std::uint8_t ji)
{
    if (gon < 1 || gon > 10 || ji < 1 || ji > 12) return 0;
    // The cycle number k of the pair, tested branch offset by offset.
    constexpr std::array<std::pair<int, int>, 6> offsetToCycle{{{0, 0}, {2, 50}, {4, 40}, {6, 30}, {8, 20}, {10, 10}}};
    // Adding a multiple of ten keeps the stem and moves the branch: 50 moves it by 2, 40 by 4.
    // Stem 2 with branch 6 matches offset 4, giving 1863 + 2 + 40 = 1905. Only even offsets occur,
    // so pairs of mixed parity match nothing.
    for (const auto& [offset, add] : offsetToCycle)
        if (ji == Wrap12(static_cast<std::uint8_t>(gon + offset))) return static_cast<std::uint16_t>(1863 + gon + add);
    return 0;
}

}  // namespace ziwei
