// Dates in the two calendars a chart is entered in: the Gregorian calendar
// and the Chinese lunisolar calendar of the lunar years 1864 to 2103.
#pragma once

#include <cstdint>

namespace ziwei {

// A Gregorian date; 0 in a field means "not set".
struct TGCDate {
    std::uint16_t Yr = 0;
    std::uint8_t Mth = 0;  // 1..12
    std::uint8_t Day = 0;  // 1..31

    friend bool operator==(const TGCDate&, const TGCDate&) = default;
};

// A lunar date. Yr is the lunar year number (the Gregorian year in which the
// lunar year begins); Leap marks the leap month that follows month Mth.
struct TLCDate {
    std::uint16_t Yr = 0;
    std::uint8_t Mth = 0;
    bool Leap = false;
    std::uint8_t Day = 0;

    friend bool operator==(const TLCDate&, const TLCDate&) = default;
};

// A date as entered; not yet checked against any calendar.
struct TEnteredDate {
    int Yr = 0;
    int Mth = 0;  // 0: a year alone
    int Day = 0;  // 0: a year, or a year and month, alone
    bool Lunar = false;
    bool Leap = false;  // the lunar month is that year's leap month

    friend bool operator==(const TEnteredDate&, const TEnteredDate&) = default;
};

// A date completed in both calendars, with the stem and branch of its lunar
// year and of its day, and its weekday (0 = Sunday .. 6 = Saturday).
struct TDateAnswer {
    TLCDate LC;
    TGCDate GC;
    std::uint8_t YrGon = 0, YrJi = 0;
    std::uint8_t DayGon = 0, DayJi = 0;
    std::uint8_t WeekDay = 0;
};

// Lunar to Gregorian, for a lunar date that exists in 1864..2103; throws
// Error for any other.
TGCDate LCToGC(const TLCDate& d);
// Gregorian to lunar, for a date that exists in 8 February 1864 .. 31
// December 2103; throws Error for any other.
TLCDate GCToLC(const TGCDate& d);

}  // namespace ziwei
