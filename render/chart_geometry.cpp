#include "render/chart_geometry.h"

#include <cmath>

#include "render/chart_layout.h"

namespace ziwei {

namespace {

constexpr double U = ChartUnitsPerPoint;
// The palaces of the outer columns are wider than those of the inner ones,
// which the centre joins into one frame: a palace needs the room for its
// stars in a readable size more than the centre does for its lines.
constexpr double OuterCellWidth = 135.0 * U;
constexpr double InnerCellWidth = (ChartWidthPoints * U - 2 * OuterCellWidth) / 2;
constexpr double CellHeight = ChartHeightPoints * U / GridSize;

}  // namespace

TGeometry PageGeometry()
{
    TGeometry g;
    g.Size = QSizeF(ChartWidthPoints * U, ChartHeightPoints * U);
    for (int k = 0; k <= GridSize; ++k) {
        g.Left[static_cast<std::size_t>(k)] = k == 0 ? 0 : OuterCellWidth + (k - 1) * InnerCellWidth;
        g.Top[static_cast<std::size_t>(k)] = k * CellHeight;
    }
    g.Left[GridSize] = ChartWidthPoints * U;
    return g;
}

TGeometry ScreenGeometry(const QSizeF& pixels)
{
    TGeometry g;
    g.Size = pixels * U;
    for (int k = 0; k <= GridSize; ++k) {
        g.Left[static_cast<std::size_t>(k)] = std::round(g.Size.width() * k / GridSize);
        g.Top[static_cast<std::size_t>(k)] = std::round(g.Size.height() * k / GridSize);
    }
    g.MinText = MinScreenTextPixels;
    g.MinMain = MinScreenTextPixels;
    g.MaxScale = 2.0;
    g.CentreMaxScale = 1.8;
    g.CentreMinText = MinScreenCentrePixels;
    g.Screen = true;
    return g;
}

QRectF GridCellRect(int row, int col) { return PageGeometry().Cell(row, col); }

}  // namespace ziwei
