#include "store/birth_entry.h"

#include <cmath>
#include <stdexcept>
#include <utility>
#include <variant>

#include "core/date_entry.h"

namespace ziwei::store {

namespace {

TEnteredDate DateOf(const TBirthEntry& b) { return TEnteredDate{b.Year, b.Month, b.Day, b.Lunar, b.Leap}; }

}  // namespace

std::string EnteredDateText(const TBirthEntry& b) { return ziwei::EnteredDateText(DateOf(b)); }

namespace {

// The parts of an entry that can be checked by looking at it alone.
std::string EntryProblem(const TBirthEntry& b)
{
    if (std::string p = EnteredDateProblem(DateOf(b)); !p.empty()) return p;
    if (!b.Clock) {
        if (b.HourItem < 1 || b.HourItem > 13) return "the hour period must be 1-13, not " + std::to_string(b.HourItem);
        return {};
    }
    const TClockBirth& c = *b.Clock;
    if (b.HourItem != 0) return "a birth given as a clock time has no hour period of its own";
    if (c.Hour < 0 || c.Hour > 23 || c.Minute < 0 || c.Minute > 59)
        return "the clock time " + ClockTimeText(TClockTime{c.Hour, c.Minute}) + " is not a time of day (00:00-23:59)";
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
    if (std::string p = EntryProblem(b); !p.empty()) return p;
    TChartRequest scratch;
    TFillResult filled = FillBirth(MomentOf(b), scratch);
    if (auto* no = std::get_if<TMomentRefusal>(&filled)) {
        // A damaged time-zone database is the system's fault, not the birth's.
        if (IsSystemFault(*no)) throw std::runtime_error(no->Message);
        return std::move(no->Message);
    }
    return {};
}

TMoment MomentOf(const TBirthEntry& b)
{
    TMoment m{DateOf(b), b.HourItem, std::nullopt};
    if (b.Clock) {
        const TClockBirth& c = *b.Clock;
        m.Clock = TClockEntry{{}, TClockTime{c.Hour, c.Minute}, c.Place, c.Zone, c.Longitude, c.Solar, c.Dst};
    }
    return m;
}

TBirthEntry BirthEntryOf(const TMoment& entered, const std::optional<TBirthTime>& settled)
{
    const TEnteredDate& d = entered.Date;
    TBirthEntry b{d.Lunar, d.Yr, d.Mth, d.Day, d.Lunar && d.Leap, entered.HourItem, std::nullopt};
    if (entered.Clock) {
        const TClockEntry& c = *entered.Clock;
        b.HourItem = 0;
        const std::string& zone = settled ? settled->Zone : c.Zone;
        const double longitude = settled ? settled->Longitude : c.Longitude.value_or(0);
        b.Clock = TClockBirth{c.Clock.Hour, c.Clock.Minute, c.Place, zone, longitude, c.Solar, c.Dst};
    }
    return b;
}

}  // namespace ziwei::store
