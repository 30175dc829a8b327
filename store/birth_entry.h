// A person's birth exactly as it was entered: a lunar or Gregorian date and
// either the two-hour period picked in the hour dialog or a clock time with
// its place. Kept as entered, not as computed pillars, so that a chart
// recomputed from it later goes through the same steps as the first one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/birth_time.h"
#include "core/moment.h"
#include "core/request.h"

namespace ziwei::store {

using ziwei::DstChoice;
using ziwei::SolarTime;

// A birth given as a clock time: the clock reading, where the clock was, and
// the choices that turn it into the period the chart uses. The zone and the
// longitude are kept as they were settled when the birth was entered (from
// the town chosen, or given directly), so that a later chart does not depend
// on the list of towns.
struct TClockBirth {
    int Hour = 0;          // 0..23
    int Minute = 0;        // 0..59
    std::string Place;     // the town chosen; empty when zone and longitude were given directly
    std::string Zone;      // IANA zone of the clock
    double Longitude = 0;  // degrees east
    SolarTime Solar = SolarTime::None;
    DstChoice Dst = DstChoice::Unset;

    friend bool operator==(const TClockBirth&, const TClockBirth&) = default;
};

struct TBirthEntry {
    bool Lunar = false;  // the date is a lunar date (Year is the lunar year number)
    int Year = 0, Month = 0, Day = 0;
    bool Leap = false;  // the lunar month is the leap month
    // The two-hour period as the hour dialog numbers it (1 early 子, 2 丑 ..
    // 12 亥, 13 late 子); 0 when the birth was given as a clock time.
    int HourItem = 0;
    std::optional<TClockBirth> Clock;

    friend bool operator==(const TBirthEntry&, const TBirthEntry&) = default;
};

// Why the entry cannot stand for a birth (a date outside the calendar, a leap
// flag on a month that is not that year's leap month, a period outside 1..13,
// a clock reading outside 00:00..23:59, a longitude outside -180..180, or a
// clock time that gives no period: an unknown zone or town, a time the clock
// skipped, a repeated time without a summer-time choice); empty when it can.
// The one check of a birth, for every way a birth is entered or stored;
// std::runtime_error when the time-zone database cannot be read.
std::string BirthProblem(const TBirthEntry& birth);

// The entry as an entered moment, for FillBirth: a clock time with the zone
// and longitude settled when it was entered.
TMoment MomentOf(const TBirthEntry& birth);

// The entry of a birth entered as `entered`: its date in the calendar it was
// entered in, and its period, or its clock time with the zone and longitude
// that `settled` (the clock time's way to its period, as FillBirth gave it)
// found for it, so that a later chart does not depend on the list of towns.
TBirthEntry BirthEntryOf(const TMoment& entered, const std::optional<TBirthTime>& settled);

// "1984-01-01" style text of the entered date (four-digit year, two-digit
// month and day), as the command line takes it.
std::string EnteredDateText(const TBirthEntry& birth);

}  // namespace ziwei::store
