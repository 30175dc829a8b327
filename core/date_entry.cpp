#include "core/date_entry.h"

#include <tuple>

namespace ziwei {

namespace {

// Fills the pillars and weekday of a date whose two calendars are known.
TDateAnswer AnswerFor(const TLCDate& lc, const TGCDate& gc)
{
    TDateAnswer a;
    a.LC = lc;
    a.GC = gc;
    const std::uint8_t yn = YrCycleNum(lc.Yr);
    a.YrGon = CycleGon(yn);
    a.YrJi = CycleJi(yn);
    const std::uint8_t dn = DayCycleNum(gc);
    a.DayGon = CycleGon(dn);
    a.DayJi = CycleJi(dn);
    a.WeekDay = WeekDayOf(gc);
    return a;
}

// A leap month counts as coming right after the regular month of its number.
auto MonthOrder(const TGJRec& mth, bool leap) { return std::make_tuple(mth.Num, leap); }

}  // namespace

std::optional<TDateAnswer> CompleteLunarDate(const TLCDate& lc)
{
    if (!IsLCDateInRange(lc)) return std::nullopt;
    return AnswerFor(lc, LCToGC(lc));
}

std::optional<TDateAnswer> CompleteGregorianDate(const TGCDate& gc)
{
    if (!IsGCDateInRange(gc)) return std::nullopt;
    return AnswerFor(GCToLC(gc), gc);
}

TDateAnswer NextDateAnswer(const TDateAnswer& a)
{
    TDateAnswer n = a;
    n.GC = NextGCDate(a.GC);
    n.WeekDay = static_cast<std::uint8_t>((a.WeekDay + 1) % 7);
    // The day pillar moves one step on in the sixty-day cycle: stem and
    // branch each take the next of theirs.
    n.DayGon = static_cast<std::uint8_t>(a.DayGon % 10 + 1);
    n.DayJi = static_cast<std::uint8_t>(a.DayJi % 12 + 1);
    // A lunar month has at least 29 days, so only then is its length needed.
    if (a.LC.Day < 29 || a.LC.Day < LCMthDays(a.LC.Yr, a.LC.Mth, a.LC.Leap)) {
        ++n.LC.Day;
        return n;
    }
    n.LC.Day = 1;
    if (!a.LC.Leap && LeapMthOf(a.LC.Yr) == a.LC.Mth) {
        n.LC.Leap = true;  // the leap month follows the regular month of its number
        return n;
    }
    n.LC.Leap = false;
    if (a.LC.Mth < 12) {
        ++n.LC.Mth;
        return n;
    }
    n.LC.Mth = 1;
    ++n.LC.Yr;
    const std::uint8_t yn = YrCycleNum(n.LC.Yr);
    n.YrGon = CycleGon(yn);
    n.YrJi = CycleJi(yn);
    return n;
}

void StoreYear(std::uint8_t gon, std::uint8_t ji, std::uint16_t mainYr, std::uint16_t gcYr, TGJRec& yr,
               std::uint16_t& gcYrOut)
{
    yr = TGJRec{gon, ji, mainYr};
    gcYrOut = gcYr;
}

void StoreMonth(std::uint8_t yrGon, std::uint16_t lcMth, bool leap, std::uint8_t gcMth, TGJRec& mth, bool& leapOut,
                std::uint8_t& gcMthOut)
{
    mth = MonthPillar(yrGon, lcMth);
    leapOut = leap;
    gcMthOut = gcMth;
}

void StoreDate(const TDateAnswer& a, TGJRec& yr, TGJRec& mth, TGJRec& day, bool& leap, TGCDate& gc,
               std::uint8_t& weekDay)
{
    yr = TGJRec{a.YrGon, a.YrJi, a.LC.Yr};
    mth = MonthPillar(a.YrGon, a.LC.Mth);
    leap = a.LC.Leap;
    day = TGJRec{a.DayGon, a.DayJi, a.LC.Day};
    weekDay = a.WeekDay;
    gc = a.GC;
}

void StoreHour(std::uint8_t dayGon, std::uint8_t item, TGJRec& hr)
{
    const std::uint8_t ji = HrJi(item);
    hr = TGJRec{HrGon(dayGon, item), ji, ji};
}

bool IsLateZi(const TGJRec& day, const TGJRec& hr)
{
    return hr.Ji == 1 && day.Gon != 0 && hr.Gon == HrGon(day.Gon, 13);
}

std::uint8_t HourItemOf(const TGJRec& day, const TGJRec& hr) { return IsLateZi(day, hr) ? 13 : hr.Ji; }

bool TargetYearInSpan(const TChartRequest& r) { return r.C_Yr.Num >= r.B_Yr.Num && r.C_Yr.Num - r.B_Yr.Num <= 120; }

bool TargetMonthBeforeBirth(const TChartRequest& r)
{
    return r.C_Yr.Num == r.B_Yr.Num && MonthOrder(r.C_Mth, r.C_Leap) < MonthOrder(r.B_Mth, r.B_Leap);
}

bool TargetDayBeforeBirth(const TChartRequest& r)
{
    return r.C_Yr.Num == r.B_Yr.Num &&
           std::make_tuple(r.C_Mth.Num, r.C_Leap, r.C_Day.Num) < std::make_tuple(r.B_Mth.Num, r.B_Leap, r.B_Day.Num);
}

bool TargetBeforeBirth(const TChartRequest& r)
{
    if (r.IsDiPan || r.PType < PTypeDecade) return false;
    if (r.C_Yr.Num < r.B_Yr.Num) return true;
    if (r.PType == PTypeMonth) return TargetMonthBeforeBirth(r);
    if (r.PType >= PTypeDay) return TargetDayBeforeBirth(r);
    return false;
}

}  // namespace ziwei
