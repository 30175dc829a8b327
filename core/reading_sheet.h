// The reading sheet: a chart as UTF-8 Markdown for pasting into notes or an
// assistant. The birth as entered and as derived, the rules in force, then
// one section per palace: its names in every layer, its stem and decade, its
// stars per layer with their marks and transformations, its flights out and
// in, the 忌 that clash it and its 自化.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/birth_caption.h"
#include "core/chart_model.h"
#include "core/partner_overlay.h"
#include "core/request.h"

namespace ziwei {

struct TSheetOptions {
    // What the request does not hold of the birth, and the script of the
    // sheet (the person's name is kept as it was written).
    TBirthCaption Birth;
    // A palace 1..12: the sheet holds that palace and its 三方四正 only; 0:
    // all twelve.
    std::uint8_t Select = 0;
    // A partner laid over the chart (合盤), with the partner's name (empty:
    // unnamed); the sheet then says whose chart is read and whose four
    // transformations lie over it. None for a chart alone.
    std::optional<TPartnerOverlay> Partner;
    std::string PartnerName;
};

// The sheet of `chart`, computed for `req`; one line per fact, each line
// ending with LF.
std::string ReadingSheet(const TChart& chart, const TChartRequest& req, const TSheetOptions& options);

}  // namespace ziwei
