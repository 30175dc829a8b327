// Laying out the centre of the drawn chart: the heading, the birth lines,
// the two summaries and the key to the tags, at the largest setting that
// fits the centre.
#pragma once

#include <vector>

#include "core/chart_texts.h"
#include "core/request.h"
#include "render/chart_geometry.h"
#include "render/chart_layout.h"
#include "render/chart_picture.h"

namespace ziwei {

// Adds the centre's texts to `out`.
void LayOutCentre(const TChartRequest& req, const TChartTexts& texts, const TChartLayoutOptions& options,
                  const TGeometry& g, std::vector<TPictureItem>& out);

}  // namespace ziwei
