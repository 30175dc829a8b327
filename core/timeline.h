// A life at a glance: every decade and every year of a birth's chart, each
// with the palace it brings to the fore and where its stem's four
// transformations land in the natal chart. Each row holds what the decade or
// flow-year chart of that target shows, by the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/palace_relations.h"
#include "core/request.h"

namespace ziwei {

// One decade: the ages it rules, its palace with that palace's stem and natal
// name, and the decade stem's four transformations. The ages below the
// bureau (1 .. bureau - 1) each have a palace of their own, and so a row of
// one age each.
struct TDecadeRow {
    int FirstAge = 0;
    int LastAge = 0;
    std::uint8_t Palace = 0;      // branch 1..12
    std::uint8_t Stem = 0;        // stem 1..10 of that palace
    std::uint8_t NatalIndex = 0;  // 1 本命 .. 12 父母: the palace's natal name
    TPalaceFlights Transforms{};  // 祿 權 科 忌 of the decade stem
};

// One lunar year: its pillar, the nominal age (虛歲), the decade and
// minor-limit palaces, the flow year's Life palace and the year stem's four
// transformations.
struct TYearRow {
    int Year = 0;  // the lunar year number
    std::uint8_t Stem = 0;
    std::uint8_t Branch = 0;
    int Age = 0;
    std::uint8_t Decade = 0;      // branch of the decade palace
    std::uint8_t MinorLimit = 0;  // branch of the minor-limit palace
    std::uint8_t LifePalace = 0;  // branch of the flow year's Life palace
    TPalaceFlights Transforms{};  // 祿 權 科 忌 of the year stem
};

struct TTimeline {
    std::vector<TDecadeRow> Decades;  // the decades the years touch, in the order of age
    std::vector<TYearRow> Years;      // one row per lunar year, in order
};

// A span of lunar years, both ends included.
struct TYearSpan {
    int First = 0;
    int Last = 0;
};

// The years a birth's projected charts may take: its lunar year (as charted,
// so a late-子 birth moved into the next year starts there) to 120 years on,
// within the calendar. Throws ChartRequestError for a birth the engine
// cannot chart.
TYearSpan TimelineYears(const TChartRequest& birth);

// Why lunar year `year` cannot begin or end a timeline whose birth's charts
// span `whole` (it lies outside the calendar, or outside `whole`); empty
// when it can.
std::string TimelineYearProblem(TYearSpan whole, int year);

// Why the years `span` cannot be laid out for `birth` (a year outside the
// calendar or outside TimelineYears, or the first after the last); empty
// when they can.
std::string TimelineSpanProblem(const TChartRequest& birth, TYearSpan span);

// The decades and years of `birth` (a natal heaven-plate request) for the
// lunar years of `span`. Throws ChartRequestError when the birth cannot be
// charted, is of the earth plate (which has no decades), or when
// TimelineSpanProblem is not empty.
TTimeline ComputeTimeline(const TChartRequest& birth, TYearSpan span);

// The row of `timeline` for lunar year `year`; nothing when it has none.
const TYearRow* FindYearRow(const TTimeline& timeline, int year);

}  // namespace ziwei
