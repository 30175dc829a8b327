// The timeline and the thirteen periods as tables of words, the same for
// every front end: the command line writes them as text or Markdown, the
// window shows them in its tables (with the header translated).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/hour_comparison.h"
#include "core/timeline.h"

namespace ziwei {

struct TWordTable {
    std::vector<std::string> Header;
    std::vector<std::vector<std::string>> Rows;
};

// A transformation as a cell: "天同→子", or the star alone where the chart
// does not place it.
std::string TransformCell(const TFlight& f);

// Ages as a cell: "6-15", or "3" for a span of one age.
std::string AgesCell(int first, int last);

// 歲數 大限 宮干 本命宮 化祿 化權 化科 化忌: a row per decade.
TWordTable DecadeTable(const TTimeline& timeline);
// 年 干支 虛歲 大限 小限 流年命宮 化祿 化權 化科 化忌: a row per year.
TWordTable YearTable(const TTimeline& timeline);
// 時辰 時間 命宮 命宮主星 身宮 五行局 命主 身主 初限: a row per period; an
// empty 命宮 reads 空宮, and the earth plate leaves the lords and the first
// decade blank.
TWordTable HourTable(const std::array<THourRow, 13>& rows);

}  // namespace ziwei
