// The clocks of the world's time zones as the tz database records them.
//
// The offset of a clock at any moment comes from the system's compiled zone
// files, read through Abseil's time library: it reads each file whole,
// including the rule for the years after the last listed change, and refuses
// a file that does not parse. The amount of summer time in force comes from
// the database's source text (tzdata.zi, installed beside the compiled files),
// whose zone lines give the standard offset of each stretch of a zone's
// history; the compiled files only flag summer time. A zone's standard time is
// its lower offset: where the source counts winter as negative summer time
// (Ireland, Morocco), the winter offset is taken as standard and the summer
// offset as one hour of summer time.
//
// Both are looked for in the directory named by the TZDIR environment
// variable, or in /usr/share/zoneinfo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "core/request.h"

namespace ziwei {

// A clock's reading at one moment.
struct TClockReading {
    std::int64_t UtcSeconds = 0;  // the moment, in seconds since 1970-01-01 00:00 UTC
    int OffsetSeconds = 0;        // how far the clock runs ahead of UTC, summer time included
    int DstSeconds = 0;           // summer time in force: 0 or more

    friend bool operator==(const TClockReading&, const TClockReading&) = default;
};

enum class ClockTimeKind {
    Unique,    // the clock showed that time once
    Skipped,   // the clock jumped over it
    Repeated,  // the clock showed it twice
};

// What a clock time on a date meant in a zone.
struct TClockLookup {
    ClockTimeKind Kind = ClockTimeKind::Unique;
    // Unique: the reading, twice. Repeated: the first and the second reading.
    // Skipped: the clock just before and just after the jump, both at the
    // moment of the jump.
    TClockReading Earlier, Later;
};

// A date and time of day on a clock, to the second.
struct TCivilTime {
    TGCDate Date;
    int Seconds = 0;  // after that date's midnight, 0 .. 86399

    friend bool operator==(const TCivilTime&, const TCivilTime&) = default;
};

// The civil date and time `seconds` after 1970-01-01 00:00 of the same clock.
TCivilTime CivilTimeOfSeconds(std::int64_t seconds);
// Seconds from 1970-01-01 00:00 to that date and time on the same clock.
std::int64_t SecondsOfCivilTime(const TCivilTime& t);

class TTimeZone {
public:
    struct TData;
    explicit TTimeZone(std::shared_ptr<const TData> data);

    // The zone's name in the database ("Asia/Shanghai"); a link's target.
    const std::string& Name() const;
    // What the clock time `t` meant in this zone.
    TClockLookup Lookup(const TCivilTime& t) const;
    // The clock's reading at a moment.
    TClockReading At(std::int64_t utcSeconds) const;

private:
    std::shared_ptr<const TData> Data;
};

enum class TimeZoneFault {
    Unknown,    // the database has no zone of that name
    Unreadable  // the database or the zone's file is missing or damaged
};

struct TTimeZoneError {
    TimeZoneFault Fault{};
    std::string Message;  // one line
};

// The zone of that name, letter case ignored ("asia/shanghai" too). Only the
// database's own zone and link names are taken: not "localtime", not file
// paths, not the "posix/" and "right/" copies.
std::variant<TTimeZone, TTimeZoneError> LoadTimeZone(std::string_view name);

}  // namespace ziwei
