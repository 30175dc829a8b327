// A palace selected on the drawn chart: the palace with its 三方四正 (the
// palace opposite and the two trine palaces) tinted and joined by lines
// across the centre, the four flights of its stem drawn as arrows to the
// palaces holding the transformed stars, the flights of the other palaces'
// stems that land in it drawn as dashed arrows into it, and the palace its
// stem's 忌 clashes marked.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

#include "core/chart_model.h"
#include "core/palace_relations.h"
#include "core/request.h"

namespace ziwei {

struct TChartSelection {
    std::uint8_t Branch = 0;                // the selected palace 1..12; 0 when none is
    std::array<std::uint8_t, 4> Related{};  // the palace, the palace opposite, the two trine palaces
    TPalaceFlights Flights{};               // the flights of the palace's stem, 祿 權 科 忌
    TFlightsIn FlightsIn;                   // the flights of every palace's stem that land in the palace
    std::uint8_t Clashed = 0;               // the palace its stem's 忌 clashes; 0 when the 忌 lands nowhere
    QStringList Unplaced;                   // the transformed stars the chart does not place

    bool Empty() const { return Branch == 0; }
};

// The selection of the palace at `branch` (1..12) in a chart computed for
// `req`; an empty selection for any other branch.
TChartSelection SelectPalace(const TChart& chart, const TChartRequest& req, int branch);

struct TChartPicture;

// PaintChart draws a picture's selection in two parts, in chart units: under
// the texts the tints of the four palaces (the selected one the strongest);
// over them a frame round the selected palace, the lines between the four
// palaces across the centre, the flights out as solid arrows with filled
// labels 祿 權 科 忌 and the flights in as dashed arrows with outlined
// labels, a dashed frame marked 沖 round the palace its 忌 clashes, and a
// note naming the transformed stars that have no palace on this chart.
void PaintSelectionUnder(QPainter& painter, const TChartPicture& picture);
void PaintSelectionOver(QPainter& painter, const TChartPicture& picture);

// A flight as drawn: its curve from the palace to the palace of its star
// (the arrow's tip at the curve's end) and the box of its label (祿 權 科 忌),
// which stands on or beside the curve, clear of the centre's texts and of the
// other labels wherever the centre has room.
struct TFlightDrawing {
    int Kind = 0;         // 0 祿, 1 權, 2 科, 3 忌
    bool Inward = false;  // a flight from another palace into the selected one
    QPainterPath Curve;
    QRectF LabelBox;
};
// The selection's flights to other palaces, in the order 祿 權 科 忌, then
// the flights from other palaces into it, in the order of their palaces.
std::vector<TFlightDrawing> LayOutFlights(const TChartPicture& picture);

// The colour of a transformation kind's arrows and self-transformation tags
// (0 祿, 1 權, 2 科, 3 忌): a palette that readers with either common form of
// colour blindness tell apart.
QColor FlightColour(int kind);

}  // namespace ziwei
