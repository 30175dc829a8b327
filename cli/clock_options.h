// The clock-time options of ziwei-cli: a birth (or an hour chart's target)
// given as the time on a clock at a place, turned into the date and two-hour
// period by the core's derivation.
#pragma once

#include <string>
#include <string_view>

#include "cli/json_writer.h"
#include "core/birth_time.h"
#include "core/moment.h"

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
inline constexpr ClockOptionNames PartnerClockNames{"--with-clock",     "--with-place",      "--with-tz",
                                                    "--with-longitude", "--with-solar-time", "--with-dst"};

// Declares one set of clock options on `app`, bound to `o`.
void AddClockOptions(CLI::App& app, ClockOptions& o, const ClockOptionNames& names);

// The clock entry the options give (its date is set by the moment it goes
// into); throws UsageError naming an option whose value is not valid.
TClockEntry ClockEntryOf(const ClockOptions& o, const ClockOptionNames& names);

// Throws the UsageError of a clock time that gives no period, naming the
// option at fault.
[[noreturn]] void ThrowClockRefusal(const TMomentRefusal& refusal, const ClockOptionNames& names);

// A line for standard error when the local time of `t` lies within minutes
// of its period's edge, so that a clock a little off would give another
// chart; empty otherwise. `whose` is "birth" or "target".
std::string NearBoundaryNote(const TBirthTime& t, std::string_view whose);

}  // namespace ziwei::cli
