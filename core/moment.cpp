/*
 * Checks entered dates and times and turns them into the pillars of a chart request. A date passes
 * through EnteredDateProblem, which words the fault, and CompleteEnteredDate, which gives it in
 * both calendars; TakeTime then settles the period and may shift the day. FillBirth stores the
 * result in the birth fields, and FillTarget stores as many target pillars as the chart type
 * takes, then compares them with the birth. The birth therefore has to be filled first. Refusals
 * travel back as values, and the request is written only once nothing can refuse any more.
 */
#include "core/moment.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/calendar.h"
#include "core/chart_types.h"
#include "core/digits.h"
#include "core/entry_words.h"

namespace ziwei {

namespace {

std::string GregorianRange() { return "Gregorian dates run from " + GregorianSpanText(); }
std::string LunarRange() { return "lunar dates run from " + LunarSpanText(); }

// English month names for messages about Gregorian month lengths.
constexpr std::array<std::string_view, 13> GCMonthWord{"",        "January",  "February", "March",  "April",
                                                       "May",     "June",     "July",     "August", "September",
                                                       "October", "November", "December"};

std::string Num(int v) { return std::to_string(v); }

TMomentRefusal Refuse(MomentPart part, std::string message)
{
    // The clock fault keeps its default value here; TakeTime builds its clock refusals directly so
    // that they carry the real fault.
    return TMomentRefusal{part, BirthTimeFault{}, std::move(message)};
}

std::string LunarYearProblem(int yr)
{
    // An empty string means no problem, a convention shared by the other functions here whose
    // names end in Problem.
    if (IsLCYrInRange(yr)) return {};
    return "lunar year " + Num(yr) + " is out of range: " + LunarRange();
}

std::string MonthProblem(int mth)
{
    if (mth >= 1 && mth <= 12) return {};
    return "month " + Num(mth) + " is not valid: months run 1-12";
}

// A lunar month of a year the calendar covers, its leap mark included.
std::string LunarMonthProblem(int yr, int mth, bool leap)
{
    // The caller must have checked the year already, because the leap lookup below narrows it to
    // 16 bits.
    if (std::string p = MonthProblem(mth); !p.empty()) return p;
    if (!leap) return {};
    // Zero means a year without a leap month. Lunar 2023 has its leap month after month 2, so a
    // leap mark on month 3 of 2023 is refused with a message naming month 2.
    const int leapMth = LeapMthOf(static_cast<std::uint16_t>(yr));
    if (leapMth == 0) return "lunar year " + Num(yr) + " has no leap month";
    if (leapMth != mth)
        return "month " + Num(mth) + " of lunar year " + Num(yr) +
               " is not a leap month: that year's leap month follows month " + Num(leapMth);
    return {};
}

// The year chart's reading of a lunar year alone: its own pillar, and the
// Gregorian year equal to the lunar year number.
void StoreLunarYear(int yr, TChartRequest& r)
{
    const std::uint8_t n = YrCycleNum(yr);
    StoreYear(CycleGon(n), CycleJi(n), static_cast<std::uint16_t>(yr), static_cast<std::uint16_t>(yr), r.C_Yr,
              r.C_GC.Yr);
}

// The period of a moment whose date completed to `a`: the hour item given,
// or the one its clock time gives, with `a` moved to the day the clock time
// falls on. Nothing on success.
std::optional<TMomentRefusal> TakeTime(const TMoment& m, TDateAnswer& a, TFilledMoment& filled)
{
    if (m.Clock) {
        if (m.HourItem != 0) return Refuse(MomentPart::Hour, "give a period or a clock time, not both");
        // The clock entry is copied so that its date can be replaced by the completed Gregorian
        // one; a lunar birth date thus reaches the derivation already converted.
        TClockEntry entry = *m.Clock;
        entry.Date = a.GC;
        auto derived = DeriveBirthTime(entry);
        if (auto* error = std::get_if<TBirthTimeError>(&derived))
            return TMomentRefusal{MomentPart::Clock, error->Fault, std::move(error->Message)};
        TBirthTime& t = std::get<TBirthTime>(derived);
        // When the derived period belongs to a neighbouring day, the whole date is completed
        // again, so that the lunar date and the pillars follow the new day. A move from 2103-12-31
        // to the next day leaves the calendar and is refused.
        if (t.Date != a.GC) {
            const auto moved = CompleteGregorianDate(t.Date);
            if (!moved)
                return TMomentRefusal{MomentPart::Clock, BirthTimeFault::DateOutOfRange,
                                      "the clock time falls on " + GregorianText(t.Date) + ", outside the calendar's " +
                                          GregorianSpanText()};
            a = *moved;
        }
        // Item and date are read before the derived time is moved into the result.
        filled.HourItem = static_cast<std::uint8_t>(t.Item);
        filled.Time = std::move(t);
        return std::nullopt;
    }
    if (m.HourItem == 0) return Refuse(MomentPart::Hour, "no hour: give a period or a clock time");
    // The range is checked on the full integer, since narrowing first would turn 257 into period
    // 1.
    if (m.HourItem < 1 || m.HourItem > PeriodCount)
        return Refuse(MomentPart::Hour,
                      "period " + Num(m.HourItem) + " is not valid: give 1-13 (1 early 子, 2 丑 .. 12 亥, 13 late 子)");
    filled.HourItem = static_cast<std::uint8_t>(m.HourItem);
    return std::nullopt;
}

// A whole date completed, or why it cannot be.
std::variant<TDateAnswer, TMomentRefusal> WholeDate(const TEnteredDate& d)
{
    if (std::string p = EnteredDateProblem(d); !p.empty()) return Refuse(MomentPart::Date, std::move(p));
    // The dereference holds because EnteredDateProblem ends by trying this same completion and
    // reports a failure as a problem.
    return *CompleteEnteredDate(d);
}

// A date that differs from the empty one in any compared field counts as given, even without a
// time.
bool Given(const TMoment& m) { return m.Date != TEnteredDate{} || m.HourItem != 0 || m.Clock; }

// The target pillars of `r` (its birth filled) from `m`, for a chart type
// that takes `pillars` of them; `r`'s target fields start cleared.
std::optional<TMomentRefusal> StoreTarget(const TMoment& m, int pillars, TChartRequest& r, TFilledMoment& filled)
{
    const TEnteredDate& d = m.Date;
    const auto text = [&d] { return EnteredDateText(d); };
    // The count runs 1 for a year, 2 for a month, 3 for a day and 4 for an hour. An unwanted time
    // is refused before the date is looked at, so it is the fault reported when both are wrong.
    if (pillars < 4 && (m.HourItem != 0 || m.Clock))
        return Refuse(MomentPart::Hour, "a target hour is only for hour charts");
    // Year 0 stands for a date that was not entered.
    if (d.Yr == 0) return Refuse(MomentPart::Date, "no target date given");
    if (pillars == 1) {
        // A lunar year alone, or the lunar year a whole date falls in (kept
        // with the date's own Gregorian year).
        if (d.Mth == 0) {
            if (d.Leap)
                return Refuse(MomentPart::Date,
                              "a leap mark goes with a lunar month, but the target " + text() + " is a year alone");
            if (std::string p = LunarYearProblem(d.Yr); !p.empty()) return Refuse(MomentPart::Date, std::move(p));
            StoreLunarYear(d.Yr, r);
            return std::nullopt;
        }
        // A year and month without a day is refused for a year chart: only a year alone or a whole
        // date is taken.
        if (d.Day == 0) return Refuse(MomentPart::Date, text() + " is not valid: write Y or Y-M-D");
        auto a = WholeDate(d);
        if (auto* no = std::get_if<TMomentRefusal>(&a)) return std::move(*no);
        const TDateAnswer& answer = std::get<TDateAnswer>(a);
        // The lunar and Gregorian years can differ: 2024-01-15 falls in lunar year 2023, so 2023
        // is stored with the Gregorian year 2024.
        StoreYear(answer.YrGon, answer.YrJi, answer.LC.Yr, answer.GC.Yr, r.C_Yr, r.C_GC.Yr);
        return std::nullopt;
    }
    if (pillars == 2) {
        if (d.Lunar) {
            // In the lunar calendar a month chart takes exactly a year and month, so a day is
            // refused rather than ignored.
            if (d.Mth == 0 || d.Day != 0)
                return Refuse(MomentPart::Date, text() + " is not valid: write Y-M (a lunar year and month)");
            if (std::string p = LunarYearProblem(d.Yr); !p.empty()) return Refuse(MomentPart::Date, std::move(p));
            if (std::string p = LunarMonthProblem(d.Yr, d.Mth, d.Leap); !p.empty())
                return Refuse(MomentPart::Date, std::move(p));
            StoreLunarYear(d.Yr, r);
            // The month's stem depends on the year's, so the year has to be stored first.
            StoreMonth(r.C_Yr.Gon, static_cast<std::uint16_t>(d.Mth), d.Leap, 0, r.C_Mth, r.C_Leap, r.C_GC.Mth);
            return std::nullopt;
        }
        // A Gregorian date: the lunar month it falls in, within the lunar
        // year of the date.
        if (d.Mth == 0) return Refuse(MomentPart::Date, text() + " is not valid: write Y-M or Y-M-D");
        // A Gregorian month usually overlaps more than one lunar month, so without a day the lunar
        // month would be ambiguous.
        if (d.Day == 0)
            return Refuse(MomentPart::Date, text() +
                                                " is a month: a month chart takes a Gregorian date Y-M-D (its "
                                                "lunar month is used) or a lunar month Y-M");
        auto a = WholeDate(d);
        if (auto* no = std::get_if<TMomentRefusal>(&a)) return std::move(*no);
        const TDateAnswer& answer = std::get<TDateAnswer>(a);
        StoreYear(answer.YrGon, answer.YrJi, answer.LC.Yr, answer.GC.Yr, r.C_Yr, r.C_GC.Yr);
        StoreMonth(r.C_Yr.Gon, answer.LC.Mth, answer.LC.Leap, 0, r.C_Mth, r.C_Leap, r.C_GC.Mth);
        return std::nullopt;
    }
    // A day, and for an hour chart its period.
    if (d.Mth == 0 || d.Day == 0) return Refuse(MomentPart::Date, text() + " is not valid: write Y-M-D");
    auto a = WholeDate(d);
    if (auto* no = std::get_if<TMomentRefusal>(&a)) return std::move(*no);
    TDateAnswer& answer = std::get<TDateAnswer>(a);
    // TakeTime may move the answer to another day, so it must run before StoreDate. StoreHour
    // comes last because it reads the day stem that StoreDate sets.
    if (pillars >= 4)
        if (auto no = TakeTime(m, answer, filled)) return no;
    StoreDate(answer, r.C_Yr, r.C_Mth, r.C_Day, r.C_Leap, r.C_GC, r.C_WkDay);
    if (pillars >= 4) StoreHour(r.C_Day.Gon, filled.HourItem, r.C_Hr);
    return std::nullopt;
}

}  // namespace

std::optional<TTypedDate> ParseTypedDate(std::string_view text)
{
    std::array<std::string_view, 3> parts;
    std::string_view rest = text;
    int count = 0;
    for (;;) {
        // Reached with three parts only when another dash followed the third, so "1984-2-3-" is
        // refused here and the array is not overrun.
        if (count == 3) return std::nullopt;
        const std::size_t dash = rest.find('-');
        // Without a dash, substr takes the whole rest, so the last part needs no case of its own.
        parts[static_cast<std::size_t>(count++)] = rest.substr(0, dash);
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    TTypedDate d;
    d.Count = count;
    const auto yr = SmallNumber(parts[0], 4, 4);
    if (!yr) return std::nullopt;
    d.Yr = *yr;
    for (int i = 1; i < count; ++i) {
        const auto v = SmallNumber(parts[static_cast<std::size_t>(i)], 1, 2);
        // Part 1 is the month and part 2 the day; parts not typed stay 0, and Count tells them
        // from a typed 0.
        if (!v) return std::nullopt;
        (i == 1 ? d.Mth : d.Day) = *v;
    }
    return d;
}

std::string EnteredDateText(const TEnteredDate& d)
{
    std::string s = std::to_string(d.Yr);
    while (s.size() < 4) s.insert(s.begin(), '0');
    for (const int part : {d.Mth, d.Day}) {
        // The first part that is 0 ends the text, so a day entered without a month is not shown.
        if (part == 0) break;
        s += part < 10 ? "-0" : "-";
        s += std::to_string(part);
    }
    return s;
}

std::string MomentSummary(const TMoment& m, const TMomentSummaryWords& words)
{
    std::string s(m.Date.Lunar ? words.Lunar : words.Gregorian);
    s += EnteredDateText(m.Date);
    if (m.Date.Leap) s += words.Leap;
    // A clock time takes the place of the period, so the period word is asked for only when there
    // is none.
    if (!m.Clock) return s + " " + words.Period(m.HourItem);
    return s + " " + ClockTimeText(m.Clock->Clock) + words.ClockPlace(*m.Clock);
}

std::string EnteredDateProblem(const TEnteredDate& d)
{
    // The date as entered, for a message: made only when one is needed.
    const auto what = [&d] { return (d.Lunar ? "lunar " : "") + EnteredDateText(d); };
    if (d.Lunar) {
        // Year, month and leap mark are settled before the month length is looked up, which relies
        // on all three.
        if (std::string p = LunarYearProblem(d.Yr); !p.empty()) return p;
        if (std::string p = LunarMonthProblem(d.Yr, d.Mth, d.Leap); !p.empty()) return p;
        const int days = LCMthDays(static_cast<std::uint16_t>(d.Yr), static_cast<std::uint8_t>(d.Mth), d.Leap);
        if (d.Day < 1 || d.Day > days)
            return what() + " does not exist: " + (d.Leap ? "leap month " : "month ") + Num(d.Mth) + " of lunar year " +
                   Num(d.Yr) + " has " + Num(days) + " days";
        // The parts can each be valid while the date still lies outside the calendar, so
        // completion has the last word.
        if (!CompleteEnteredDate(d)) return what() + " is out of range: " + LunarRange();
        return {};
    }
    if (d.Leap) return what() + ": only a lunar month can be a leap month";
    if (std::string p = MonthProblem(d.Mth); !p.empty()) return p;
    // The year is bounded before the month lengths are fetched, and the month check above keeps
    // the index within 1..12.
    if (d.Yr < 1 || d.Yr > 9999) return what() + " is out of range: " + GregorianRange();
    const int days = GCMthDays(d.Yr)[static_cast<std::size_t>(d.Mth)];
    // For 2023-02-29 the length is 28, and the message reads "2023-02-29 does not exist: February
    // 2023 has 28 days".
    if (d.Day < 1 || d.Day > days)
        return what() + " does not exist: " + std::string(GCMonthWord[static_cast<std::size_t>(d.Mth)]) + " " +
               Num(d.Yr) + " has " + Num(days) + " days";
    // Catches real dates beyond the calendar's ends: 1864-02-07 passes every test above but lies a
    // day before the start.
    if (!CompleteEnteredDate(d)) return what() + " is out of range: " + GregorianRange();
    return {};
}

std::optional<TDateAnswer> CompleteEnteredDate(const TEnteredDate& d)
{
    // These coarse bounds keep the narrowing casts below from wrapping, as month 257 would become
    // month 1. Whether the day exists in its month is left to the calendar functions.
    if (d.Mth < 1 || d.Mth > 12 || d.Day < 1 || d.Day > 31) return std::nullopt;
    if (d.Lunar) {
        if (!IsLCYrInRange(d.Yr)) return std::nullopt;
        return CompleteLunarDate(TLCDate{static_cast<std::uint16_t>(d.Yr), static_cast<std::uint8_t>(d.Mth), d.Leap,
                                         static_cast<std::uint8_t>(d.Day)});
    }
    if (d.Leap || d.Yr < 1 || d.Yr > 9999) return std::nullopt;
    return CompleteGregorianDate(
        TGCDate{static_cast<std::uint16_t>(d.Yr), static_cast<std::uint8_t>(d.Mth), static_cast<std::uint8_t>(d.Day)});
}

bool IsSystemFault(const TMomentRefusal& refusal)
{
    // Both are tested because the fault has a meaning only for clock refusals; elsewhere it holds
    // a default.
    return refusal.Part == MomentPart::Clock && refusal.ClockFault == BirthTimeFault::ZoneUnreadable;
}

void CopyBirthFields(const TChartRequest& from, TChartRequest& to)
{
    // This list must match what FillBirth stores through StoreDate and StoreHour; a birth field
    // added there but not here would keep its old value in the copy. Target fields of the
    // receiving request are untouched.
    to.B_Yr = from.B_Yr;
    to.B_Mth = from.B_Mth;
    to.B_Day = from.B_Day;
    to.B_Hr = from.B_Hr;
    to.B_Leap = from.B_Leap;
    to.B_GC = from.B_GC;
    to.B_WkDay = from.B_WkDay;
}

TFillResult FillBirth(const TMoment& birth, TChartRequest& req)
{
    // An incomplete date is refused first, so that the message shows the expected form instead of
    // complaining of month 0.
    if (birth.Date.Mth == 0 || birth.Date.Day == 0)
        return Refuse(MomentPart::Date, EnteredDateText(birth.Date) + " is not valid: write Y-M-D");
    auto a = WholeDate(birth.Date);
    if (auto* no = std::get_if<TMomentRefusal>(&a)) return std::move(*no);
    TDateAnswer& answer = std::get<TDateAnswer>(a);
    TFilledMoment filled;
    // The last step that can refuse. It may also change the answer's day, so nothing is stored in
    // the request before it.
    if (auto no = TakeTime(birth, answer, filled)) return std::move(*no);
    StoreDate(answer, req.B_Yr, req.B_Mth, req.B_Day, req.B_Leap, req.B_GC, req.B_WkDay);
    StoreHour(req.B_Day.Gon, filled.HourItem, req.B_Hr);
    return filled;
}

TFillResult FillTarget(const TMoment& target, TChartRequest& req)
{
    // Work is done on a copy, which replaces the request only on success; each refusal below
    // returns without touching the caller's fields.
    TChartRequest r = req;
    // Clearing first keeps pillars of an earlier target from surviving when the new chart type
    // takes fewer of them.
    r.C_Yr = r.C_Mth = r.C_Day = r.C_Hr = TGJRec{};
    r.C_Leap = false;
    r.C_GC = TGCDate{};
    r.C_WkDay = 0;
    // The chart type is read from the request, so it has to be set before this call.
    const int pillars = ChartTypeOf(r).TargetPillars;
    TFilledMoment filled;
    if (pillars == 0) {
        if (Given(target))
            return Refuse(MomentPart::Target,
                          "natal charts and the earth plate take no target: targets are for "
                          "decade, year, month, day and hour charts");
        // Even without a target the copy is written back, which clears any earlier target from the
        // request.
        req = r;
        return filled;
    }
    if (auto no = StoreTarget(target, pillars, r, filled)) return std::move(*no);

    // The span is counted in lunar years: a birth in lunar 1950 allows targets from 1950 to 2070.
    if (!TargetYearInSpan(r))
        return Refuse(MomentPart::Span, "the target's lunar year " + Num(r.C_Yr.Num) +
                                            " is outside the chart's span: it must lie from the birth's lunar year " +
                                            Num(r.B_Yr.Num) + " to " + Num(r.B_Yr.Num + 120) +
                                            " (0 to 120 years after the birth)");
    // Earlier lunar years have been refused as outside the span, so this catches targets earlier
    // within the birth's own lunar year. A month chart has no target day, hence its message speaks
    // of months only.
    if (TargetBeforeBirth(r)) {
        if (pillars == 2)
            return Refuse(MomentPart::BeforeBirth, "the target month lies before the birth month (" +
                                                       std::string(r.B_Leap ? "leap month " : "month ") +
                                                       Num(r.B_Mth.Num) + " of lunar year " + Num(r.B_Yr.Num) +
                                                       "); give a month from the birth month on");
        return Refuse(MomentPart::BeforeBirth, "the target date lies before the birth date (lunar " + Num(r.B_Yr.Num) +
                                                   "-" + Num(r.B_Mth.Num) + "-" + Num(r.B_Day.Num) +
                                                   (r.B_Leap ? ", leap month" : "") +
                                                   "); give a date from the birth on");
    }
    req = r;
    return filled;
}

}  // namespace ziwei
