// The built-in Chinese lunisolar calendar for the lunar years 1864 to 2103:
// year decoding, conversions between the lunar and the Gregorian calendar,
// and the places of years, days and two-hour periods in the sixty-step cycle.
// Pure functions over constant tables; nothing is allocated or cached.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/request.h"
#include "ziwei/dates.h"

namespace ziwei {

inline constexpr std::uint16_t FirstLCYr = 1864;
inline constexpr std::uint16_t LastLCYr = 2103;

// One decoded lunar year.
struct TLCYrInfo {
    std::array<bool, 14> MthBig{};  // [1..13]: month in calendar order has 30 days
    std::uint8_t NYMth = 0;         // Gregorian month of new year's day (1 or 2)
    std::uint8_t NYDay = 0;         // Gregorian day of new year's day
    std::uint8_t LeapMth = 0;       // month followed by a leap month, 0 = none
};

// The calendar's span: its first and last days in both calendars. Every
// message that names the span is built from these.
inline constexpr TGCDate FirstGCDate{FirstLCYr, 2, 8};
inline constexpr TGCDate LastGCDate{LastLCYr, 12, 31};
inline constexpr TLCDate FirstLCDate{FirstLCYr, 1, false, 1};
inline constexpr TLCDate LastLCDate{LastLCYr, 12, false, 3};

// "1864-02-08": a Gregorian date with two-digit month and day, the year as it is.
std::string GCDateText(const TGCDate& d);
// "1864-02-08 to 2103-12-31": the Gregorian span, month and day with two digits.
std::string GregorianSpanText();
// "1864-1-1 to 2103-12-3": the lunar span, month and day as numbers.
std::string LunarSpanText();

struct TMonthDay {
    std::uint8_t Mth = 0;
    std::uint8_t Day = 0;
    friend bool operator==(const TMonthDay&, const TMonthDay&) = default;
};

// The packed year table: entry i describes lunar year 1864 + i.
// Bits 0..3 leap month, bits 4..8 new-year code, bits 9..21 month sizes.
extern const std::array<std::uint32_t, 240> LCYrTable;
// Six 5-bit new-year codes per word, first year of a word in bits 25..29.
extern const std::array<std::uint32_t, 40> NYCodeTable;
// Eight 4-bit leap-month numbers per word, first year of a word in the top bits.
extern const std::array<std::uint32_t, 30> LeapMthTable;

constexpr bool IsLCYrInRange(int yr) { return yr >= FirstLCYr && yr <= LastLCYr; }

// Decoded year; domain 1864..2103 (a year outside gives an all-zero record).
TLCYrInfo GetLCYrInfo(std::uint16_t yr);
// Gregorian month and day of the lunar new year; domain 1864..2103.
TMonthDay NYDateOf(std::uint16_t yr);
// The month followed by a leap month, 0 for none and for any year outside 1864..2103.
std::uint8_t LeapMthOf(std::uint16_t yr);

constexpr bool IsGCLeapYr(int yr) { return yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0); }
// Month lengths of a Gregorian year, indexed 1..12 (index 0 unused).
std::array<std::uint8_t, 13> GCMthDays(int yr);

// The Gregorian day after `d`.
TGCDate NextGCDate(TGCDate d);

// The day number of a Gregorian date (proleptic calendar): days since
// 1 January 1970, negative before it. Weekdays, day pillars and the lunar
// conversions are all counted on this one number.
int DayNumber(const TGCDate& d);
// The Gregorian date of a day number.
TGCDate DateOfDayNumber(int dayNumber);

// Place 1..13 of a lunar month in its year's calendar order.
std::uint8_t MonthPosition(const TLCYrInfo& info, std::uint8_t mth, bool leap);
// Days (29 or 30) of a lunar month; 0 when the month does not exist.
std::uint8_t LCMthDays(std::uint16_t yr, std::uint8_t mth, bool leap);

// LCToGC and GCToLC, the conversions between the two calendars, are declared
// with the dates in ziwei/dates.h.

// A Gregorian date that exists and lies in 1864-02-08 .. 2103-12-31.
bool IsGCDateInRange(const TGCDate& d);
// A lunar date that exists (month, leap month and day) and lies in 1864-1-1 .. 2103-12-3.
bool IsLCDateInRange(const TLCDate& d);

// Cycle number 1..60 of a lunar year: 1864, 1924 and 1984 are 1 (甲子).
constexpr std::uint8_t YrCycleNum(int yr)
{
    const int n = ((yr - 3) % 60 + 60) % 60;
    return static_cast<std::uint8_t>(n == 0 ? 60 : n);
}
// Cycle number 1..60 of a Gregorian day.
std::uint8_t DayCycleNum(const TGCDate& d);
// 0 = Sunday .. 6 = Saturday.
std::uint8_t WeekDayOf(const TGCDate& d);

constexpr std::uint8_t CycleGon(int n)
{
    const int g = n % 10;
    return static_cast<std::uint8_t>(g == 0 ? 10 : g);
}
constexpr std::uint8_t CycleJi(int n)
{
    const int j = n % 12;
    return static_cast<std::uint8_t>(j == 0 ? 12 : j);
}

// The first year from 1864 on that bears the stem-branch pair (1864..1923);
// 0 for a pair of mixed parity or a value out of range.
std::uint16_t FirstCycleYr(std::uint8_t gon, std::uint8_t ji);

// Stem of a two-hour period: hour item 1 = early 子 .. 12 = 亥, 13 = late 子,
// on a day with stem dayGon (1..10).
constexpr std::uint8_t HrGon(std::uint8_t dayGon, std::uint8_t item)
{
    const int g = (item % 10 + 2 * (dayGon % 5) + 8) % 10;
    return static_cast<std::uint8_t>(g == 0 ? 10 : g);
}
// Branch of an hour item: the item itself, except late 子 (13), which is 子.
constexpr std::uint8_t HrJi(std::uint8_t item) { return item == 13 ? 1 : item; }

}  // namespace ziwei
