// The thirteen periods of one birth date side by side, for a birth whose
// hour is not known: each period's natal chart reduced to the facts a reader
// compares (the Life and Body palaces, the Life palace's main stars, the
// bureau, the lord stars and the first decade).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/chart_order.h"
#include "core/moment.h"
#include "core/request.h"
#include "core/target_steps.h"

namespace ziwei {

struct THourRow {
    int HourItem = 0;                     // 1 early 子, 2 丑 .. 12 亥, 13 late 子
    std::uint8_t LifePalace = 0;          // branch of the Life palace
    std::vector<std::uint8_t> LifeStars;  // slots of the main stars in it, in the chart's order
    std::uint8_t BodyPalace = 0;          // branch of the Body palace
    std::uint8_t Bureau = 0;              // 2..6
    // The lord stars' slots and the first decade's ages; the earth plate has
    // none of them.
    std::optional<std::uint8_t> LifeLord, BodyLord;
    std::optional<TAgeSpan> FirstDecade;
};

// A five-element bureau 2..6 by its name, such as 水二局; empty for any other
// value.
std::string BureauName(std::uint8_t bureau);

// The natal charts of the order's birth date at each of the thirteen
// periods, early 子 first and late 子 last, with the order's gender, plate
// and rules; its period, kind and target are not asked. Each period is
// resolved as an order of its own; throws ChartRequestError with the reason
// when the date, or one of its periods, cannot be charted.
std::array<THourRow, 13> CompareBirthHours(const TChartOrder& order);
// The same for `date` with the gender, plate and rules of `choices`.
std::array<THourRow, 13> CompareBirthHours(const TEnteredDate& date, const TChartRequest& choices);

}  // namespace ziwei
