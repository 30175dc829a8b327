// The drawn chart for ziwei-cli: the render plugin, which brings Qt with it,
// is loaded only when a picture is asked for, so that every other command
// starts and runs without Qt.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/request.h"
#include "core/script.h"

namespace ziwei::cli {

// The picture could not be drawn: the plugin is missing or failed.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the chart drawn as PNG (at `dpi`), SVG or PDF in `script`,
// with `centreLines` (already in that script) in its centre and the palace at
// branch `selected` (1..12; 0 for none) shown selected. `texts` are composed
// in Traditional, as ComposeChartTexts gives them.
std::string DrawChartPicture(OutputFormat format, int dpi, std::uint8_t selected, const TChartRequest& req,
                             const TChart& chart, const TChartTexts& texts, const std::vector<std::string>& centreLines,
                             TScript script);

}  // namespace ziwei::cli
