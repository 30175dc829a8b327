// The birth as the drawn chart's centre tells it: whose chart it is, the date
// and time as they were entered, how a clock time was read, the four pillars
// and, for a projected chart, the age in the target year.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/birth_time.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei {

// What the chart request does not hold of the birth.
struct TBirthCaption {
    std::string Person;               // whose chart it is; empty when not named
    bool EnteredLunar = false;        // the date was entered as a lunar date
    std::optional<TBirthTime> Clock;  // set when the birth was given as a clock time
    // The script of the lines; the person's name is kept as it was written.
    TScript Script = TScript::Traditional;
};

// The lines, in this order: the person (when named); the date and time as
// entered ("陽曆 1988年7月10日 12:30", or a date with its period); for a
// clock time the town taken (its Chinese name and label), the zone with
// summer time, and the local time that chose the period, marked when it lies
// within 5 minutes of the period's edge; the four
// pillars; for a projected chart the age (虛歲) in the target year. The birth
// pillars of `req` must be complete. Callers may add lines of their own after
// these.
std::vector<std::string> BirthCaptionLines(const TChartRequest& req, const TBirthCaption& caption);

// "1988年7月10日".
std::string GregorianDateCaption(const TGCDate& d);
// "1984年正月初一", "2020年閏四月初八"; a lunar month without its day
// ("2023年二月") or a lunar year alone ("2013年") when the moment holds no
// more (a month of 0, a day of 0).
std::string LunarDateCaption(const TGJRec& yr, const TGJRec& mth, const TGJRec& day, bool leap);

// "早子時", "丑時" .. "亥時", "夜子時" for the hour items 1..13; empty otherwise.
std::string PeriodCaption(int item);

}  // namespace ziwei
