// The ziwei library: a Zi Wei Dou Shu chart from a birth, in one call.
//
//   #include <ziwei/ziwei.h>
//   const ziwei::TChartOrder order{.Birth = {{1984, 2, 2}, *ziwei::ParsePeriodName("辰")},
//                                  .Gender = ziwei::Gender::Female};
//   std::cout << ziwei::Cast(order).Text();
//
// Everything here is in namespace ziwei. Every function that takes a date
// checks it and throws ziwei::Error, whose message says what is wrong in the
// words ziwei-cli uses. This header and the few beside it that it includes
// are the whole public interface; they need nothing but the standard library.
#pragma once

#include <memory>
#include <string>

#include "ziwei/chart_view.h"
#include "ziwei/dates.h"
#include "ziwei/error.h"
#include "ziwei/order.h"
#include "ziwei/script.h"
#include "ziwei/version.h"

namespace ziwei {

// A cast chart. A copy shares the chart it was copied from, which never
// changes.
class Chart {
public:
    // The order the chart was cast for.
    const TChartOrder& Order() const;
    // The chart as the text file ziwei-cli writes (UTF-8, CRLF lines), in the
    // order's script.
    std::string Text() const;
    // The chart as the JSON document `ziwei-cli chart --format json` writes
    // (one line, with its line break), in the order's script.
    std::string Json() const;
    // The chart as its readers read it: palaces, stars, flights and the
    // birth caption (in the order's script), named by types rather than by
    // the chart model's slots and list numbers.
    const TChartView& View() const;

private:
    struct TCast;  // the chart behind the interface
    explicit Chart(std::shared_ptr<const TCast> cast);
    friend Chart Cast(const TChartOrder& order);

    std::shared_ptr<const TCast> cast_;
};

// The chart an order asks for: a natal chart, on the heaven plate or the
// earth plate, or on the heaven plate a chart projected to the order's
// target (a lunar year, or a date, for a decade or year chart; a lunar month
// or a Gregorian date for a month chart; a date for a day chart; a date with
// its period or clock time for an hour chart). Throws Error when any part of
// the order cannot stand.
Chart Cast(const TChartOrder& order);

// A date in the Gregorian calendar and the lunar calendar, completed in
// both. Throws Error for a date that does not exist or lies outside the
// calendar.
TDateAnswer CompleteDate(const TEnteredDate& date);

}  // namespace ziwei
