// The forty-two minor stars (slots 29..70), placed by the birth-year stem and
// branch, the adjusted month, the day, the hour and earlier positions.
#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Year stem -> 天官, 天福, base of 截空, 天廚.
struct TStemMinor {
    std::uint8_t TianGuan, TianFu, JieKong, TianChu;
};
constexpr std::array<TStemMinor, 11> StemMinorTable{{
    {0, 0, 0, 0},
    {8, 10, 9, 6},   // 甲
    {5, 9, 7, 7},    // 乙
    {6, 1, 5, 1},    // 丙
    {3, 12, 3, 6},   // 丁
    {4, 4, 1, 7},    // 戊
    {10, 3, 9, 9},   // 己
    {12, 7, 7, 3},   // 庚
    {10, 6, 5, 7},   // 辛
    {11, 7, 3, 10},  // 壬
    {7, 6, 1, 12},   // 癸
}};

// Year-branch season (亥子丑, 寅卯辰, 巳午未, 申酉戌) -> 孤辰 and 寡宿.
constexpr std::uint8_t GuChen[4] = {3, 6, 9, 12};
constexpr std::uint8_t GuaSu[4] = {11, 2, 5, 8};

// Year-branch triad (申子辰, 巳酉丑, 寅午戌, 亥卯未) -> 華蓋, 劫煞, 咸池.
constexpr std::uint8_t HuaGai[4] = {5, 2, 11, 8};
constexpr std::uint8_t JieSha[4] = {6, 3, 12, 9};
constexpr std::uint8_t XianChi[4] = {10, 7, 4, 1};

// Year branch mod 3 (0 寅巳申亥, 1 子卯午酉, 2 丑辰未戌) -> 破碎.
constexpr std::uint8_t PoSui[3] = {10, 6, 2};

// Year branch 1..12 -> 蜚廉.
constexpr std::array<std::uint8_t, 13> FeiLian{0, 9, 10, 11, 6, 7, 8, 3, 4, 5, 12, 1, 2};

// Adjusted month 1..12 -> 天巫, 陰煞, 天月.
constexpr std::array<std::uint8_t, 13> TianWu{0, 6, 9, 3, 12, 6, 9, 3, 12, 6, 9, 3, 12};
constexpr std::array<std::uint8_t, 13> YinSha{0, 3, 1, 11, 9, 7, 5, 3, 1, 11, 9, 7, 5};
constexpr std::array<std::uint8_t, 13> TianYueMonth{0, 11, 6, 5, 3, 8, 4, 12, 8, 3, 7, 11, 3};

}  // namespace

std::uint8_t GetHongLuan(std::uint8_t yearBranch) { return WrapBranch(17 - yearBranch); }
TKuXu GetKuXu(std::uint8_t yearBranch) { return {WrapBranch(20 - yearBranch), WrapBranch(yearBranch + 6)}; }

void SetMinorStars(const TChartRequest& req, TChart& chart)
{
    const std::uint8_t g = req.B_Yr.Gon;
    const std::uint8_t y = req.B_Yr.Ji;
    const std::uint8_t m = AdjustedMonth(req);
    const int d = req.B_Day.Num;
    const std::uint8_t h = req.B_Hr.Ji;
    const bool yang = chart.YangYear;
    const std::uint8_t life = chart.PalacePos[1][1];
    const TStemMinor& sm = StemMinorTable[g];
    auto posOf = [&chart](int slot) { return chart.Stars[static_cast<std::size_t>(slot)].Pos; };

    PlaceStar(chart, 49, sm.TianGuan);
    PlaceStar(chart, 50, sm.TianFu);
    // 截空: the yang year takes the base for 正截空, the yin year the branch after it.
    const std::uint8_t t = sm.JieKong;
    PlaceStar(chart, 62, static_cast<std::uint8_t>(yang ? t : t + 1));
    PlaceStar(chart, 63, static_cast<std::uint8_t>(yang ? t + 1 : t));
    PlaceStar(chart, 61, WrapBranch(y + 1));          // 天空
    PlaceStar(chart, 66, WrapBranch(y + 9));          // 天德
    PlaceStar(chart, 35, GetHongLuan(y));             // 紅鑾
    PlaceStar(chart, 36, WrapBranch(posOf(35) + 6));  // 天喜, opposite 紅鑾
    PlaceStar(chart, 39, WrapBranch(y + 4));          // 龍池
    PlaceStar(chart, 40, WrapBranch(12 - y));         // 鳳閣
    PlaceStar(chart, 53, WrapBranch(12 - y));         // 年解神
    const std::uint8_t oddMonth = static_cast<std::uint8_t>(m % 2 == 1 ? m : m - 1);
    PlaceStar(chart, 54, WrapBranch(oddMonth + 8));  // 月解神
    const TKuXu kx = GetKuXu(y);
    PlaceStar(chart, 33, kx.Ku);
    PlaceStar(chart, 34, kx.Xu);
    const std::size_t season = static_cast<std::size_t>((y % 12) / 3);
    PlaceStar(chart, 41, GuChen[season]);
    PlaceStar(chart, 42, GuaSu[season]);
    const auto triad = static_cast<std::size_t>(TriadOf(y));
    PlaceStar(chart, 58, HuaGai[triad]);
    PlaceStar(chart, 70, JieSha[triad]);
    PlaceStar(chart, 59, XianChi[triad]);
    // 大耗: one past the branch opposite the year in a yang year, one short of it
    // in a yin year; stem and branch of equal parity keep it within 1..12.
    const std::uint8_t opposite = WrapBranch(y + 6);
    PlaceStar(chart, 60, static_cast<std::uint8_t>(yang ? opposite + 1 : opposite - 1));
    PlaceStar(chart, 52, PoSui[y % 3]);
    PlaceStar(chart, 31, WrapBranch(m + 9));  // 天刑
    PlaceStar(chart, 32, WrapBranch(m + 1));  // 天姚
    PlaceStar(chart, 55, TianWu[m]);
    PlaceStar(chart, 57, YinSha[m]);
    PlaceStar(chart, 56, TianYueMonth[m]);
    PlaceStar(chart, 37, WrapBranch(posOf(SlotZuoFu) - 1 + d));     // 三台
    PlaceStar(chart, 38, WrapBranch(posOf(SlotYouBi) + 61 - d));    // 八座
    PlaceStar(chart, 47, WrapBranch(h + 6));                        // 台輔
    PlaceStar(chart, 48, WrapBranch(h + 2));                        // 封誥
    PlaceStar(chart, 43, WrapBranch(posOf(SlotWenChang) - 2 + d));  // 恩光
    PlaceStar(chart, 44, WrapBranch(posOf(SlotWenQu) - 2 + d));     // 天貴
    PlaceStar(chart, 45, WrapBranch(life - 1 + y));                 // 天才
    PlaceStar(chart, 46, WrapBranch(chart.BodyPos - 1 + y));        // 天壽
    PlaceStar(chart, 69, sm.TianChu);
    PlaceStar(chart, 67, WrapBranch(y + 5));  // 月德
    PlaceStar(chart, 51, FeiLian[y]);
    PlaceStar(chart, 68, WrapBranch(y + 7));  // 龍德
    // 旬空: the empty pair of the year's ten-day group; x is odd for a valid pillar.
    const std::uint8_t x = WrapBranch(11 - g + y);
    PlaceStar(chart, 64, static_cast<std::uint8_t>(yang ? x : x + 1));
    PlaceStar(chart, 65, static_cast<std::uint8_t>(yang ? x + 1 : x));
    // 天傷 in the 朋友 palace and 天使 in the 疾厄 palace when polarity and gender
    // agree (yang man, yin woman); swapped otherwise.
    const std::uint8_t friends = WrapBranch(life + 5);
    const std::uint8_t health = WrapBranch(life + 7);
    const bool agree = yang != req.IsFemale;
    PlaceStar(chart, 29, agree ? friends : health);
    PlaceStar(chart, 30, agree ? health : friends);
}

}  // namespace ziwei
