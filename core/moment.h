// An entered moment and the one step from it to a chart request. A moment is
// what a person types for a birth or for a chart's target: a date in the
// Gregorian or the lunar calendar (for a target also a year, or a lunar year
// and month, alone) and a time of day as a period or as a clock time at a
// place. FillBirth and FillTarget turn it into the request's pillars exactly
// as the date dialogs do, driven by the chart-type table, and say what was
// derived or why the moment cannot stand.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/birth_time.h"
#include "core/date_entry.h"
#include "core/request.h"
#include "ziwei/order.h"

namespace ziwei {

// TEnteredDate, a date as entered, and TMoment, a birth or a target as
// entered, are declared in ziwei/order.h.

// A date as typed, split into its parts: Y, Y-M or Y-M-D with a four-digit
// year and a one- or two-digit month and day, not yet checked against any
// calendar. Count says how many parts were typed (a month or day typed as 0
// stays 0 here, for the calendar check to name).
struct TTypedDate {
    int Yr = 0;
    int Mth = 0;
    int Day = 0;
    int Count = 0;  // 1, 2 or 3
};
// Nothing when the text is not of one of the three forms. Pure; any bytes
// may be given.
std::optional<TTypedDate> ParseTypedDate(std::string_view text);

// "1984-02-02", "2023-02" or "2023": the parts entered, the year with four
// digits, month and day with two.
std::string EnteredDateText(const TEnteredDate& d);

// The words a one-line summary of a moment is written with: each front end
// gives its own (ziwei-cli's English words, the window's translated ones).
struct TMomentSummaryWords {
    std::string_view Lunar;      // before a lunar date
    std::string_view Gregorian;  // before a Gregorian date
    std::string_view Leap;       // after the date of a leap month
    // The period of hour item 1..13.
    std::function<std::string(int item)> Period;
    // What follows a clock time: its place, zone and choices, each with the
    // space before it.
    std::function<std::string(const TClockEntry& clock)> ClockPlace;
};

// A moment on one line, as lists of people show a birth: the date as entered
// with its calendar and leap words, then the period or the clock time with
// its place ("lunar 2023-02-01 leap 夜子", "1988-07-10 12:30 北京 ...").
std::string MomentSummary(const TMoment& m, const TMomentSummaryWords& words);

// Why a whole date (year, month and day) does not exist or lies outside the
// calendar (1864-02-08 .. 2103-12-31, lunar 1864-1-1 .. 2103-12-3), or why its
// leap mark does not fit; empty when it is a date of the calendar.
std::string EnteredDateProblem(const TEnteredDate& d);
// A whole date completed in both calendars; nothing when EnteredDateProblem
// is not empty.
std::optional<TDateAnswer> CompleteEnteredDate(const TEnteredDate& d);

// Which part of a moment a refusal is about.
enum class MomentPart {
    Date,         // the date, its calendar or its leap mark
    Hour,         // the period: missing, out of range, or given beside a clock time
    Clock,        // the clock time or its place, zone, longitude and choices (see ClockFault)
    Target,       // a target that the chart type does not take
    Span,         // a target year more than 120 years after the birth
    BeforeBirth,  // a target before the birth
};

// Why a moment gives no pillars: one line in the command line's words.
struct TMomentRefusal {
    MomentPart Part{};
    BirthTimeFault ClockFault{};  // for MomentPart::Clock
    std::string Message;
};

// What filling gave besides the pillars: the period, and for a clock time
// every step of how it became that period.
struct TFilledMoment {
    std::uint8_t HourItem = 0;  // 0 when the chart type takes no hour
    std::optional<TBirthTime> Time;
};

using TFillResult = std::variant<TFilledMoment, TMomentRefusal>;

// Whether a refusal is the system's fault rather than the moment's: the
// time-zone database or the zone's file is missing or damaged.
bool IsSystemFault(const TMomentRefusal& refusal);

// The birth fields of `req` (pillars, leap mark, Gregorian date, weekday)
// from a whole date and a period or clock time. A clock time is derived on
// the Gregorian date of the date entered, and a period that falls on the day
// before or after takes that day. On a refusal `req` is left as it was.
TFillResult FillBirth(const TMoment& birth, TChartRequest& req);

// The birth fields that FillBirth sets (pillars, leap mark, Gregorian date,
// weekday), copied from one request into another.
void CopyBirthFields(const TChartRequest& from, TChartRequest& to);

// The target fields of `req` for its chart type, whose TargetPillars say
// what the target gives: a year chart or a decade chart takes a lunar year
// (or the lunar year of a whole date), a month chart a lunar month (or the
// lunar month of a Gregorian date), a day chart a date and an hour chart a
// date and a period or clock time. The birth must be filled first: the
// target must lie from the birth on and within 120 years of it. Natal charts
// and the earth plate take no target (an empty moment), and leave the target
// fields cleared. On a refusal `req` is left as it was.
TFillResult FillTarget(const TMoment& target, TChartRequest& req);

}  // namespace ziwei
