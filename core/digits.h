// Small numbers as decimal digits, both ways: the two-digit fields of dates,
// clock times and UTC offsets as written, and the short digit runs of a
// typed date or hour as read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ziwei {

// "05", "12", "123": at least two digits, a leading 0 for 0..9.
std::string TwoDigits(int v);

// "08:05": seconds after midnight as hours and minutes.
std::string HoursMinutesText(int secondsOfDay);

// "UTC+09:00", "UTC-03:30".
std::string UtcOffsetText(int seconds);

// A run of minDigits..maxDigits decimal digits (and nothing else) as a
// number; nothing for any other text.
std::optional<int> SmallNumber(std::string_view s, std::size_t minDigits, std::size_t maxDigits);

}  // namespace ziwei
