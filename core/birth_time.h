// Birth time as people know it: a clock time read on a clock somewhere, turned
// into the date and the two-hour period that the chart uses. The clock's zone
// (with its history of offsets and summer time, from the time-zone database
// installed on the machine) gives the moment in UTC; the standard time of the
// zone, or optionally the mean or true solar time of the place's longitude,
// then picks the period. Every step is kept so that it can be shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/request.h"
#include "core/time_zones.h"
#include "ziwei/order.h"

namespace ziwei {

// SolarTime, DstChoice, TClockTime (a clock time of day) and TClockEntry (a
// birth time as the user wrote it down) are declared in ziwei/order.h.

// "HH:MM" or "H:MM" with the hour 0..23 and the minute 00..59; nothing for
// anything else. Pure; any bytes may be given.
std::optional<TClockTime> ParseClockTime(std::string_view text);
// "HH:MM".
std::string ClockTimeText(const TClockTime& t);

// Degrees written as a plain decimal number, east positive: an optional sign,
// digits, and optionally a point and more digits ("116.4", "-0.13", "+87").
// Nothing for anything else: blanks, exponents, hexadecimal, "inf". The range
// is not checked.
std::optional<double> ParseDecimalDegrees(std::string_view text);

// A local date and time of day to the second.
using TLocalTime = TCivilTime;

// How the clock time became a period: every step, for showing.
struct TBirthTime {
    TClockEntry Entry;
    std::string PlaceLabel;    // town taken, "Name, Region, Country"; empty without a place
    std::string PlaceName;     // its Chinese name where known, else its Latin name; empty without a place
    std::string Zone;          // zone of the clock
    int UtcOffsetSeconds = 0;  // offset of the clock at that moment, summer time included
    bool DstInForce = false;
    int DstSeconds = 0;                // amount of summer time in force (0 without), as the tz database gives it
    TLocalTime Standard;               // clock time less summer time
    double Longitude = 0;              // degrees east
    double EquationOfTimeMinutes = 0;  // true solar time only
    TLocalTime Solar;                  // mean or true solar time; equal to Standard without solar time
    TGCDate Date;                      // the date the chart uses (moved when the day changed)
    int Item = 0;                      // hour item 1 = early 子 .. 12 = 亥, 13 = late 子
    // Set when the local time lies within 5 minutes of the start or end of its
    // period: the neighbouring item and how far away its boundary is.
    int NearItem = 0;
    int NearSeconds = 0;
};

// Why a clock time gives no period.
enum class BirthTimeFault {
    BadClock,  // hour or minute out of range
    BadDate,   // date that does not exist or lies outside the calendar
    NoPlace,   // no zone/longitude and no place
    PlaceNotFound,
    PlaceAmbiguous,  // a part of one or more towns' names, which is not taken for a town
    UnknownZone,
    ZoneUnreadable,  // the time-zone database or the zone's file is missing or damaged
    BadLongitude,    // outside -180 .. 180
    SkippedTime,     // the clock jumped over this time
    RepeatedTime,    // the clock showed this time twice and no choice was given
    DateOutOfRange,  // the date moved outside the calendar
};

struct TBirthTimeError {
    BirthTimeFault Fault{};
    std::string Message;  // one line, English, saying what is wrong and what would do
};

// The derivation from a written-down birth time to the date and period.
std::variant<TBirthTime, TBirthTimeError> DeriveBirthTime(const TClockEntry& entry);

// The hour item 1..13 of a time of day given in seconds after midnight.
int HourItemOfSeconds(int seconds);

// The equation of time in seconds (apparent less mean solar time) at a moment
// given in seconds since 1970-01-01 00:00 UTC: the Greenwich hour angle of the
// true Sun, from the IAU's SOFA routines as ERFA provides them, less the mean
// solar time of Greenwich.
double EquationOfTimeSeconds(double utcSeconds);

}  // namespace ziwei
