// The thirteen periods of the day by hour item, with their clock spans, and
// the period of a clock hour. The clock-time step and the words of an
// entered moment both read this table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ziwei {

// One period of the day: its name and the clock span it covers.
struct TPeriod {
    std::string_view Name;
    std::string_view Span;
};

// The periods by hour item: 1 early 子, 2 丑 .. 12 亥, 13 late 子 (index 0 is
// no period). Early and late 子 share the branch 子 but fall on either side
// of midnight.
inline constexpr int PeriodCount = 13;
// clang-format off
inline constexpr std::array<TPeriod, PeriodCount + 1> Periods{{
    {"", ""},
    {"早子", "00:00-01:00"}, {"丑", "01:00-03:00"}, {"寅", "03:00-05:00"}, {"卯", "05:00-07:00"},
    {"辰", "07:00-09:00"},   {"巳", "09:00-11:00"}, {"午", "11:00-13:00"}, {"未", "13:00-15:00"},
    {"申", "15:00-17:00"},   {"酉", "17:00-19:00"}, {"戌", "19:00-21:00"}, {"亥", "21:00-23:00"},
    {"夜子", "23:00-24:00"},
}};
// clang-format on

// The name of hour item 1..13 (早子, 丑 .. 亥, 夜子); empty for any other number.
constexpr std::string_view PeriodName(int item)
{
    return item >= 1 && item <= PeriodCount ? Periods[static_cast<std::size_t>(item)].Name : std::string_view();
}
// "07:00-09:00" for 辰; empty for a number outside 1..13.
constexpr std::string_view PeriodSpan(int item)
{
    return item >= 1 && item <= PeriodCount ? Periods[static_cast<std::size_t>(item)].Span : std::string_view();
}

}  // namespace ziwei
