// Where a layout puts the chart's grid, and how small and large its texts
// may be: on the printed page, or on a screen area.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstddef>

#include "core/chart_grid.h"
#include "render/chart_picture.h"

namespace ziwei {

struct TGeometry {
    QSizeF Size;                              // in chart units
    std::array<double, GridSize + 1> Left{};  // the columns' edges
    std::array<double, GridSize + 1> Top{};   // the rows' edges
    double MinText = MinTextPoints;           // the smallest text, in points
    double MinMain = MinTextPoints;           // the smallest main star
    double MaxScale = 1.3;                    // the largest scale of the palaces' fonts
    double CentreMaxScale = 1.0;              // the largest scale of the centre's fonts
    double CentreMinText = MinTextPoints;     // the centre's smallest text, in points
    bool Screen = false;

    QRectF Cell(int row, int col) const
    {
        const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(col);
        return QRectF(Left[c], Top[r], Left[c + 1] - Left[c], Top[r + 1] - Top[r]);
    }
    // The cell of a palace's branch 1..12.
    QRectF PalaceCell(int branch) const
    {
        const TGridPos pos = GridPosOf(branch);
        return Cell(pos.Row, pos.Col);
    }
    QRectF Centre() const
    {
        const TGridPos at = GridPosOf(GridInfo1);
        return Cell(at.Row, at.Col).united(Cell(at.Row + 1, at.Col + 1));
    }
};

// The inner margin of a cell on the printed page, in chart units.
inline constexpr double CellPad = 4.0 * ChartUnitsPerPoint;

// The printed page: the palaces of the outer columns are wider than those of
// the inner ones.
TGeometry PageGeometry();

// The ratio of one step of a screen layout's ladder of font scales to the next.
inline constexpr double ScreenScaleRatio = 0.97;

// A screen area of `pixels`: four equal columns and rows fill it, and the
// texts grow with the room up to twice their printed size.
TGeometry ScreenGeometry(const QSizeF& pixels);

}  // namespace ziwei
