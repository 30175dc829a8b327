/*
 * Declares the clock-time options, reads what was typed into a TClockEntry, and words the refusals
 * and notes that come of it. One ClockOptionNames set serves the birth, the target or the partner,
 * and the same set must go to AddClockOptions, ClockEntryOf and ThrowClockRefusal so that messages
 * name the option the user typed. AddClockOptions only binds strings; their values are read by
 * ClockEntryOf once the command line is parsed. Faults that need the place or zone looked up come
 * back later as a TMomentRefusal, which ThrowClockRefusal turns into an exception.
 */
#include "cli/clock_options.h"

#include <cstdlib>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"
#include "core/entry_words.h"

namespace ziwei::cli {

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Degrees as a decimal number, east positive ("87.6", "-0.1257").
double ParseLongitude(const std::string& text, std::string_view option)
{
    const std::optional<double> v = ParseDecimalDegrees(text);
    if (!v)
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is not a longitude: give degrees as a decimal number, east positive (116.4, -0.13)");
    // Both ends are allowed: 180 passes and 180.5 is refused.
    if (*v < -180.0 || *v > 180.0)
        throw UsageError(std::string(option) + " " + Quoted(text) +
                         " is out of range: longitudes run from -180 (west) to 180 (east)");
    return *v;
}

}  // namespace

// CLI11 writes into the strings of `o` while parsing, so `o` must outlive the parse of `app`.
void AddClockOptions(CLI::App& app, ClockOptions& o, const ClockOptionNames& n)
{
    // The set is recognised by its clock option's name alone; one that is neither the target's nor
    // the partner's is worded as the birth.
    const bool target = n.Clock == TargetClockNames.Clock;
    const bool partner = n.Clock == PartnerClockNames.Clock;
    const std::string whose = target ? "target" : partner ? "partner's birth" : "birth";
    app.add_option(std::string(n.Clock), o.Clock,
                   whose + " time HH:MM (or H:MM) on the clock (instead of " +
                       (target    ? "--target-hour or --target-hour-item"
                        : partner ? "--with-hour or --with-hour-item"
                                  : "--hour or --hour-item") +
                       "), with a place or a zone and longitude")
        ->type_name("HH:MM");
    app.add_option(std::string(n.Place), o.Place, "town of the " + whose + " (English or Chinese name)")
        ->type_name("NAME");
    app.add_option(std::string(n.Zone), o.Zone,
                   "IANA time zone of the clock, as the tz database names it (default: the town's)")
        ->type_name("ZONE");
    app.add_option(std::string(n.Longitude), o.Longitude,
                   "longitude in decimal degrees, east positive (default: the town's)")
        ->type_name("DEG");
    app.add_option(std::string(n.Solar), o.Solar, "period by standard time (none, default), mean or true solar time")
        ->type_name("SOLAR");
    app.add_option(std::string(n.Dst), o.Dst, "for a clock time that occurred twice: summer time on or off")
        ->type_name("on|off");
}

TClockEntry ClockEntryOf(const ClockOptions& o, const ClockOptionNames& n)
{
    TClockEntry e;
    // The clock time is parsed unconditionally, unlike the options below, so this is for callers
    // that know it was given.
    const auto clock = ParseClockTime(o.Clock);
    if (!clock)
        throw UsageError(std::string(n.Clock) + " " + Quoted(o.Clock) +
                         " is not a clock time: give HH:MM from 00:00 to 23:59");
    e.Clock = *clock;
    // Place and zone are copied as typed; whether they exist is settled when the moment is
    // derived, not here.
    e.Place = o.Place;
    e.Zone = o.Zone;
    // An empty string means the option was not given and leaves the entry's default in place.
    // Testing the text and not the number keeps a typed longitude of 0 distinct from none.
    if (!o.Longitude.empty()) e.Longitude = ParseLongitude(o.Longitude, n.Longitude);
    if (!o.Solar.empty()) {
        const auto solar = ParseSolarTimeWord(o.Solar);
        if (!solar)
            throw UsageError(std::string(n.Solar) + " " + Quoted(o.Solar) + " is not valid: give none, mean or true");
        e.Solar = *solar;
    }
    if (!o.Dst.empty()) {
        const auto dst = ParseDstWord(o.Dst);
        if (!dst) throw UsageError(std::string(n.Dst) + " " + Quoted(o.Dst) + " is not valid: give on or off");
        e.Dst = *dst;
    }
    return e;
}

void ThrowClockRefusal(const TMomentRefusal& no, const ClockOptionNames& n)
{
    // Every branch throws, as [[noreturn]] promises. The default keeps that true for faults
    // without a case of their own and blames the clock option.
    switch (no.ClockFault) {
    case BirthTimeFault::NoPlace:
        throw UsageError(std::string(n.Clock) + " needs " + std::string(n.Place) + ", or both " + std::string(n.Zone) +
                         " and " + std::string(n.Longitude));
    case BirthTimeFault::RepeatedTime:
        // The refusal's message is continued by this ending, as in "... with --dst on or --dst
        // off", so it must read on without a full stop.
        throw UsageError(std::string(n.Clock) + ": " + no.Message + " with " + std::string(n.Dst) + " on or " +
                         std::string(n.Dst) + " off");
    case BirthTimeFault::PlaceNotFound:
    case BirthTimeFault::PlaceAmbiguous: throw UsageError(std::string(n.Place) + ": " + no.Message);
    case BirthTimeFault::UnknownZone: throw UsageError(std::string(n.Zone) + ": " + no.Message);
    case BirthTimeFault::ZoneUnreadable: throw std::runtime_error(no.Message);  // the system's fault: status 1
    default: throw UsageError(std::string(n.Clock) + ": " + no.Message);
    }
}

std::string NearBoundaryNote(const TBirthTime& t, std::string_view whose)
{
    // A NearItem of 0 means that no other period is close by.
    if (t.NearItem == 0) return {};
    // Seconds are rounded up to whole minutes: 61 seconds reads as 2 min, and 1 second as 1 min,
    // not 0. Mean and true solar time are both called "solar".
    return "ziwei-cli: note: the " + std::string(whose) + " time " + TimeOfDayText(t.Solar.Seconds) + " (" +
           (t.Entry.Solar == SolarTime::None ? "standard" : "solar") + " time) lies " +
           std::to_string((t.NearSeconds + 59) / 60) + " min from the " + std::string(PeriodName(t.NearItem)) +
           " period; the chart uses " + std::string(PeriodName(t.Item)) + "\n";
}

}  // namespace ziwei::cli
