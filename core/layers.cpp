// The projected layers: age, decade, minor limit and the flow year, month, day
// and hour, each with its palace names, its seven stem-driven stars and its
// four transformations.
#include "core/chart_types.h"
#include "core/engine_rules.h"

namespace ziwei {

namespace {

// Ages 1..5 that lie below the bureau -> their decade palace.
constexpr std::array<std::uint8_t, 6> EarlyDecadePalace{0, 1, 5, 6, 3, 11};

// Birth-year triad (申子辰, 巳酉丑, 寅午戌, 亥卯未) -> start branch of the minor limit.
constexpr std::array<std::uint8_t, 4> MinorLimitStart{11, 8, 5, 2};

// Place 1..60 of a stem-branch pair in the sexagenary cycle; 0 if it is none.
int CyclePosition(const TChart& chart, std::uint8_t gon, std::uint8_t ji)
{
    for (int i = 1; i <= 60; ++i) {
        const TGZPair& p = chart.GZTable[static_cast<std::size_t>(i)];
        if (p.Gon == gon && p.Ji == ji) return i;
    }
    return 0;
}

// Branch `steps` single steps from `start`, forward or backward.
std::uint8_t StepFrom(std::uint8_t start, int steps, bool forward)
{
    const int r = steps % 12;
    return WrapBranch(forward ? start + r : start + 12 - r);
}

void PlaceLayerRange(TChart& chart, int layer, int lastSlot)
{
    const TLayerInfo& li = LayerInfo[static_cast<std::size_t>(layer)];
    PlaceStarRange(chart, li.SlotBase + 1, lastSlot, li.List);
}

// Names a layer from its Life palace and sets its stars from `stem`.
void SetLayer(TChart& chart, int layer, std::uint8_t lifeBranch, std::uint8_t stem, const TChartRules& rules)
{
    const TLayerInfo& li = LayerInfo[static_cast<std::size_t>(layer)];
    NameLayer(chart, layer, lifeBranch);
    SetLayerStars(chart, stem, rules, li.Tag, li.SlotBase, li.MarkBase);
}

void SetAndPlaceLayer(TChart& chart, int layer, std::uint8_t lifeBranch, std::uint8_t stem, const TChartRules& rules)
{
    SetLayer(chart, layer, lifeBranch, stem, rules);
    PlaceLayerRange(chart, layer, LayerInfo[static_cast<std::size_t>(layer)].SlotBase + 7);
}

void PlaceLayerStar(TChart& chart, int slot, std::string_view tag, int baseSlot, std::uint8_t branch)
{
    TStar& star = chart.Stars[static_cast<std::size_t>(slot)];
    StoreStarName(star.Name, tag, CatalogueName(baseSlot));
    star.Pos = branch;
}

}  // namespace

std::uint8_t ComputeAge(const TChartRequest& req, const TChart& chart)
{
    const int ib = CyclePosition(chart, req.B_Yr.Gon, req.B_Yr.Ji);
    const int ic = CyclePosition(chart, req.C_Yr.Gon, req.C_Yr.Ji);
    int a = ic - ib + 1;
    if (a < 1) a += 60;
    const int span = static_cast<int>(req.C_Yr.Num) - static_cast<int>(req.B_Yr.Num);
    const int cycles = span >= 0 ? span / 60 : -((-span + 59) / 60);
    return static_cast<std::uint8_t>(a + 60 * cycles);
}

std::uint8_t DecadePalace(const TChart& chart, std::uint8_t age)
{
    if (age < chart.Bureau) return age <= 5 ? EarlyDecadePalace[age] : 0;
    for (std::uint8_t b = 1; b <= 12; ++b) {
        const int start = chart.Palaces[b].DecAge;
        if (start <= age && age <= start + 9) return b;
    }
    return 0;
}

std::uint8_t MinorLimitPalace(std::uint8_t birthYearBranch, std::uint8_t age, bool female)
{
    const std::uint8_t s = MinorLimitStart[static_cast<std::size_t>(TriadOf(birthYearBranch))];
    return StepFrom(s, age - 1, !female);
}

std::uint8_t FlowMonthPalace(const TChartRequest& req)
{
    // A birth in a leap month counted as the following month moves the flow
    // month back by one.
    std::uint8_t v = WrapBranch(req.C_Yr.Ji - AdjustedMonth(req) + req.B_Hr.Ji + 11 + req.C_Mth.Num);
    // A target in the second half of a leap month counts one month on. Only the
    // flow-day and flow-hour charts have a target day; a flow-month chart of a
    // leap month is laid as the regular month of that number.
    if (req.PType >= PTypeDay && req.C_Leap && req.C_Day.Num > 15) v = WrapBranch(v + 1);
    return v;
}

void SetFlowYearCycles(TChart& chart, std::uint8_t targetYearBranch)
{
    std::uint8_t taiSui = targetYearBranch;
    std::uint8_t jiangXing = JiangXingStart[static_cast<std::size_t>(TriadOf(targetYearBranch))];
    for (int k = 0; k < 12; ++k) {
        PlaceStar(chart, 187 + k, taiSui);
        PlaceStar(chart, 199 + k, jiangXing);
        taiSui = WrapBranch(taiSui + 1);
        jiangXing = WrapBranch(jiangXing + 1);
    }
}

void SetLayerStars(TChart& chart, std::uint8_t stem, const TChartRules& rules, std::string_view tag, int slotBase,
                   int markBase)
{
    const TKuiYue ky = GetKuiYue(stem);
    PlaceLayerStar(chart, slotBase + 1, tag, SlotTianKui, ky.Kui);
    PlaceLayerStar(chart, slotBase + 2, tag, SlotTianYue, ky.Yue);
    const TChangQu cq = GetChangQu(stem);
    PlaceLayerStar(chart, slotBase + 3, tag, SlotWenChang, cq.Chang);
    PlaceLayerStar(chart, slotBase + 4, tag, SlotWenQu, cq.Qu);
    const std::uint8_t c = GetLuCun(stem);
    PlaceLayerStar(chart, slotBase + 7, tag, SlotTuoLuo, WrapBranch(c - 1));
    PlaceLayerStar(chart, slotBase + 5, tag, SlotLuCun, c);
    PlaceLayerStar(chart, slotBase + 6, tag, SlotQingYang, WrapBranch(c + 1));

    const TSiHua sh = GetSiHua(stem, rules);
    for (std::size_t k = 0; k < 4; ++k) {
        TStar& rec = chart.Trans[static_cast<std::size_t>(markBase) + k];
        StoreStarName(rec.Name, "=>", tag, TransKind[k]);
        rec.Pos = sh[k];
    }
}

void SetProjectedLayers(const TChartRequest& req, TChart& chart)
{
    if (req.PType < PTypeDecade) return;
    const TChartRules& rules = req.Rules;
    chart.Age = ComputeAge(req, chart);

    const std::uint8_t decade = DecadePalace(chart, chart.Age);
    SetAndPlaceLayer(chart, 2, decade, chart.Palaces[decade].Gon, rules);
    if (req.PType < PTypeYear) return;

    const std::uint8_t minor = MinorLimitPalace(req.B_Yr.Ji, chart.Age, req.IsFemale);
    SetAndPlaceLayer(chart, 3, minor, chart.Palaces[minor].Gon, rules);

    // The flow-year list holds the seven layer stars and the 24 flow-year cycle stars.
    SetLayer(chart, 4, req.C_Yr.Ji, req.C_Yr.Gon, rules);
    SetFlowYearCycles(chart, req.C_Yr.Ji);
    PlaceLayerRange(chart, 4, 210);
    if (req.PType < PTypeMonth) return;

    SetAndPlaceLayer(chart, 5, FlowMonthPalace(req), req.C_Mth.Gon, rules);
    if (req.PType < PTypeDay) return;

    SetAndPlaceLayer(chart, 6, WrapBranch(chart.PalacePos[5][1] - 1 + req.C_Day.Num), req.C_Day.Gon, rules);
    if (req.PType < PTypeHour) return;

    SetAndPlaceLayer(chart, 7, WrapBranch(chart.PalacePos[6][1] - 1 + req.C_Hr.Ji), req.C_Hr.Gon, rules);
}

int TransMarkerCount(int ptype) { return ChartTypeOf(ptype).TransMarkers; }

}  // namespace ziwei
