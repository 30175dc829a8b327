/*
 * Formats and parses short digit fields, offsets building on clock text.
 */
#include "core/digits.h"

#include <cstdlib>

namespace ziwei {

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string HoursMinutesText(int secondsOfDay)
{
    return TwoDigits(secondsOfDay / 3600) + ":" + TwoDigits(secondsOfDay % 3600 / 60);
}

std::string UtcOffsetText(int seconds)
{
    // Split as a magnitude, since division keeps the sign: -12600 becomes 12600, then 03:30.
    const int a = std::abs(seconds);
    return std::string("UTC") + (seconds < 0 ? "-" : "+") + HoursMinutesText(a);
}

std::optional<int> SmallNumber(std::string_view s, std::size_t minDigits, std::size_t maxDigits)
{
    // The empty test matters when minDigits is 0: no digits would otherwise read as 0.
    if (s.empty() || s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace ziwei
