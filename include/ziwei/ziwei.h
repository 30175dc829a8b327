// The ziwei library: a Zi Wei Dou Shu chart from a birth, in one call.
//
//   #include <ziwei/ziwei.h>
//   const ziwei::TMoment birth{{1984, 2, 2}, *ziwei::ParsePeriodName("辰")};
//   const ziwei::Chart chart = ziwei::CastChart(birth, ziwei::Gender::Female);
//   std::cout << chart.Text();
//
// Everything here is in namespace ziwei. Every function that takes a date
// checks it and throws ziwei::Error, whose message says what is wrong in the
// words ziwei-cli uses.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/birth_time.h"
#include "core/calendar.h"
#include "core/chart_model.h"
#include "core/chart_order.h"
#include "core/chart_rules.h"
#include "core/chart_texts.h"
#include "core/chart_types.h"
#include "core/entry_words.h"
#include "core/error.h"
#include "core/hour_comparison.h"
#include "core/layer_names.h"
#include "core/moment.h"
#include "core/palace_relations.h"
#include "core/partner_overlay.h"
#include "core/request.h"
#include "core/script.h"
#include "core/star_names.h"
#include "core/timeline.h"
#include "core/version.h"

namespace ziwei {

// The choices where charting traditions differ (the transformation table,
// the reading of a leap month, the day of a late-子 birth); a
// default-constructed value follows the conventions of docs/conventions.md.
using RuleChoices = TChartRules;

// A computed chart: the request it was computed for, the chart model, its
// texts, and how a clock time became its period.
struct Chart {
    TChartRequest Request;
    std::shared_ptr<const TChart> Model;
    TChartTexts Texts;
    std::optional<TBirthTime> BirthTime, TargetTime;

    // The chart as the text file ziwei-cli writes (UTF-8, CRLF lines).
    std::string Text() const;
};

// The chart of a birth: `chartType` is PTypeNatal (the default) .. PTypeHour
// on the heaven plate, whose projected charts take a `target` (see
// FillTarget); the earth plate is a natal chart only. Throws Error.
Chart CastChart(const TMoment& birth, Gender gender, Plate plate = Plate::Heaven, int chartType = PTypeNatal,
                const TMoment& target = {}, const RuleChoices& rules = {});

// A lunar date in the Gregorian calendar and back, with both calendars
// completed. Throws Error for a date that does not exist or lies outside the
// calendar.
TDateAnswer CompleteDate(const TEnteredDate& date);

}  // namespace ziwei
