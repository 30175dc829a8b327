// How the twelve palaces bear on one another: a palace's 三方四正 (itself, the
// palace opposite and its two trine palaces) and the flying transformations
// of the palace stems (宮干四化): each palace's stem transforms four stars by
// the same table the chart uses for its years, and each transformation flies
// from the palace to the palace holding its star.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart_model.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei {

// The palace at `branch` (1..12), the palace opposite it (對宮, six branches
// away) and its two trine palaces (三合, four and eight branches away), in
// this order.
std::array<std::uint8_t, 4> SanFangSiZheng(std::uint8_t branch);

// One flight of a palace stem's transformation.
struct TFlight {
    std::uint8_t From = 0;  // branch of the palace whose stem transforms
    std::uint8_t Kind = 0;  // 0 祿, 1 權, 2 科, 3 忌 (an index into TransKind)
    std::uint8_t Star = 0;  // slot of the transformed star
    std::uint8_t To = 0;    // branch of the palace holding the star; 0 when the chart does not place it

    // 自化: the transformation lands in the palace whose stem makes it.
    bool SelfTransform() const { return To != 0 && To == From; }
};
using TPalaceFlights = std::array<TFlight, 4>;

// The four flights, 祿 權 科 忌, of the palace at `branch` (1..12) in a chart
// computed for `req`. The earth plate places the main stars only, so flights
// to 文昌 or 文曲 have no palace there.
TPalaceFlights PalaceFlights(const TChart& chart, const TChartRequest& req, std::uint8_t branch);

// The name of a transformed star, without padding, as the chart's star lists
// give it; also for a star the chart does not place.
std::string_view FlightStarName(std::uint8_t slot);

// A palace as a user names it: by its branch, or by its natal palace name,
// which the chart turns into a branch.
struct TPalaceRef {
    std::uint8_t Branch = 0;      // 1..12, or 0 when named by its palace name
    std::uint8_t NatalIndex = 0;  // 1 本命 .. 12 父母, or 0 when named by its branch

    bool Empty() const { return Branch == 0 && NatalIndex == 0; }
};

// A palace named by its branch (子 .. 亥) or by its natal palace name (命宮 or
// 本命, 兄弟 .. 父母), in Traditional or Simplified characters (命宫, 财帛,
// 迁移, 事业 ..); nothing for any other text. Simplified names are converted
// from the Traditional ones (see InScript) when no Traditional name matches.
std::optional<TPalaceRef> ParsePalaceRef(std::string_view name);

// A name a palace may be given by, and the palace it names.
struct TPalaceRefName {
    std::string Name;
    TPalaceRef Ref;
};
// The names ParsePalaceRef takes in `script`: the branches, 命宮, then the
// twelve natal palace names 本命 .. 父母, all in that script.
std::vector<TPalaceRefName> PalaceRefNames(TScript script);

// The branch of the palace `ref` names in `chart`; 0 for an empty reference.
std::uint8_t PalaceBranch(const TChart& chart, TPalaceRef ref);

// The names ParsePalaceRef accepts, for a message listing them.
inline constexpr std::string_view PalaceRefChoices =
    "子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥, or a natal palace: 命宮 (本命) 兄弟 夫妻 子女 財帛 疾厄 遷移 朋友 事業 田宅 "
    "福德 父母";

}  // namespace ziwei
