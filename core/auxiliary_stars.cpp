// The fourteen auxiliary stars (slots 15..28) and the stem and branch rules
// that the projected layers apply to their own stems.
#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Stem 1..10 -> branches of 天魁 and 天鉞.
constexpr std::array<TKuiYue, 11> KuiYueTable{{
    {0, 0},
    {2, 8},    // 甲
    {1, 9},    // 乙
    {12, 10},  // 丙
    {12, 10},  // 丁
    {2, 8},    // 戊
    {1, 9},    // 己
    {2, 8},    // 庚
    {7, 3},    // 辛
    {4, 6},    // 壬
    {4, 6},    // 癸
}};

// Year-branch triad (申子辰, 巳酉丑, 寅午戌, 亥卯未) -> 天馬 and the bases of 火星 and 鈴星.
constexpr std::array<TMaHuoLing, 4> MaHuoLingTable{{
    {3, 3, 11},
    {12, 4, 11},
    {9, 2, 4},
    {6, 10, 11},
}};

// Stem 1..10 -> branch of 祿存.
constexpr std::array<std::uint8_t, 11> LuCunTable{0, 3, 4, 6, 7, 6, 7, 9, 10, 12, 1};

// Stem 1..10 -> branches of 文昌 and 文曲.
constexpr std::array<TChangQu, 11> ChangQuTable{{
    {0, 0},
    {6, 10},
    {7, 9},
    {9, 7},
    {10, 6},
    {9, 7},
    {10, 6},
    {12, 4},
    {1, 3},
    {3, 1},
    {4, 12},
}};

}  // namespace

TKuiYue GetKuiYue(std::uint8_t stem) { return KuiYueTable[stem]; }
TMaHuoLing GetMaHuoLing(std::uint8_t yearBranch)
{
    return MaHuoLingTable[static_cast<std::size_t>(TriadOf(yearBranch))];
}
std::uint8_t GetLuCun(std::uint8_t stem) { return LuCunTable[stem]; }
TChangQu GetChangQu(std::uint8_t stem) { return ChangQuTable[stem]; }

void SetAuxiliaryStars(const TChartRequest& req, TChart& chart)
{
    const std::uint8_t m = AdjustedMonth(req);
    const std::uint8_t h = req.B_Hr.Ji;
    const TKuiYue ky = GetKuiYue(req.B_Yr.Gon);
    const TMaHuoLing mhl = GetMaHuoLing(req.B_Yr.Ji);
    const std::uint8_t c = GetLuCun(req.B_Yr.Gon);

    PlaceStar(chart, SlotZuoFu, WrapBranch(m + 4));
    PlaceStar(chart, SlotYouBi, WrapBranch(12 - m));
    PlaceStar(chart, SlotTianKui, ky.Kui);
    PlaceStar(chart, SlotTianYue, ky.Yue);
    PlaceStar(chart, SlotWenChang, WrapBranch(12 - h));
    PlaceStar(chart, SlotWenQu, WrapBranch(h + 4));
    PlaceStar(chart, SlotTianMa, mhl.Ma);
    PlaceStar(chart, 15, WrapBranch(mhl.HuoBase - 1 + h));   // 火星
    PlaceStar(chart, 16, WrapBranch(mhl.LingBase - 1 + h));  // 鈴星
    PlaceStar(chart, SlotTuoLuo, WrapBranch(c - 1));
    PlaceStar(chart, SlotLuCun, c);
    PlaceStar(chart, SlotQingYang, WrapBranch(c + 1));
    PlaceStar(chart, 19, WrapBranch(13 - h));  // 地空
    PlaceStar(chart, 20, WrapBranch(h + 11));  // 地劫
}

}  // namespace ziwei
