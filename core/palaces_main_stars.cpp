// First stage of a chart: polarity, the Life and Body palaces, the natal palace
// names, the palace stems, the five-element bureau and the fourteen main stars
// of the 紫微 and 天府 series.
#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Stem of the 寅 palace by year stem pair: 甲己 丙, 乙庚 戊, 丙辛 庚, 丁壬 壬, 戊癸 甲.
constexpr std::array<std::uint8_t, 5> YinPalaceStem{3, 5, 7, 9, 1};

// Bureau by stem pair (甲乙, 丙丁, 戊己, 庚辛, 壬癸) and branch group
// (A 子丑午未, B 寅卯申酉, C 辰巳戌亥).
// clang-format off
constexpr std::uint8_t BureauTable[5][3] = {
    {4, 2, 6},
    {2, 6, 5},
    {6, 5, 3},
    {5, 3, 4},
    {3, 4, 2},
};
// clang-format on
// Branch group A/B/C (0/1/2) of each branch 1..12.
constexpr std::array<std::uint8_t, 13> BureauBranchGroup{0, 0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2};

// Offset K(e) of 紫微 for e = bureau - remainder + 1 (2..6) when the day is not
// a multiple of the bureau.
constexpr std::array<std::uint8_t, 7> ZiWeiOffset{0, 0, 2, 5, 12, 7, 10};

}  // namespace

std::uint8_t GetBureau(std::uint8_t stem, std::uint8_t branch)
{
    return BureauTable[(stem - 1) / 2][BureauBranchGroup[branch]];
}

std::uint8_t GetZiWeiPos(std::uint8_t bureau, std::uint8_t day)
{
    const int q = day / bureau;
    const int r = day % bureau;
    if (r == 0) return WrapBranch(q + 2);
    return WrapBranch(q + ZiWeiOffset[static_cast<std::size_t>(bureau - r + 1)]);
}

std::uint8_t AdjustedMonth(const TChartRequest& req)
{
    bool countsAsNext = false;
    if (req.B_Leap) {
        switch (req.Rules.LeapMonth) {
        case LeapMonthRule::Next: countsAsNext = true; break;
        case LeapMonthRule::Same: break;
        case LeapMonthRule::Split: countsAsNext = req.B_Day.Num > 15; break;
        }
    }
    return static_cast<std::uint8_t>(req.B_Mth.Num + (countsAsNext ? 1 : 0));
}

void NameLayer(TChart& chart, int layer, std::uint8_t lifeBranch)
{
    auto& row = chart.PalacePos[static_cast<std::size_t>(layer)];
    std::uint8_t p = lifeBranch;
    for (std::uint8_t k = 1; k <= 12; ++k) {
        row[k] = p;
        chart.Palaces[p].PIdx[static_cast<std::size_t>(layer)] = k;
        p = WrapBranch(p - 1);
    }
}

void SetPalacesAndMainStars(const TChartRequest& req, TChart& chart)
{
    const std::uint8_t m = AdjustedMonth(req);
    const std::uint8_t h = req.B_Hr.Ji;

    chart.YangYear = req.B_Yr.Gon % 2 == 1;
    NameLayer(chart, 1, WrapBranch(m + 15 - h));
    chart.BodyPos = WrapBranch(m + 1 + h);

    // Palace stems run from the 寅 palace to 亥; 子 and 丑 repeat those of 寅 and 卯.
    const std::uint8_t s = YinPalaceStem[static_cast<std::size_t>((req.B_Yr.Gon - 1) % 5)];
    for (std::uint8_t b = 3; b <= 12; ++b) chart.Palaces[b].Gon = WrapStem(s + b - 3);
    chart.Palaces[1].Gon = WrapStem(s);
    chart.Palaces[2].Gon = WrapStem(s + 1);

    const TPalace& bureauPalace = chart.Palaces[req.IsDiPan ? chart.BodyPos : chart.PalacePos[1][1]];
    chart.Bureau = GetBureau(bureauPalace.Gon, bureauPalace.Ji);

    // 紫微 series, then 天府 series; each star counts on from the one before.
    std::array<std::uint8_t, 15> pos{};
    const std::uint8_t z = GetZiWeiPos(chart.Bureau, static_cast<std::uint8_t>(req.B_Day.Num));
    pos[1] = z;
    pos[2] = WrapBranch(z - 1);
    pos[3] = WrapBranch(pos[2] + 10);
    pos[4] = WrapBranch(pos[3] - 1);
    pos[5] = WrapBranch(pos[4] - 1);
    pos[6] = WrapBranch(pos[5] + 9);
    pos[7] = static_cast<std::uint8_t>(z <= 5 ? 6 - z : 18 - z);
    pos[8] = WrapBranch(pos[7] + 1);
    pos[9] = WrapBranch(pos[8] + 1);
    pos[10] = WrapBranch(pos[9] + 1);
    pos[11] = WrapBranch(pos[10] + 1);
    pos[12] = WrapBranch(pos[11] + 1);
    pos[13] = WrapBranch(pos[12] + 1);
    pos[14] = WrapBranch(pos[13] + 4);
    for (std::size_t slot = 1; slot <= 14; ++slot) {
        TStar& star = chart.Stars[slot];
        star.Name = CatalogueName(static_cast<int>(slot));
        star.Pos = pos[slot];
    }
}

}  // namespace ziwei
