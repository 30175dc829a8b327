/*
 * Charts one birth date thirteen times, once per period, and reduces each chart to a row. Every
 * pass sets the period in a single working order, resolves it and computes into a single
 * heap-allocated chart. The row copies its facts out before the next pass resets that chart. One
 * refused period throws, so a caller gets all the rows or none.
 */
#include "core/hour_comparison.h"

#include <memory>
#include <variant>

#include "core/chart_types.h"
#include "core/engine.h"
#include "core/entry_words.h"

namespace ziwei {

namespace {

// Slots 1..14 hold the fourteen main stars.
constexpr int LastMainStarSlot = 14;

THourRow HourRowOf(int item, const TChart& chart, bool earth)
{
    THourRow row;
    row.HourItem = item;
    row.LifePalace = chart.PalacePos[1][1];
    // List 1 also carries the transformation markers linked behind their stars; the slot range
    // drops them and keeps the list's order.
    for (std::uint8_t slot : chart.Palaces[row.LifePalace].Lists[1])
        if (slot >= 1 && slot <= LastMainStarSlot) row.LifeStars.push_back(slot);
    row.BodyPalace = chart.BodyPos;
    row.Bureau = chart.Bureau;
    if (!earth) {
        row.LifeLord = chart.LifeLord;
        row.BodyLord = chart.BodyLord;
        // The bureau number is also the first age of the first decade: bureau 2 gives ages 2 to
        // 11.
        row.FirstDecade = TAgeSpan{chart.Bureau, chart.Bureau + 9};
    }
    return row;
}

}  // namespace

std::string BureauName(std::uint8_t bureau)
{
    // Tested first, so that MthName is indexed only with a number that has an element.
    if (BureauElement(bureau).empty()) return {};
    return std::string(BureauElement(bureau)) + std::string(MthName[bureau]) + "局";
}

std::array<THourRow, 13> CompareBirthHours(const TChartOrder& order)
{
    TChartOrder hour = order;
    hour.Kind = ChartKind::Natal;
    hour.Target = {};
    // The rows show no transformations, so a table chosen is not asked of an
    // earth-plate chart.
    hour.Rules = RulesOnPlate(order.Rules, order.Plate);
    std::array<THourRow, 13> rows;
    const auto chart = std::make_unique<TChart>();
    for (int item = 1; item <= PeriodCount; ++item) {
        // The whole moment is replaced, so only the date survives from the order's own birth
        // entry.
        hour.Birth = TMoment{order.Birth.Date, item, std::nullopt};
        const TResolveResult resolved = Resolve(hour);
        // A refusal that concerns the chart is prefixed with the period's name, since it may hold
        // for that period alone; other refusals pass on unchanged.
        if (const auto* no = std::get_if<TOrderRefusal>(&resolved))
            throw ChartRequestError(no->Part == OrderPart::Chart ? std::string(PeriodName(item)) + ": " + no->Message
                                                                 : no->Message);
        // Refers into `resolved`, which lives until the end of this pass.
        const TChartRequest& req = std::get<TResolvedOrder>(resolved).Request;
        ComputeChart(req, *chart);
        rows[static_cast<std::size_t>(item - 1)] = HourRowOf(item, *chart, req.IsDiPan);
    }
    return rows;
}

std::array<THourRow, 13> CompareBirthHours(const TEnteredDate& date, const TChartRequest& choices)
{
    TChartOrder order;
    order.Birth.Date = date;
    order.Gender = GenderOfRequest(choices);
    order.Plate = PlateOfRequest(choices);
    order.Rules = choices.Rules;
    return CompareBirthHours(order);
}

}  // namespace ziwei
