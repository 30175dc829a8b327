// Painting the drawn chart as laid out: the cells with their tints and
// frames, the texts with their tags' boxes, and a selected palace's tints,
// lines and flights.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QTransform>

#include "render/chart_picture.h"

namespace ziwei {

// The mapping from chart units into `target` that PaintChart draws with: the
// chart scaled to fit and centred.
QTransform ChartToTarget(const TChartPicture& picture, const QRectF& target);

// Paints the chart into `target` (in the painter's coordinates), scaled to fit
// and centred; the painter's state is restored afterwards.
void PaintChart(QPainter& painter, const TChartPicture& picture, const QRectF& target);

}  // namespace ziwei
