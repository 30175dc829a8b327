/*
 * Turns the values of an entered moment into words and, for periods and the two choices, words
 * back into values. The parsers return an empty optional for text they do not know, so the caller
 * decides what to do about it. Dates and times of day share one digit helper that writes into a
 * stack buffer and hands back the new end, which the next field continues from.
 */
#include "core/entry_words.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/ascii.h"

namespace ziwei {

namespace {

constexpr std::string_view TimeWord = "時";

// `v` written with at least `width` digits at `p`; the end of what was written.
char* PutDigits(char* p, int v, int width)
{
    char digits[12];
    char* const end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    // Width is a minimum: 7 at width 2 becomes "07", while 12345 at width 4 keeps its five digits.
    for (auto n = end - digits; n < width; ++n) *p++ = '0';
    for (char* q = digits; q != end; ++q) *p++ = *q;
    return p;
}

}  // namespace

std::optional<int> ParsePeriodName(std::string_view text)
{
    // The size test leaves a bare "時" as it is instead of cutting it down to an empty name.
    if (text.size() > TimeWord.size() && text.ends_with(TimeWord)) text.remove_suffix(TimeWord.size());
    // A plain 子 does not say early or late; it counts as item 1, the early one, before the table
    // is searched.
    if (text == "子") return 1;
    for (int item = 1; item <= PeriodCount; ++item)
        if (text == PeriodName(item)) return item;
    return std::nullopt;
}

std::string_view SolarTimeWord(SolarTime s) { return SolarTimeWords[static_cast<std::size_t>(s)]; }

std::optional<SolarTime> ParseSolarTimeWord(std::string_view text)
{
    for (std::size_t i = 0; i < SolarTimeWords.size(); ++i)
        if (EqualsIgnoringCase(text, SolarTimeWords[i])) return static_cast<SolarTime>(i);
    return std::nullopt;
}

std::string_view DstWord(DstChoice d)
{
    switch (d) {
    case DstChoice::On: return "on";
    case DstChoice::Off: return "off";
    default: return "";
    }
}

std::optional<DstChoice> ParseDstWord(std::string_view text)
{
    if (EqualsIgnoringCase(text, "on")) return DstChoice::On;
    if (EqualsIgnoringCase(text, "off")) return DstChoice::Off;
    return std::nullopt;
}

std::string GregorianText(const TGCDate& d)
{
    char buf[24];
    char* p = PutDigits(buf, d.Yr, 4);
    *p++ = '-';
    p = PutDigits(p, d.Mth, 2);
    *p++ = '-';
    p = PutDigits(p, d.Day, 2);
    return std::string(buf, p);
}

std::string TimeOfDayText(int seconds)
{
    char buf[40];
    char* p = PutDigits(buf, seconds / 3600, 2);
    *p++ = ':';
    // For 29109 seconds the hours take 28800, and the remaining 309 give 5 minutes here and 9
    // seconds below: "08:05:09".
    p = PutDigits(p, seconds % 3600 / 60, 2);
    *p++ = ':';
    p = PutDigits(p, seconds % 60, 2);
    return std::string(buf, p);
}

std::string LongitudeText(double degrees)
{
    char buf[48];
    // The sign is dropped here because the side letter carries it: -122.419 becomes "122.419°W",
    // and zero counts as east.
    const int n = std::snprintf(buf, sizeof buf, "%g", std::fabs(degrees));
    std::string s(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    return s + (degrees < 0 ? "°W" : "°E");
}

}  // namespace ziwei
