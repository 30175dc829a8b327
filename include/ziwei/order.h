// A chart order: what a person orders, as entered. A birth and a target are
// moments: a date in the Gregorian or the lunar calendar and a time of day as
// a period or as a clock time at a place. The order adds the chart's kind,
// the gender, the plate, the rule choices where schools of practice differ,
// and the script its texts are read in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ziwei/dates.h"
#include "ziwei/script.h"

namespace ziwei {

// Which local time picks the period: the zone's standard time (none), mean
// solar time of the longitude, or true solar time (mean plus the equation of time).
enum class SolarTime { None, Mean, True };
// For a clock time that occurred twice: which reading is meant.
enum class DstChoice { Unset, On, Off };

// A clock time of day, 00:00 .. 23:59.
struct TClockTime {
    int Hour = 0;
    int Minute = 0;
    friend bool operator==(const TClockTime&, const TClockTime&) = default;
};

// A birth time as the user wrote it down.
struct TClockEntry {
    TGCDate Date;                     // civil Gregorian date on the clock
    TClockTime Clock;                 // time on the clock
    std::string Place;                // town as typed or chosen; empty when zone and longitude are given
    std::string Zone;                 // IANA zone of the clock; empty = the place's zone
    std::optional<double> Longitude;  // degrees, east positive; empty = the place's longitude
    SolarTime Solar = SolarTime::None;
    DstChoice Dst = DstChoice::Unset;  // only consulted for a repeated clock time

    friend bool operator==(const TClockEntry&, const TClockEntry&) = default;
};

// A birth or a target as entered.
struct TMoment {
    TEnteredDate Date;
    // The period as its hour item (1 early 子, 2 丑 .. 12 亥, 13 late 子);
    // 0 when no period is given.
    int HourItem = 0;
    // A clock time in place of the period. Its date is taken from Date (the
    // Gregorian date of Date), whatever its own Date field holds.
    std::optional<TClockEntry> Clock;

    friend bool operator==(const TMoment&, const TMoment&) = default;
};

// The period of a clock hour 0..23: 00:00-00:59 is early 子 and 23:00-23:59
// late 子; the other periods start at the odd hours, 丑 at 01:00.
constexpr int PeriodOfClockHour(int hour)
{
    if (hour <= 0) return 1;
    if (hour >= 23) return 13;
    return (hour + 1) / 2 + 1;
}

// The hour item of a period name with or without 時 (辰, 辰時, 早子, 夜子時);
// 子 alone is the early 子 period. Nothing for any other text.
std::optional<int> ParsePeriodName(std::string_view text);

// Table of the four transformations: the common table, or the 中州 school's
// (戊 科 右弼, 庚 科 太陰, 壬 科 左輔).
enum class TransformationRule : std::uint8_t { Default, Zhongzhou };
// Month number of a birth in a leap month: the month after it, the month it
// repeats, or split at day 15 (days 1-15 the repeated month, 16 on the next).
enum class LeapMonthRule : std::uint8_t { Next, Same, Split };
// Day of a birth in late 子 (23:00-23:59): its own day, or the next day's
// early 子.
enum class LateZiRule : std::uint8_t { SameDay, NextDay };

// The choices of one chart; a default-constructed value holds the choices
// the program has always made.
struct TChartRules {
    TransformationRule Transformations = TransformationRule::Default;
    LeapMonthRule LeapMonth = LeapMonthRule::Split;
    LateZiRule LateZi = LateZiRule::SameDay;

    friend bool operator==(const TChartRules&, const TChartRules&) = default;
};

enum class Gender : std::uint8_t { Male, Female };
enum class Plate : std::uint8_t { Heaven, Earth };
// The chart ordered: the natal chart or a chart projected to a target's
// decade, year, month, day or hour. The earth plate is a natal chart only.
enum class ChartKind : std::uint8_t { Natal, Decade, Year, Month, Day, Hour };

struct TChartOrder {
    TMoment Birth;
    // The target of a projected chart; empty for a natal chart and on the
    // earth plate.
    TMoment Target;
    ChartKind Kind = ChartKind::Natal;
    ::ziwei::Gender Gender = ::ziwei::Gender::Male;
    ::ziwei::Plate Plate = ::ziwei::Plate::Heaven;
    TChartRules Rules;
    // The script the chart's texts are read in; the request itself is the
    // same in both.
    TScript Script = TScript::Traditional;

    friend bool operator==(const TChartOrder&, const TChartOrder&) = default;
};

}  // namespace ziwei
