#include "store/birth_entry.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <variant>

#include "core/calendar.h"
#include "core/date_entry.h"

namespace ziwei::store {

namespace {

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The completed date of an entry whose date fields are known to be valid.
std::optional<TDateAnswer> CompleteEntered(const TBirthEntry& b)
{
    if (b.Lunar)
        return CompleteLunarDate(TLCDate{static_cast<std::uint16_t>(b.Year), static_cast<std::uint8_t>(b.Month), b.Leap,
                                         static_cast<std::uint8_t>(b.Day)});
    return CompleteGregorianDate(TGCDate{static_cast<std::uint16_t>(b.Year), static_cast<std::uint8_t>(b.Month),
                                         static_cast<std::uint8_t>(b.Day)});
}

std::string DateProblem(const TBirthEntry& b)
{
    const std::string what = (b.Lunar ? "lunar date " : "Gregorian date ") + EnteredDateText(b);
    if (b.Month < 1 || b.Month > 12) return what + " has no month " + std::to_string(b.Month);
    if (b.Lunar) {
        if (!IsLCYrInRange(b.Year)) return what + " is out of range: lunar years run 1864-2103";
        if (b.Leap && LeapMthOf(static_cast<std::uint16_t>(b.Year)) != b.Month)
            return what + ": month " + std::to_string(b.Month) + " of lunar year " + std::to_string(b.Year) +
                   " is not a leap month";
        const int days = LCMthDays(static_cast<std::uint16_t>(b.Year), static_cast<std::uint8_t>(b.Month), b.Leap);
        if (b.Day < 1 || b.Day > days) return what + " does not exist";
    } else {
        if (b.Leap) return what + ": only a lunar month can be a leap month";
        if (b.Year < 1 || b.Year > 9999) return what + " is out of range";
        if (b.Day < 1 || b.Day > GCMthDays(b.Year)[static_cast<std::size_t>(b.Month)]) return what + " does not exist";
    }
    if (!CompleteEntered(b))
        return what + " is out of range: the calendar runs from 1864-02-08 to 2103-12-31 (lunar 1864-1-1 to 2103-12-3)";
    return {};
}

}  // namespace

std::string_view PeriodName(int item)
{
    static constexpr std::array<std::string_view, 14> Names{"",   "早子", "丑", "寅", "卯", "辰", "巳",
                                                            "午", "未",   "申", "酉", "戌", "亥", "夜子"};
    return item >= 1 && item <= 13 ? Names[static_cast<std::size_t>(item)] : std::string_view();
}

std::string EnteredDateText(const TBirthEntry& b)
{
    std::string y = std::to_string(b.Year);
    while (y.size() < 4) y.insert(y.begin(), '0');
    return y + "-" + Two(b.Month) + "-" + Two(b.Day);
}

namespace {

// The parts of an entry that can be checked by looking at it alone.
std::string EntryProblem(const TBirthEntry& b)
{
    if (std::string p = DateProblem(b); !p.empty()) return p;
    if (!b.Clock) {
        if (b.HourItem < 1 || b.HourItem > 13) return "the hour period must be 1-13, not " + std::to_string(b.HourItem);
        return {};
    }
    const TClockBirth& c = *b.Clock;
    if (b.HourItem != 0) return "a birth given as a clock time has no hour period of its own";
    if (c.Hour < 0 || c.Hour > 23 || c.Minute < 0 || c.Minute > 59)
        return "the clock time " + Two(c.Hour) + ":" + Two(c.Minute) + " is not a time of day (00:00-23:59)";
    if (!(std::isfinite(c.Longitude) && c.Longitude >= -180.0 && c.Longitude <= 180.0))
        return "the longitude must lie from -180 to 180 degrees";
    if (c.Zone.empty()) return "a clock time needs the time zone of the clock";
    return {};
}

}  // namespace

// A birth is sound exactly when it can be filled into a request: every place
// that stores or charts a birth (adding, importing, editing, charting a
// stored person) asks the same question, so none can keep a birth another
// refuses.
std::string BirthProblem(const TBirthEntry& b)
{
    TChartRequest scratch;
    try {
        FillBirth(b, scratch);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return {};
}

TFilledBirth FillBirth(const TBirthEntry& b, TChartRequest& req)
{
    if (std::string p = EntryProblem(b); !p.empty()) throw std::invalid_argument(p);
    TDateAnswer a = *CompleteEntered(b);
    TFilledBirth filled;
    if (b.Clock) {
        const TClockBirth& c = *b.Clock;
        TClockEntry e;
        e.Date = a.GC;
        e.Clock = TClockTime{c.Hour, c.Minute};
        e.Place = c.Place;
        e.Zone = c.Zone;
        e.Longitude = c.Longitude;
        e.Solar = c.Solar;
        e.Dst = c.Dst;
        auto derived = DeriveBirthTime(e);
        if (const auto* error = std::get_if<TBirthTimeError>(&derived)) {
            // A damaged time-zone database is the system's fault, not the birth's.
            if (error->Fault == BirthTimeFault::ZoneUnreadable) throw std::runtime_error(error->Message);
            throw std::invalid_argument(error->Message);
        }
        filled.Time = std::get<TBirthTime>(std::move(derived));
        if (filled.Time->Date != a.GC) {
            const auto moved = CompleteGregorianDate(filled.Time->Date);
            if (!moved) throw std::invalid_argument("the clock time falls on a day outside the calendar");
            a = *moved;
        }
        filled.HourItem = static_cast<std::uint8_t>(filled.Time->Item);
    } else {
        filled.HourItem = static_cast<std::uint8_t>(b.HourItem);
    }
    StoreDate(a, req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap, req.B_GC, req.B_WkDay);
    StoreHour(req.B_Day.Gon, filled.HourItem, req.B_Hr);
    return filled;
}

TBirthEntry BirthEntryOf(const TChartRequest& req, bool gregorian, const std::optional<TBirthTime>& clock)
{
    TBirthEntry b;
    b.Lunar = !gregorian;
    if (clock) {
        // The date entered, before the clock time moved it.
        const TGCDate d = clock->Entry.Date;
        if (gregorian) {
            b.Year = d.Yr, b.Month = d.Mth, b.Day = d.Day;
        } else if (const auto a = CompleteGregorianDate(d)) {
            b.Year = a->LC.Yr, b.Month = a->LC.Mth, b.Day = a->LC.Day, b.Leap = a->LC.Leap;
        }
        b.Clock = TClockBirth{clock->Entry.Clock.Hour, clock->Entry.Clock.Minute, clock->Entry.Place, clock->Zone,
                              clock->Longitude,        clock->Entry.Solar,        clock->Entry.Dst};
        return b;
    }
    if (gregorian) {
        b.Year = req.B_GC.Yr;
        b.Month = req.B_GC.Mth;
        b.Day = req.B_GC.Day;
    } else {
        b.Year = req.B_Yr.Num;
        b.Month = req.B_Mth.Num;
        b.Day = req.B_Day.Num;
        b.Leap = req.B_Leap;
    }
    // Early and late 子 share the branch 子; the late period takes the stem
    // of the next day's 子 period.
    b.HourItem = req.B_Hr.Ji;
    if (req.B_Hr.Ji == 1 && req.B_Hr.Gon != HrGon(req.B_Day.Gon, 1)) b.HourItem = 13;
    return b;
}

}  // namespace ziwei::store
