// The chart window: the fourteen chart texts laid out as the square chart,
// the twelve palaces in a ring around the two summaries.
#pragma once

#include <QScrollArea>

#include <array>
#include <string_view>

#include "core/chart_texts.h"
#include "ui/widgets.h"

namespace ziwei {

// Caption and cell size of the chart window for one chart type.
struct TChartCells {
    std::string_view Caption;
    int Width;
    int Height;
};

// The window's caption and cell size for a chart type; any value outside
// 0..6 takes the earth plate's row.
TChartCells ChartCellsFor(int pType);

// Where a memo's cell lies on the 4 x 4 grid.
struct TGridCell {
    int Column;
    int Row;
};

class TStarChartForm : public TForm {
public:
    explicit TStarChartForm(QWidget* owner);

    // Size of the window as stored; the program never changes it.
    static constexpr int FormWidth = 914;
    static constexpr int FormHeight = 375;
    // Distance of the grid from the left and top of the scrolled area.
    static constexpr int GridMargin = 10;

    // Declaration order is tab order.
    TMemo* Ji06Memo{};
    TMemo* Ji05Memo{};
    TMemo* Ji04Memo{};
    TMemo* Ji03Memo{};
    TMemo* Ji07Memo{};
    TMemo* Ji08Memo{};
    TMemo* Ji09Memo{};
    TMemo* Ji10Memo{};
    TMemo* Ji11Memo{};
    TMemo* Ji12Memo{};
    TMemo* Ji02Memo{};
    TMemo* Ji01Memo{};
    TMemo* Info1Memo{};
    TMemo* Info2Memo{};

    // The scrolled area and the canvas inside it that carries the memos.
    QScrollArea* ChartScrollBox{};
    QWidget* ChartCanvas{};

    // The palace memo of a branch 1..12 (子 .. 亥).
    TMemo* PalaceMemo(int branch) const;
    // The fourteen memos in tab order.
    std::array<TMemo*, 14> Memos() const;

    // Places the memos on the grid with cells of the given size and makes the
    // scrolled canvas large enough to reach all of them.
    void PlaceMemos(int cellWidth, int cellHeight);
    // Fills the memos: palace texts by branch and the two summaries.
    void ShowTexts(const TChartTexts& texts);
};

// The grid cell of each memo, in the order of TStarChartForm::Memos().
TGridCell MemoCell(std::size_t memoIndex);

}  // namespace ziwei
