/*
 * Charts the partner's birth as a natal chart, keeps its Life palace and year, and locates the
 * year stem's four stars in the reader's own chart. The other two functions read only the finished
 * overlay, so OverlayPartner comes first.
 */
#include "core/partner_overlay.h"

#include <memory>

#include "core/engine.h"
#include "core/star_names.h"

namespace ziwei {

TPartnerOverlay OverlayPartner(const TChart& chart, const TChartRequest& partnerBirth)
{
    TChartRequest natal = partnerBirth;
    natal.PType = PTypeNatal;
    natal.IsDiPan = false;
    const TChartRequest charted = ChartedRequest(natal);
    const auto partnerChart = std::make_unique<TChart>();
    ComputeChart(natal, *partnerChart);
    TPartnerOverlay o;
    o.LifePalace = partnerChart->PalacePos[1][1];
    o.YearStem = charted.B_Yr.Gon;
    o.YearBranch = charted.B_Yr.Ji;
    // The partner's rules choose the stars, while `chart` decides where they land; the partner's
    // own chart has no part in this step.
    o.Transforms = StemTransforms(chart, o.YearStem, charted.Rules);
    return o;
}

std::uint8_t PartnerKindsAt(const TPartnerOverlay& overlay, std::uint8_t branch)
{
    // Kinds 0 and 3 landing in the same palace give 1 | 8 = 9. Flights with To 0 are skipped, so
    // branch 0 yields no bits.
    std::uint8_t kinds = 0;
    for (const TFlight& f : overlay.Transforms)
        if (f.To != 0 && f.To == branch) kinds = static_cast<std::uint8_t>(kinds | 1u << f.Kind);
    return kinds;
}

std::array<std::string, 2> PartnerOverlayLines(const TPartnerOverlay& overlay, std::string_view readName,
                                               std::string_view partnerName)
{
    std::array<std::string, 2> lines;
    lines[0] = "合盤：讀 " + std::string(readName) + " 之盤，疊 " + std::string(partnerName) + " 之年干四化（" +
               std::string(GonName[overlay.YearStem <= 10 ? overlay.YearStem : 0]) + "）";
    std::string& l = lines[1];
    l = std::string(PartnerLifeTag) + " " + std::string(JiName[overlay.LifePalace <= 12 ? overlay.LifePalace : 0]);
    for (const TFlight& f : overlay.Transforms) {
        l += "　";
        l += PartnerTagPrefix;
        l += TransKind[f.Kind];
        l += " ";
        l += FlightStarName(f.Star);
        if (f.To != 0) {
            l += " → ";
            l += JiName[f.To];
        }
    }
    return lines;
}

}  // namespace ziwei
