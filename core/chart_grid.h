// The traditional square chart: a 4 x 4 grid with the twelve palaces in a ring,
// the branches running clockwise from 子 (bottom row, third column) through
// 寅 (bottom left), 巳 (top left) and 申 (top right) to 亥 (bottom right); the
// two summaries in the upper two centre cells, the lower two centre cells empty.
// The chart window, the HTML page and the drawn chart all lay out through it.
#pragma once

#include <array>

namespace ziwei {

// What a grid cell shows: a palace by branch 1..12, a summary, or nothing.
enum : int { GridInfo1 = -1, GridInfo2 = -2, GridEmpty = 0 };

inline constexpr int GridSize = 4;

// Cell contents row by row, top row first.
inline constexpr std::array<std::array<int, GridSize>, GridSize> GridContents{{
    {6, 7, 8, 9},
    {5, GridInfo1, GridInfo2, 10},
    {4, GridEmpty, GridEmpty, 11},
    {3, 2, 1, 12},
}};

struct TGridPos {
    int Row;
    int Col;
    friend constexpr bool operator==(const TGridPos&, const TGridPos&) = default;
};

// Where a content (a branch 1..12, GridInfo1 or GridInfo2) sits; {-1, -1} for
// anything the grid does not hold.
constexpr TGridPos GridPosOf(int content)
{
    for (int r = 0; r < GridSize; ++r)
        for (int c = 0; c < GridSize; ++c)
            if (content != GridEmpty &&
                GridContents[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == content)
                return {r, c};
    return {-1, -1};
}

}  // namespace ziwei
