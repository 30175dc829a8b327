// Facts about star names and transformation markers that readers of a chart
// need beyond the texts: the name without the blanks that pad it, the common
// spelling of a name that the chart spells its own way, and the layer and
// kind of a transformation marker.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/chart_model.h"

namespace ziwei {

// The transformation kinds in record order within a layer, as they end a
// marker's name.
inline constexpr std::array<std::string_view, 4> TransKind{"祿", "權", "科", "忌"};

// A star name without the blanks that pad it (the twelve 長生 stages carry
// them to line up in the texts).
std::string_view TrimmedStarName(std::string_view name);

// The chart keeps some older spellings exactly as its texts print them (簾貞,
// 紅鑾, 冠戴, and 潤 for a leap month); readers and other tools search for the
// common ones (廉貞, 紅鸞, 冠帶, 閏). Writes `name` in the common spelling into
// `out` and returns true when that differs from `name`; returns false and
// leaves `out` alone otherwise.
bool CommonSpelling(std::string_view name, std::string& out);

// Transformation marker slots hold the copies of transformation records
// 1..28 (four per layer: 祿, 權, 科, 忌).
inline constexpr int FirstMarkerSlot = 131;
inline constexpr int LastMarkerSlot = FirstMarkerSlot + TransCount - 1;

constexpr bool IsMarkerSlot(int slot) { return slot >= FirstMarkerSlot && slot <= LastMarkerSlot; }

struct TMarkerKind {
    int Layer = 0;  // 1 natal .. 7 flow hour
    int Kind = 0;   // 0 祿, 1 權, 2 科, 3 忌 (an index into TransKind)
};

// The layer and kind of the transformation that a marker slot holds.
constexpr std::optional<TMarkerKind> MarkerKindOf(int slot)
{
    if (!IsMarkerSlot(slot)) return std::nullopt;
    const int record = slot - FirstMarkerSlot;  // 0-based record number
    return TMarkerKind{record / 4 + 1, record % 4};
}

}  // namespace ziwei
