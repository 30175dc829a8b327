// The clock-time options of ziwei-cli: a birth (or an hour chart's target)
// given as the time on a clock at a place, turned into the date and two-hour
// period by the core's derivation, and that derivation as JSON.
#pragma once

#include <string>
#include <string_view>

#include "cli/json_writer.h"
#include "core/birth_time.h"

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

// The clock options as typed, for the birth ("--clock", "--place" ..) or for
// the target ("--target-clock", "--target-place" ..).
struct ClockOptions {
    std::string Clock, Place, Zone, Longitude, Solar, Dst;
};

// The option names of one set: `target` picks the --target- forms.
struct ClockOptionNames {
    std::string_view Clock, Place, Zone, Longitude, Solar, Dst;
};
inline constexpr ClockOptionNames BirthClockNames{"--clock", "--place", "--tz", "--longitude", "--solar-time", "--dst"};
inline constexpr ClockOptionNames TargetClockNames{"--target-clock",     "--target-place",      "--target-tz",
                                                   "--target-longitude", "--target-solar-time", "--target-dst"};

// Declares one set of clock options on `app`, bound to `o`.
void AddClockOptions(CLI::App& app, ClockOptions& o, const ClockOptionNames& names);

// The derivation for the clock options on the Gregorian date `date`; throws
// UsageError with one line naming the option at fault.
TBirthTime DeriveClockOptions(const ClockOptions& o, const ClockOptionNames& names, const TGCDate& date);

// {"clockDate":"2000-01-15","clock":"00:20","place":"..","zone":"Asia/Shanghai",...}
void WriteBirthTimeJson(JsonWriter& w, const TBirthTime& t);

// A line for standard error when the local time of `t` lies within minutes
// of its period's edge, so that a clock a little off would give another
// chart; empty otherwise. `whose` is "birth" or "target".
std::string NearBoundaryNote(const TBirthTime& t, std::string_view whose);

}  // namespace ziwei::cli
