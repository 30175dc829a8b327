// The reading desk's pane of the selected palace: the palace in words, at a
// size that reads beside the drawn chart, for the eye and for a screen
// reader alike.
#pragma once

#include <QString>

#include "core/chart_model.h"
#include "core/request.h"
#include "render/chart_layout.h"

namespace ziwei {

// The palace at `branch` (1..12) of a chart computed for `req`, as HTML in the
// window's language and script: its stem, branch and names in every layer
// shown, its decade's ages; every star of the lists shown with its brightness
// mark and the transformations of the layers shown; the four flights of its
// stem, the flights of the other palaces that land in it, the palace-stem
// and layer 忌 that clash it, and its outward and inward 自化. For any other
// branch, the hint that a palace is to be selected.
QString PalaceDetailHtml(const TChart& chart, const TChartRequest& req, int branch, const TShownLayers& shown);

}  // namespace ziwei
