// Completing an entered date and storing the answers of the date steps into the
// chart request. The date dialogs and ziwei-cli both go through these, so a
// date typed on the command line fills the request exactly as the dialogs do.
#pragma once

#include <cstdint>
#include <optional>

#include "core/calendar.h"
#include "core/request.h"
#include "ziwei/dates.h"

namespace ziwei {

// TDateAnswer, a completed date (both calendars, the year and day pillars
// and the weekday), is declared in ziwei/dates.h.

// A lunar date completed with its Gregorian date; nothing when the date does
// not exist or lies outside 1864-1-1 .. 2103-12-3.
std::optional<TDateAnswer> CompleteLunarDate(const TLCDate& lc);
// A Gregorian date completed with its lunar date; nothing when the date does
// not exist or lies outside 8 February 1864 .. 31 December 2103.
std::optional<TDateAnswer> CompleteGregorianDate(const TGCDate& gc);

// The completed date of the Gregorian day after `a`, stepped on from `a` in
// both calendars rather than converted afresh: the same answer as
// CompleteGregorianDate for that day, at a fraction of the cost, for walking
// long ranges. Domain: `a` completed, and before 31 December 2103.
TDateAnswer NextDateAnswer(const TDateAnswer& a);

// The year step's answer into a year pillar and the Gregorian year of the date.
void StoreYear(std::uint8_t gon, std::uint8_t ji, std::uint16_t mainYr, std::uint16_t gcYr, TGJRec& yr,
               std::uint16_t& gcYrOut);
// The month step's answer: a lunar month (with its leap flag) or, with lcMth 0,
// a Gregorian month. The month pillar is derived from the year stem.
void StoreMonth(std::uint8_t yrGon, std::uint16_t lcMth, bool leap, std::uint8_t gcMth, TGJRec& mth, bool& leapOut,
                std::uint8_t& gcMthOut);
// A completed date into the year, month and day pillars, leap flag, Gregorian
// date and weekday.
void StoreDate(const TDateAnswer& a, TGJRec& yr, TGJRec& mth, TGJRec& day, bool& leap, TGCDate& gc,
               std::uint8_t& weekDay);
// The hour step's answer (item 1 = early 子 .. 12 = 亥, 13 = late 子) into the
// hour pillar, its stem taken from the day stem.
void StoreHour(std::uint8_t dayGon, std::uint8_t item, TGJRec& hr);
// Whether an hour pillar is late 子 (23:00-23:59) on the day whose pillar is
// given: the branch 子 with the stem of the next day's early 子. False when
// the day's stem is not set.
bool IsLateZi(const TGJRec& day, const TGJRec& hr);
// The hour item of an hour pillar on a day, as StoreHour took it: its branch,
// or 13 for late 子; 0 when no hour is set.
std::uint8_t HourItemOf(const TGJRec& day, const TGJRec& hr);

// The target checks of the target wizard, on the lunar calendar.
// The target year lies 0..120 years after the birth year.
bool TargetYearInSpan(const TChartRequest& r);
// In the birth's own lunar year, the target month lies before the birth month
// (a leap month comes after the regular month of the same number).
bool TargetMonthBeforeBirth(const TChartRequest& r);
// In the birth's own lunar year, the target (month, day) lies before the birth's.
bool TargetDayBeforeBirth(const TChartRequest& r);
// The target of the request's chart type lies before the birth: its lunar year
// for decade and flow-year charts, its month for flow-month charts and its day
// for flow-day and flow-hour charts. False for the earth plate and natal charts.
bool TargetBeforeBirth(const TChartRequest& r);

}  // namespace ziwei
