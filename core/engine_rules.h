// The rule look-ups and the stages of the chart computation. ComputeChart
// (core/engine.h) runs the stages in order; they are declared here so that each
// rule can be checked on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chart_model.h"
#include "core/layer_names.h"
#include "core/request.h"
#include "core/star_names.h"

namespace ziwei {

// Branch arithmetic in unsigned 8-bit values, as every placement rule does it:
// the sum is taken modulo 256 and then brought into 1..12. Callers keep their
// sums non-negative; a negative one would arrive as 256 minus its magnitude.
constexpr std::uint8_t WrapBranch(int v) { return Wrap12(static_cast<std::uint8_t>(v)); }
constexpr std::uint8_t WrapStem(int v) { return Wrap10(static_cast<std::uint8_t>(v)); }

// The triad group of a branch: 0 申子辰, 1 巳酉丑, 2 寅午戌, 3 亥卯未 (always
// 0..3, so a table indexed by it is never read out of range).
constexpr int TriadOf(std::uint8_t branch) { return (branch + 11) % 4; }

// Star slots that the rules refer to by name.
inline constexpr int SlotZiWei = 1;
inline constexpr int SlotTianFu = 7;
inline constexpr int SlotQingYang = 17;
inline constexpr int SlotTuoLuo = 18;
inline constexpr int SlotZuoFu = 21;
inline constexpr int SlotYouBi = 22;
inline constexpr int SlotTianKui = 23;
inline constexpr int SlotTianYue = 24;
inline constexpr int SlotWenChang = 25;
inline constexpr int SlotWenQu = 26;
inline constexpr int SlotLuCun = 27;
inline constexpr int SlotTianMa = 28;
// Slot 130 + n holds the copy of transformation record n that the lists point to.
inline constexpr int MarkerSlotBase = FirstMarkerSlot - 1;

// Capacity of a star name in the Big5 text the program writes.
inline constexpr std::size_t StarNameBig5Capacity = 15;

// The catalogue name of a star slot (UTF-8, blank padding included); empty for
// the slots whose names are composed at run time or that are not used.
std::string_view CatalogueName(int slot);

// Puts the catalogue star of `slot` into the palace at `branch`.
void PlaceStar(TChart& chart, int slot, std::uint8_t branch);

// Stores the concatenation of `parts` into `dst`, cut at a character boundary
// so that it stays within the 15 bytes a star name has in Big5.
void StoreStarName(TStarName& dst, std::string_view a, std::string_view b = {}, std::string_view c = {});

// ---- Stem and branch rules -------------------------------------------------

struct TKuiYue {
    std::uint8_t Kui = 0;  // branch of 天魁
    std::uint8_t Yue = 0;  // branch of 天鉞
};
struct TMaHuoLing {
    std::uint8_t Ma = 0;        // branch of 天馬
    std::uint8_t HuoBase = 0;   // base of 火星
    std::uint8_t LingBase = 0;  // base of 鈴星
};
struct TChangQu {
    std::uint8_t Chang = 0;  // branch of 文昌
    std::uint8_t Qu = 0;     // branch of 文曲
};
struct TKuXu {
    std::uint8_t Ku = 0;  // branch of 天哭
    std::uint8_t Xu = 0;  // branch of 天虛
};
// Star slots transformed by a stem, in the order 祿, 權, 科, 忌.
using TSiHua = std::array<std::uint8_t, 4>;
// The transformation kinds, TransKind, come from core/star_names.h.

// Year-branch triad (申子辰, 巳酉丑, 寅午戌, 亥卯未) -> branch of 將星: the
// natal cycle starts from the birth year's triad, the flow-year cycle from the
// target year's.
inline constexpr std::array<std::uint8_t, 4> JiangXingStart{1, 10, 7, 4};

// Five-element bureau 2..6 of a palace with this stem (1..10) and branch (1..12).
std::uint8_t GetBureau(std::uint8_t stem, std::uint8_t branch);
// Branch of 紫微 for a bureau 2..6 and a lunar day 1..30.
std::uint8_t GetZiWeiPos(std::uint8_t bureau, std::uint8_t day);
TKuiYue GetKuiYue(std::uint8_t stem);
TMaHuoLing GetMaHuoLing(std::uint8_t yearBranch);
std::uint8_t GetLuCun(std::uint8_t stem);
TChangQu GetChangQu(std::uint8_t stem);
std::uint8_t GetHongLuan(std::uint8_t yearBranch);
TKuXu GetKuXu(std::uint8_t yearBranch);
// The stars stem 1..10 transforms under the chosen table (natal and every
// projected layer alike): the one place where the transformation rule enters
// the computation.
TSiHua GetSiHua(std::uint8_t stem, const TChartRules& rules);

// ---- Marks and star lists --------------------------------------------------

// Brightness of a star slot in a branch 1..12; the blank for stars without a
// grade there and for any slot or branch out of range.
char BrightnessMark(int star, int branch);
// Mark of transformation record n (1..28; its kind is (n - 1) mod 4) on a star
// standing in branch 1..12.
char TransMark(int n, int branch);
// Marks stars first..last and appends each to list `list` of the palace at its
// branch; list 4 takes five stars at most, the rest of a palace goes to list 5.
void PlaceStarRange(TChart& chart, int first, int last, int list);
// Marks transformation records 1..count, copies them into the marker slots and
// links each directly behind its base star in list 1 or 2 of that star's palace.
void InsertTransMarkers(TChart& chart, int count);

// ---- Stages of the computation, in the order they run ----------------------

// The month number that places the birth: a leap month counted by the chosen
// leap-month rule. The one place where that rule enters the computation.
std::uint8_t AdjustedMonth(const TChartRequest& req);
// Gives layer 1..7 its Life palace and names the other palaces backward from it.
void NameLayer(TChart& chart, int layer, std::uint8_t lifeBranch);

// Polarity, natal palace names, Body palace, palace stems, bureau, main stars.
void SetPalacesAndMainStars(const TChartRequest& req, TChart& chart);
// Slots 15..28.
void SetAuxiliaryStars(const TChartRequest& req, TChart& chart);
// Slots 29..70.
void SetMinorStars(const TChartRequest& req, TChart& chart);
// Slots 71..118: the 長生, 博士, 將星 and 歲建 cycles.
void SetStarCycles(const TChartRequest& req, TChart& chart);
// Transformation records 1..4 from the birth-year stem.
void SetNatalTransformations(const TChartRequest& req, TChart& chart);
// 命主 and 身主 from the birth-year branch.
void SetLordStars(const TChartRequest& req, TChart& chart);
// First age of the decade of every palace.
void SetDecades(const TChartRequest& req, TChart& chart);
// Natal stars into lists 1 to 6.
void PlaceNatalStars(TChart& chart);

// Nominal age in the target year from the cycle positions of the two year pillars.
std::uint8_t ComputeAge(const TChartRequest& req, const TChart& chart);
// The palace whose decade holds `age`; the fixed table below the bureau.
std::uint8_t DecadePalace(const TChart& chart, std::uint8_t age);
// The minor-limit palace: from the start of the birth-year triad, age - 1 steps,
// forward for a man and backward for a woman.
std::uint8_t MinorLimitPalace(std::uint8_t birthYearBranch, std::uint8_t age, bool female);
// Life palace of the flow-month layer.
std::uint8_t FlowMonthPalace(const TChartRequest& req);
// Slots 187..210: the flow-year 太歲 and 將星 cycles.
void SetFlowYearCycles(TChart& chart, std::uint8_t targetYearBranch);
// A layer's seven stem-driven stars (slots slotBase + 1 .. slotBase + 7) and its
// four transformation records (markBase .. markBase + 3).
void SetLayerStars(TChart& chart, std::uint8_t stem, const TChartRules& rules, std::string_view tag, int slotBase,
                   int markBase);
// Every projected layer that the chart type computes, with its list placement.
void SetProjectedLayers(const TChartRequest& req, TChart& chart);
// Transformation records that a chart type links: four per computed layer set.
int TransMarkerCount(int ptype);

}  // namespace ziwei
