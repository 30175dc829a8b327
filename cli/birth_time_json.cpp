/*
 * Writes a birth time as one JSON object, from the clock reading through standard time to the
 * local solar time and its hour number. The values arrive already computed; some keys appear only
 * when they apply, so readers must allow for their absence.
 */
#include "cli/birth_time_json.h"

#include <cmath>

#include "core/entry_words.h"

namespace ziwei::cli {

void WriteBirthTimeJson(JsonWriter& w, const TBirthTime& t)
{
    w.BeginObject();
    w.Member("clockDate", GregorianText(t.Entry.Date));
    w.Member("clock", ClockTimeText(t.Entry.Clock));
    if (!t.PlaceLabel.empty()) {
        w.Member("place", t.PlaceLabel);
        w.Member("placeName", t.PlaceName);
    }
    // Ill-formed bytes in the zone text would make the whole document invalid JSON.
    w.Member("zone", WellFormedUtf8(t.Zone));
    w.Member("utcOffsetSeconds", t.UtcOffsetSeconds);
    w.Member("dstInForce", t.DstInForce);
    w.Member("dstSeconds", t.DstSeconds);
    w.Member("standardDate", GregorianText(t.Standard.Date));
    w.Member("standardTime", TimeOfDayText(t.Standard.Seconds));
    w.Member("solarTime", SolarTimeWord(t.Entry.Solar));
    w.Member("longitude", t.Longitude);
    // Rounded to three decimals: -3.14159 becomes -3141.59, then -3142, and is written as -3.142.
    if (t.Entry.Solar == SolarTime::True)
        w.Member("equationOfTimeMinutes", std::round(t.EquationOfTimeMinutes * 1000.0) / 1000.0);
    w.Member("localDate", GregorianText(t.Solar.Date));
    w.Member("localTime", TimeOfDayText(t.Solar.Seconds));
    w.Member("hour", t.Item);
    // Zero means no neighbouring hour is close enough to report.
    if (t.NearItem != 0) {
        w.Key("nearBoundary");
        w.BeginObject();
        w.Member("hour", t.NearItem);
        w.Member("seconds", t.NearSeconds);
        w.EndObject();
    }
    w.EndObject();
}

}  // namespace ziwei::cli
