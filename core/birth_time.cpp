#include "core/birth_time.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <date/tz.h>

#include "core/ascii.h"
#include "core/calendar.h"
#include "core/places.h"

namespace ziwei {

namespace {

using std::chrono::seconds;
using SysSeconds = date::sys_seconds;
using LocalSeconds = date::local_seconds;

constexpr int DaySeconds = 86400;
// A period boundary closer than this to the local time is worth a note.
constexpr int NearBoundarySeconds = 5 * 60;

std::string Two(int v)
{
    std::string s = std::to_string(v);
    return v < 10 ? "0" + s : s;
}

std::string DateText(const TGCDate& d) { return std::to_string(d.Yr) + "-" + Two(d.Mth) + "-" + Two(d.Day); }

// "UTC+09:00", "UTC-03:30".
std::string OffsetText(seconds off)
{
    const long long s = off.count();
    const long long a = s < 0 ? -s : s;
    return std::string("UTC") + (s < 0 ? "-" : "+") + Two(static_cast<int>(a / 3600)) + ":" +
           Two(static_cast<int>(a % 3600 / 60));
}

std::string TimeOfDayText(long long secondsOfDay)
{
    return Two(static_cast<int>(secondsOfDay / 3600)) + ":" + Two(static_cast<int>(secondsOfDay % 3600 / 60));
}

TLocalTime ToLocalTime(LocalSeconds t)
{
    const auto day = date::floor<date::days>(t);
    const date::year_month_day ymd{day};
    return TLocalTime{TGCDate{static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
                              static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month())),
                              static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()))},
                      static_cast<int>((t - day).count())};
}

TBirthTimeError Fail(BirthTimeFault f, std::string message) { return TBirthTimeError{f, std::move(message)}; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The amount of summer time in force in `info`: its offset less the offset of
// the nearest earlier stretch of that zone without summer time. The compiled
// zone files only flag summer time, so its amount has to be found this way
// (it gives two hours for Britain's double summer time).
seconds DstAmount(const date::time_zone& zone, const date::sys_info& info)
{
    if (info.save == std::chrono::minutes{0}) return seconds{0};
    date::sys_info earlier = info;
    for (int step = 0; step < 1000 && earlier.begin > SysSeconds::min() + date::days{1}; ++step) {
        earlier = zone.get_info(earlier.begin - seconds{1});
        if (earlier.save == std::chrono::minutes{0}) return info.offset - earlier.offset;
    }
    // No stretch without summer time before it: take the amount as recorded.
    return info.save > std::chrono::minutes{1} ? seconds{info.save} : seconds{3600};
}

// The zone of that IANA name, letter case ignored ("asia/shanghai" too);
// nothing for a name the installed database does not know.
const date::time_zone* FindZone(const std::string& name)
{
    try {
        return date::locate_zone(name);
    } catch (const std::runtime_error&) {
    }
    const date::tzdb& db = date::get_tzdb();
    for (const date::time_zone& z : db.zones)
        if (EqualsIgnoringCase(z.name(), name)) return &z;
    return nullptr;
}

// Start and end (seconds after midnight) of the period of hour item `item`.
std::pair<int, int> PeriodSpan(int item)
{
    if (item == 1) return {0, 3600};
    if (item == 13) return {23 * 3600, DaySeconds};
    const int start = (2 * item - 3) * 3600;
    return {start, start + 2 * 3600};
}

}  // namespace

std::optional<TClockTime> ParseClockTime(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) return std::nullopt;
    auto digits = [](std::string_view s) {
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    const std::string_view hh = text.substr(0, colon), mm = text.substr(colon + 1);
    if (!digits(hh) || !digits(mm)) return std::nullopt;
    TClockTime t;
    std::from_chars(hh.data(), hh.data() + hh.size(), t.Hour);
    std::from_chars(mm.data(), mm.data() + mm.size(), t.Minute);
    if (t.Hour > 23 || t.Minute > 59) return std::nullopt;
    return t;
}

std::string ClockTimeText(const TClockTime& t) { return Two(t.Hour) + ":" + Two(t.Minute); }

int HourItemOfSeconds(int secs)
{
    const int h = secs / 3600;
    if (h <= 0) return 1;
    if (h >= 23) return 13;
    return (h + 1) / 2 + 1;
}

double EquationOfTimeMinutes(const TGCDate& utcDate, double utcHour)
{
    int dayOfYear = utcDate.Day;
    const auto lengths = GCMthDays(utcDate.Yr);
    for (int m = 1; m < utcDate.Mth; ++m) dayOfYear += lengths[static_cast<std::size_t>(m)];
    const double yearDays = IsGCLeapYr(utcDate.Yr) ? 366.0 : 365.0;
    const double g = 2.0 * std::numbers::pi / yearDays * (dayOfYear - 1 + (utcHour - 12.0) / 24.0);
    return 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) - 0.014615 * std::cos(2 * g) -
                     0.040849 * std::sin(2 * g));
}

std::variant<TBirthTime, TBirthTimeError> DeriveBirthTime(const TClockEntry& entry)
{
    using BF = BirthTimeFault;
    const TClockTime& clock = entry.Clock;
    if (clock.Hour < 0 || clock.Hour > 23 || clock.Minute < 0 || clock.Minute > 59)
        return Fail(BF::BadClock, "the clock time " + std::to_string(clock.Hour) + ":" + Two(clock.Minute) +
                                      " is not valid: give 00:00 to 23:59");
    if (!IsGCDateInRange(entry.Date))
        return Fail(BF::BadDate, "the date " + DateText(entry.Date) +
                                     " is not valid: Gregorian dates run from 1864-02-08 to 2103-12-31");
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
        if (!chosen.Place && chosen.Candidates.empty())
            return Fail(BF::PlaceNotFound, NoTownMatches(placeName) + ": give another name, or the zone and longitude");
        if (!chosen.Place) {
            std::string list;
            const std::size_t shown = std::min<std::size_t>(chosen.Candidates.size(), 8);
            for (std::size_t i = 0; i < shown; ++i) list += (i ? "; " : "") + PlaceLabel(places[chosen.Candidates[i]]);
            if (chosen.Candidates.size() > shown)
                list += "; and " + std::to_string(chosen.Candidates.size() - shown) + " more";
            return Fail(BF::PlaceAmbiguous, "no town is named '" + std::string(placeName) + "'; did you mean " + list +
                                                "? Give the town's full name");
        }
        const TPlace& p = *chosen.Place;
        r.PlaceLabel = PlaceLabel(p);
        r.PlaceName = p.Chinese.empty() ? p.Name : p.Chinese;
        if (r.Zone.empty()) r.Zone = p.Zone;
        r.Longitude = entry.Longitude.value_or(p.Longitude);
    } else {
        if (entry.Zone.empty() || !entry.Longitude)
            return Fail(BF::NoPlace, "give a place, or both the time zone and the longitude");
        r.Longitude = *entry.Longitude;
    }

    const date::time_zone* zone = FindZone(r.Zone);
    if (!zone)
        return Fail(BF::UnknownZone,
                    "the time zone '" + r.Zone + "' is not known: give an IANA zone such as Asia/Shanghai");
    r.Zone = std::string(zone->name());

    const LocalSeconds clockLocal = date::local_days{date::year{entry.Date.Yr} / entry.Date.Mth / entry.Date.Day} +
                                    std::chrono::hours{clock.Hour} + std::chrono::minutes{clock.Minute};
    const std::string at = ClockTimeText(clock) + " on " + DateText(entry.Date) + " in " + r.Zone;
    const date::local_info li = zone->get_info(clockLocal);
    date::sys_info info = li.first;
    if (li.result == date::local_info::nonexistent) {
        const auto before = ToLocalTime(LocalSeconds{(li.first.end + li.first.offset).time_since_epoch()});
        const auto after = ToLocalTime(LocalSeconds{(li.first.end + li.second.offset).time_since_epoch()});
        return Fail(BF::SkippedTime, "the clock time " + at + " did not exist: the clocks went forward from " +
                                         TimeOfDayText(before.Seconds) + " to " + TimeOfDayText(after.Seconds));
    }
    if (li.result == date::local_info::ambiguous) {
        const bool firstDst = li.first.save != std::chrono::minutes{0};
        const bool secondDst = li.second.save != std::chrono::minutes{0};
        auto reading = [](const date::sys_info& i) {
            return std::string(i.save != std::chrono::minutes{0} ? "summer time" : "standard time") + " (" +
                   OffsetText(i.offset) + ")";
        };
        switch (entry.Dst) {
        case DstChoice::Unset:
            return Fail(BF::RepeatedTime, "the clock time " + at + " occurred twice, first in " + reading(li.first) +
                                              ", then in " + reading(li.second) +
                                              ": say whether summer time was on or off");
        case DstChoice::On: info = (firstDst || !secondDst) ? li.first : li.second; break;
        case DstChoice::Off: info = (!secondDst || firstDst) ? li.second : li.first; break;
        }
    }

    const SysSeconds utc{clockLocal.time_since_epoch() - info.offset};
    const seconds dst = DstAmount(*zone, info);
    r.UtcOffsetSeconds = static_cast<int>(info.offset.count());
    r.DstInForce = info.save != std::chrono::minutes{0};
    r.DstSeconds = static_cast<int>(dst.count());
    r.Standard = ToLocalTime(clockLocal - dst);

    LocalSeconds solar = clockLocal - dst;
    if (entry.Solar != SolarTime::None) {
        double shift = r.Longitude * 240.0;  // 4 minutes of time per degree
        if (entry.Solar == SolarTime::True) {
            const auto utcDay = date::floor<date::days>(utc);
            const date::year_month_day ymd{utcDay};
            const TGCDate d{static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
                            static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month())),
                            static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()))};
            r.EquationOfTimeMinutes = EquationOfTimeMinutes(d, static_cast<double>((utc - utcDay).count()) / 3600.0);
            shift += r.EquationOfTimeMinutes * 60.0;
        }
        solar = LocalSeconds{utc.time_since_epoch() + seconds{std::llround(shift)}};
    }
    r.Solar = ToLocalTime(solar);
    r.Date = r.Solar.Date;
    if (!IsGCDateInRange(r.Date))
        return Fail(BF::DateOutOfRange, "the clock time " + at + " falls on " + DateText(r.Date) +
                                            ", outside the calendar's 1864-02-08 to 2103-12-31");
    r.Item = HourItemOfSeconds(r.Solar.Seconds);

    const auto [start, end] = PeriodSpan(r.Item);
    if (r.Solar.Seconds - start <= NearBoundarySeconds) {
        r.NearItem = r.Item == 1 ? 13 : r.Item - 1;
        r.NearSeconds = r.Solar.Seconds - start;
    } else if (end - r.Solar.Seconds <= NearBoundarySeconds) {
        r.NearItem = r.Item == 13 ? 1 : r.Item + 1;
        r.NearSeconds = end - r.Solar.Seconds;
    }
    return r;
}

}  // namespace ziwei
