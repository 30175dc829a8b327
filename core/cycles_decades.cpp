// The four twelve-star cycles, the natal four transformations, the lord stars
// and the decade start ages.
#include "core/engine_rules.h"
#include "core/star_names.h"

namespace ziwei {

namespace {

// Stem 1..10 -> slots of the stars it transforms into 祿, 權, 科, 忌.
constexpr std::array<TSiHua, 11> SiHuaTable{{
    {0, 0, 0, 0},
    {6, 14, 4, 3},    // 甲: 簾貞 破軍 武曲 太陽
    {2, 12, 1, 8},    // 乙: 天機 天梁 紫微 太陰
    {5, 2, 25, 6},    // 丙: 天同 天機 文昌 簾貞
    {8, 5, 2, 10},    // 丁: 太陰 天同 天機 巨門
    {9, 8, 3, 2},     // 戊: 貪狼 太陰 太陽 天機
    {4, 9, 12, 26},   // 己: 武曲 貪狼 天梁 文曲
    {3, 4, 7, 5},     // 庚: 太陽 武曲 天府 天同
    {10, 3, 26, 25},  // 辛: 巨門 太陽 文曲 文昌
    {12, 1, 7, 4},    // 壬: 天梁 紫微 天府 武曲
    {14, 10, 8, 9},   // 癸: 破軍 巨門 太陰 貪狼
}};

// Bureau 2..6 -> branch of the first 長生 stage.
constexpr std::array<std::uint8_t, 7> ChangShengStart{0, 0, 9, 12, 6, 9, 3};

// Year branch 1..12 -> slots of 命主 and 身主.
constexpr std::array<std::uint8_t, 13> LifeLordTable{0, 9, 10, 27, 26, 6, 4, 14, 4, 6, 26, 27, 10};
constexpr std::array<std::uint8_t, 13> BodyLordTable{0, 15, 11, 12, 5, 25, 2, 15, 11, 12, 5, 25, 2};

// Direction of the 長生 and 博士 cycles and of the decades: forward for a yang
// man and a yin woman, backward otherwise. A backward step adds 255, which in
// 8-bit arithmetic is one branch back.
std::uint8_t CycleStep(const TChart& chart, const TChartRequest& req)
{
    return chart.YangYear != req.IsFemale ? 1 : 255;
}

// Names twelve consecutive slots from the catalogue, the first at `start`, each
// next one `step` further on.
void PlaceCycle(TChart& chart, int firstSlot, std::uint8_t start, std::uint8_t step)
{
    std::uint8_t p = start;
    for (int slot = firstSlot; slot < firstSlot + 12; ++slot) {
        PlaceStar(chart, slot, p);
        p = WrapBranch(p + step);
    }
}

}  // namespace

TSiHua GetSiHua(std::uint8_t stem, const TChartRules& rules)
{
    TSiHua sh = SiHuaTable[stem];
    if (rules.Transformations == TransformationRule::Zhongzhou) {
        // The 中州 school's 科 of 戊, 庚 and 壬.
        if (stem == 5) sh[2] = SlotYouBi;
        if (stem == 7) sh[2] = 8;  // 太陰
        if (stem == 9) sh[2] = SlotZuoFu;
    }
    return sh;
}

void SetStarCycles(const TChartRequest& req, TChart& chart)
{
    const std::uint8_t d = CycleStep(chart, req);
    PlaceCycle(chart, 71, ChangShengStart[chart.Bureau], d);
    PlaceCycle(chart, 83, chart.Stars[SlotLuCun].Pos, d);
    PlaceCycle(chart, 95, JiangXingStart[static_cast<std::size_t>(TriadOf(req.B_Yr.Ji))], 1);
    PlaceCycle(chart, 107, req.B_Yr.Ji, 1);
}

void SetNatalTransformations(const TChartRequest& req, TChart& chart)
{
    const TSiHua sh = GetSiHua(req.B_Yr.Gon, req.Rules);
    for (std::size_t k = 0; k < 4; ++k) {
        TStar& rec = chart.Trans[k + 1];
        StoreStarName(rec.Name, "=>(化)", TransKind[k]);
        rec.Pos = sh[k];
    }
}

void SetLordStars(const TChartRequest& req, TChart& chart)
{
    chart.LifeLord = LifeLordTable[req.B_Yr.Ji];
    chart.BodyLord = BodyLordTable[req.B_Yr.Ji];
}

void SetDecades(const TChartRequest& req, TChart& chart)
{
    const std::uint8_t d = CycleStep(chart, req);
    std::uint8_t p = chart.PalacePos[1][1];
    chart.Palaces[p].DecAge = chart.Bureau;
    for (int k = 1; k <= 11; ++k) {
        p = WrapBranch(p + d);
        chart.Palaces[p].DecAge = static_cast<std::uint8_t>(10 * k + chart.Bureau);
    }
}

}  // namespace ziwei
