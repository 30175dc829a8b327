/*
 * Turns a clock time written down by a user into the date and hour item of a chart.
 * DeriveBirthTime checks the entry, settles zone and longitude from the town or from the entry
 * itself, and has the zone turn the clock time into a UTC moment. From there it takes either the
 * clock time less summer time or the solar time of the longitude, and picks the period from that.
 * The first step that fails ends the work, and its fault and message are returned as a value. The
 * two parsers stand apart from this path and only turn text into numbers.
 */
#include "core/birth_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "core/ascii.h"
#include "core/calendar.h"
#include "core/digits.h"
#include "core/periods.h"
#include "core/places.h"

namespace ziwei {

namespace {

constexpr int DaySeconds = 86400;
// A period boundary closer than this to the local time is worth a note.
constexpr int NearBoundarySeconds = 5 * 60;

TLocalTime ToLocalTime(std::int64_t seconds) { return CivilTimeOfSeconds(seconds); }

TBirthTimeError Fail(BirthTimeFault f, std::string message) { return TBirthTimeError{f, std::move(message)}; }

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Start and end (seconds after midnight) of the period of hour item `item`.
std::pair<int, int> PeriodSeconds(int item)
{
    // Items 1 and 13 are the two halves of the 子 period, parted at midnight, so each lasts one
    // hour and not two.
    if (item == 1) return {0, 3600};
    if (item == 13) return {23 * 3600, DaySeconds};
    // Item 2 gives 1 * 3600, so 01:00 to 03:00; item 12 gives 21 * 3600, so 21:00 to 23:00. The
    // end is the first second of the next period.
    const int start = (2 * item - 3) * 3600;
    return {start, start + 2 * 3600};
}

}  // namespace

std::optional<TClockTime> ParseClockTime(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // One or two characters before the colon and exactly two after it: "9:05" has its colon at 1
    // and size 4 and passes, "9:5" has size 3 and fails.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return std::nullopt;
    auto digits = [](std::string_view s) {
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    const std::string_view hh = text.substr(0, colon), mm = text.substr(colon + 1);
    if (!digits(hh) || !digits(mm)) return std::nullopt;
    TClockTime t;
    // The results of from_chars need no check: both parts are already known to be one or two
    // digits.
    std::from_chars(hh.data(), hh.data() + hh.size(), t.Hour);
    std::from_chars(mm.data(), mm.data() + mm.size(), t.Minute);
    if (t.Hour > 23 || t.Minute > 59) return std::nullopt;
    return t;
}

std::string ClockTimeText(const TClockTime& t) { return TwoDigits(t.Hour) + ":" + TwoDigits(t.Minute); }

// The form is checked by hand before from_chars runs, because from_chars alone would also take
// "inf", "nan", ".5" and "5.".
std::optional<double> ParseDecimalDegrees(std::string_view text)
{
    std::string_view number = text;
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    // Without a point, "1" stands in so that the digit check passes. "5." leaves an empty fraction
    // and fails, and a second point lands in the fraction and fails too.
    const std::string_view fraction = point == std::string_view::npos ? "1" : number.substr(point + 1);
    auto digits = [](std::string_view s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(fraction)) return std::nullopt;
    // The text cannot be empty here, since the whole part has at least one digit.
    if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no plus sign
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Periods begin and end on full hours, so dropping minutes and seconds loses nothing: 3599 is
// still hour 0, 3600 is hour 1.
int HourItemOfSeconds(int secs) { return PeriodOfClockHour(secs / 3600); }

namespace {

// Terrestrial less universal time (delta T) in seconds in the year `y` (with
// fraction): the polynomials of Espenak and Meeus (Five Millennium Canon of
// Solar Eclipses, 2006) for 1860..2150. Each second of error moves the Sun by
// 1/366 s of right ascension against the clock.
double DeltaTSeconds(double y)
{
    // The first test that holds picks the polynomial, so the tests must stay in rising order. Each
    // piece counts t from its own base year: for 2000 the piece below 2005 has t = 0 and gives
    // 63.86 s.
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * t * t * t * t +
               t * t * t * t * t / 233174;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // Here u counts centuries from 1820. The last term makes the curve meet the piece before it:
    // at 2050 both give about 93.0 s.
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

}  // namespace

double EquationOfTimeSeconds(double utcSeconds)
{
    // Civil time is taken as universal time UT1: they keep within 0.9 s.
    constexpr double Unix = 2440587.5;  // Julian date of 1970-01-01 00:00
    // Dates are passed to ERFA in two parts, the fixed Unix epoch and the days since, which keeps
    // more precision than one large Julian date. The Earth's place needs terrestrial time (tt),
    // while the Earth's rotation needs universal time (days); do not swap them.
    const double days = utcSeconds / ERFA_DAYSEC;
    const double tt = days + DeltaTSeconds(1970.0 + days / 365.2425) / ERFA_DAYSEC;

    // The Sun seen from the Earth's centre: the Earth's heliocentric place
    // turned round, displaced by aberration (the Earth's barycentric velocity
    // in units of the speed of light), then referred to the true equator and
    // the celestial intermediate origin of the date.
    double heliocentric[2][3], barycentric[2][3];
    eraEpv00(Unix, tt, heliocentric, barycentric);
    double toSun[3], direction[3], distance = 0;
    eraSxp(-1.0, heliocentric[0], toSun);
    eraPn(toSun, &distance, direction);
    double velocity[3];
    // eraEpv00 gives velocity in au per day; ERFA_AULT is the light time of one au in seconds, so
    // the product is a fraction of the speed of light, about 0.0001.
    eraSxp(ERFA_AULT / ERFA_DAYSEC, barycentric[1], velocity);
    const double speed = eraPm(velocity);
    double apparent[3];
    eraAb(direction, velocity, distance, std::sqrt(1.0 - speed * speed), apparent);
    double toIntermediate[3][3], intermediate[3];
    eraC2i06a(Unix, tt, toIntermediate);
    eraRxp(toIntermediate, apparent, intermediate);

    // Greenwich hour angle of the Sun from the Earth rotation angle; true
    // solar time is that angle plus 12 hours, mean solar time the time of day.
    const double hourAngle = eraEra00(Unix, days) - std::atan2(intermediate[1], intermediate[0]);
    // Flooring keeps the fraction positive before 1970 as well: -0.25 days gives 0.75, which is
    // 18:00.
    const double dayFraction = days - std::floor(days);
    // eraAnpm brings the angle into -pi to pi; otherwise a small difference could come out nearly
    // a whole day off.
    const double equation = eraAnpm(hourAngle + ERFA_DPI - ERFA_D2PI * dayFraction);
    // A full turn is 86400 s, so 0.01 radian is about 137.5 s.
    return equation / ERFA_D2PI * ERFA_DAYSEC;
}

std::variant<TBirthTime, TBirthTimeError> DeriveBirthTime(const TClockEntry& entry)
{
    using BF = BirthTimeFault;
    const TClockTime& clock = entry.Clock;
    if (clock.Hour < 0 || clock.Hour > 23 || clock.Minute < 0 || clock.Minute > 59)
        return Fail(BF::BadClock, "the clock time " + std::to_string(clock.Hour) + ":" + TwoDigits(clock.Minute) +
                                      " is not valid: give 00:00 to 23:59");
    if (!IsGCDateInRange(entry.Date))
        return Fail(BF::BadDate, "the date " + GCDateText(entry.Date) + " is not valid: Gregorian dates run from " +
                                     GregorianSpanText());
    // The condition is written as a negated range so that NaN, which fails every comparison, is
    // refused too.
    if (entry.Longitude && !(*entry.Longitude >= -180.0 && *entry.Longitude <= 180.0))
        return Fail(BF::BadLongitude, "the longitude " + std::to_string(*entry.Longitude) +
                                          " is not valid: give degrees from -180 (west) to 180 (east)");

    TBirthTime r;
    r.Entry = entry;
    r.Zone = entry.Zone;
    const std::string_view placeName = Trimmed(entry.Place);
    if (!placeName.empty()) {
        const auto& places = Gazetteer();
        const TPlaceChoice chosen = ChoosePlace(placeName, places);
        // No place and no candidates means nothing matched; candidates without a place mean the
        // name only matched in part, and the user must choose.
        if (!chosen.Place && chosen.Candidates.empty())
            return Fail(BF::PlaceNotFound, NoTownMatches(placeName) + ": give another name, or the zone and longitude");
        if (!chosen.Place) {
            std::string list;
            // At most eight towns are listed: ten candidates give eight labels and "and 2 more".
            const std::size_t shown = std::min<std::size_t>(chosen.Candidates.size(), 8);
            for (std::size_t i = 0; i < shown; ++i) list += (i ? "; " : "") + PlaceLabel(places[chosen.Candidates[i]]);
            if (chosen.Candidates.size() > shown)
                list += "; and " + std::to_string(chosen.Candidates.size() - shown) + " more";
            return Fail(BF::PlaceAmbiguous, "no town is named '" + std::string(placeName) + "'; did you mean " + list +
                                                "? Give the town's full name");
        }
        const TPlace& p = *chosen.Place;
        r.PlaceLabel = PlaceLabel(p);
        r.PlaceName = ChineseOrLatinName(p);
        // What the user entered wins: the town fills in the zone and the longitude only where they
        // were left out.
        if (r.Zone.empty()) r.Zone = p.Zone;
        r.Longitude = entry.Longitude.value_or(p.Longitude);
    } else {
        // Both are required even when no solar time is asked for.
        if (entry.Zone.empty() || !entry.Longitude)
            return Fail(BF::NoPlace, "give a place, or both the time zone and the longitude");
        r.Longitude = *entry.Longitude;
    }

    auto loaded = LoadTimeZone(r.Zone);
    if (const auto* err = std::get_if<TTimeZoneError>(&loaded))
        return Fail(err->Fault == TimeZoneFault::Unknown ? BF::UnknownZone : BF::ZoneUnreadable, err->Message);
    // This refers into `loaded`, which must stay alive for as long as the zone is used.
    const TTimeZone& zone = std::get<TTimeZone>(loaded);
    r.Zone = zone.Name();

    const TLocalTime clockLocal{entry.Date, clock.Hour * 3600 + clock.Minute * 60};
    const std::string at = ClockTimeText(clock) + " on " + GCDateText(entry.Date) + " in " + r.Zone;
    const TClockLookup lookup = zone.Lookup(clockLocal);
    // This reading stands when the clock time occurred once; a skipped time returns below, and a
    // repeated one may replace it.
    TClockReading reading = lookup.Earlier;
    if (lookup.Kind == ClockTimeKind::Skipped) {
        // UTC plus a reading's own offset is what the clock shows under that reading, which gives
        // the two ends of the gap for the message.
        const auto before = ToLocalTime(lookup.Earlier.UtcSeconds + lookup.Earlier.OffsetSeconds);
        const auto after = ToLocalTime(lookup.Later.UtcSeconds + lookup.Later.OffsetSeconds);
        return Fail(BF::SkippedTime, "the clock time " + at + " did not exist: the clocks went forward from " +
                                         HoursMinutesText(before.Seconds) + " to " + HoursMinutesText(after.Seconds));
    }
    if (lookup.Kind == ClockTimeKind::Repeated) {
        const TClockReading& first = lookup.Earlier;
        const TClockReading& second = lookup.Later;
        auto describe = [](const TClockReading& i) {
            return std::string(i.DstSeconds > 0 ? "summer time" : "standard time") + " (" +
                   UtcOffsetText(i.OffsetSeconds) + ")";
        };
        // The summer time choice is consulted only for a repeated time; otherwise the zone alone
        // decides.
        switch (entry.Dst) {
        case DstChoice::Unset:
            return Fail(BF::RepeatedTime, "the clock time " + at + " occurred twice, first in " + describe(first) +
                                              ", then in " + describe(second) +
                                              ": say whether summer time was on or off");
        // On takes the reading with more summer time and Off the one with less. When both have the
        // same amount, On keeps the earlier and Off the later, so the two choices still tell the
        // readings apart.
        case DstChoice::On: reading = first.DstSeconds >= second.DstSeconds ? first : second; break;
        case DstChoice::Off: reading = second.DstSeconds <= first.DstSeconds ? second : first; break;
        }
    }

    const std::int64_t utc = reading.UtcSeconds;
    const std::int64_t clockSeconds = SecondsOfCivilTime(clockLocal);
    r.UtcOffsetSeconds = reading.OffsetSeconds;
    r.DstInForce = reading.DstSeconds > 0;
    r.DstSeconds = reading.DstSeconds;
    r.Standard = ToLocalTime(clockSeconds - reading.DstSeconds);

    // Without solar time this equals Standard: 00:30 with 3600 s of summer time becomes 23:30 of
    // the day before.
    std::int64_t solar = clockSeconds - reading.DstSeconds;
    if (entry.Solar != SolarTime::None) {
        // The shift is added to UTC, not to the clock time, so zone and summer time play no part
        // in it. Longitude 116.4 gives 27936 s, or 7:45:36; western longitudes give a negative
        // shift.
        double shift = r.Longitude * 240.0;  // 4 minutes of time per degree
        if (entry.Solar == SolarTime::True) {
            const double equation = EquationOfTimeSeconds(static_cast<double>(utc));
            r.EquationOfTimeMinutes = equation / 60.0;
            shift += equation;
        }
        // The period is chosen on the exact time: the whole seconds are those
        // begun, so that the time shown always lies in the period chosen.
        solar = utc + static_cast<std::int64_t>(std::floor(shift));
    }
    r.Solar = ToLocalTime(solar);
    r.Date = r.Solar.Date;
    // The entered date was in range, but the shift can carry it over either end of the calendar,
    // so the resulting date is checked again.
    if (!IsGCDateInRange(r.Date))
        return Fail(BF::DateOutOfRange, "the clock time " + at + " falls on " + GCDateText(r.Date) +
                                            ", outside the calendar's " + GregorianSpanText());
    r.Item = HourItemOfSeconds(r.Solar.Seconds);

    const auto [start, end] = PeriodSeconds(r.Item);
    // Periods last an hour or more, so a time cannot be near both ends. 13:04 lies in item 8,
    // which starts at 13:00: NearItem is 7 and NearSeconds 240. Items wrap round at midnight, so
    // 13 comes before 1.
    if (r.Solar.Seconds - start <= NearBoundarySeconds) {
        r.NearItem = r.Item == 1 ? 13 : r.Item - 1;
        r.NearSeconds = r.Solar.Seconds - start;
    } else if (end - r.Solar.Seconds <= NearBoundarySeconds) {
        // 14:56 is 240 s before the end of item 8, so NearItem is 9.
        r.NearItem = r.Item == 13 ? 1 : r.Item + 1;
        r.NearSeconds = end - r.Solar.Seconds;
    }
    return r;
}

}  // namespace ziwei
