// Two charts together (合盤): a partner's year-stem four transformations read
// in one's own chart (互飛), each landing in the palace of one's chart that
// holds its star, and the palace of one's chart at the branch of the
// partner's Life palace.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chart_model.h"
#include "core/palace_relations.h"
#include "core/request.h"

namespace ziwei {

struct TPartnerOverlay {
    std::uint8_t LifePalace = 0;  // branch of the partner's Life palace
    std::uint8_t YearStem = 0;    // the partner's year stem 1..10, as charted
    std::uint8_t YearBranch = 0;  // and year branch 1..12
    TPalaceFlights Transforms{};  // 祿 權 科 忌 of that stem, located in one's own chart
};

// The partner of `partnerBirth` (a natal request, its rules the partner's)
// laid over `chart`, one's own computed chart. The partner's year is the one
// the engine charts (a late-子 birth moved into the next year takes that
// year's stem). Throws ChartRequestError when the partner's birth cannot be
// charted.
TPartnerOverlay OverlayPartner(const TChart& chart, const TChartRequest& partnerBirth);

// The word that marks the partner's layer on its tags: 伴 (伴祿 .. 伴忌, 伴命).
inline constexpr std::string_view PartnerTagPrefix = "伴";
// The tag of the partner's Life palace.
inline constexpr std::string_view PartnerLifeTag = "伴命";

// The kinds (0 祿 .. 3 忌) of the partner's transformations that land in the
// palace at `branch`, as a bit set: bit k for kind k.
std::uint8_t PartnerKindsAt(const TPartnerOverlay& overlay, std::uint8_t branch);

// Who is read and who is laid over, in the chart's words:
//   合盤：讀 王小明 之盤，疊 李小華 之年干四化（丙）
//   伴命 午　伴祿 天同 → 子　伴權 天機 → 寅　伴科 文昌 → 巳　伴忌 廉貞 → 午
// A transformation whose star the chart does not place has no arrow.
std::array<std::string, 2> PartnerOverlayLines(const TPartnerOverlay& overlay, std::string_view readName,
                                               std::string_view partnerName);

// The names the lines give when a person has none: 本人 and 伴侶.
inline constexpr std::string_view UnnamedSelf = "本人";
inline constexpr std::string_view UnnamedPartner = "伴侶";

}  // namespace ziwei
