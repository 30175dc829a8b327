// The words of an entered moment, shared by every front end: the periods by
// name (their table is core/periods.h), the solar-time and summer-time
// choices as words, and dates and times of day as text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/birth_time.h"
#include "core/periods.h"
#include "core/request.h"
#include "ziwei/order.h"

namespace ziwei {

// PeriodOfClockHour, the period of a clock hour, and ParsePeriodName, the
// period of a name, are declared in ziwei/order.h.

// The solar-time choices as words: none, mean, true.
inline constexpr std::array<std::string_view, 3> SolarTimeWords{"none", "mean", "true"};
std::string_view SolarTimeWord(SolarTime s);
// A solar-time word, ASCII letter case ignored.
std::optional<SolarTime> ParseSolarTimeWord(std::string_view text);
// "on", "off", or empty for no choice.
std::string_view DstWord(DstChoice d);
// on or off, ASCII letter case ignored.
std::optional<DstChoice> ParseDstWord(std::string_view text);

// "2023-03-22": a Gregorian date with a four-digit year and two-digit month and day.
std::string GregorianText(const TGCDate& d);
// "08:05:09": seconds after midnight as a time of day.
std::string TimeOfDayText(int seconds);
// "116.4°E", "122.419°W": degrees east positive as a longitude with its
// side, to at most six significant digits.
std::string LongitudeText(double degrees);

}  // namespace ziwei
