// Laying the drawn chart out: every palace with its stem and branch, names,
// decade, stars, marks and tags, and the centre with its heading, birth
// lines, summaries and key, placed in chart units on the printed page or on
// a screen area, as a TChartPicture that chart_paint.h draws.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/layer_names.h"
#include "core/partner_overlay.h"
#include "core/request.h"
#include "core/script.h"
#include "render/chart_picture.h"

namespace ziwei {

// The grid rectangle (row, column 0..3) of the printed chart, in chart units.
QRectF GridCellRect(int row, int col);

// The 自化 tags on each palace's name line: outward ones, where the
// palace's stem transforms a star of its own ("自祿", in a box of the kind's
// colour), and inward ones, where the stem of the palace opposite transforms
// a star in it ("向祿", in the kind's colour on a pale box).
struct TSelfTransformTags {
    bool Outward = true;
    bool Inward = false;
};

// The parts of a chart a reader shows: the natal minor stars (lists 4 to 6)
// and each projected layer with its stars, tags, palace names, key and
// Life-palace frame. The natal main stars and their tags are always shown.
struct TShownLayers {
    bool NatalMinorStars = true;
    std::array<bool, LayerCount + 1> Projected{true, true, true, true, true, true, true, true};  // layers 2..7

    // Whether layer 1..7 is shown (the natal layer always is).
    bool Shows(int layer) const
    {
        return layer <= 1 || Projected[static_cast<std::size_t>(std::min(layer, LayerCount))];
    }
    // Whether a palace's star list 1..12 is shown.
    bool ShowsList(int list) const;
    // Whether everything a chart of `layers` layers holds is shown.
    bool ShowsAll(int layers) const;
    friend bool operator==(const TShownLayers&, const TShownLayers&) = default;
};

// How a chart is laid out: for the printed page (540 x 720 points, which
// printing and the picture files use), or for a screen area, where the grid
// fills the area and the texts take the sizes its room allows.
struct TChartLayoutOptions {
    // The lines of the centre after its heading: the birth as
    // BirthCaptionLines tells it, and any lines a caller adds after them, in
    // the script the caller wants.
    std::vector<std::string> CentreLines{};
    TSelfTransformTags SelfTransformTags{};
    // The script of every text but the centre lines; the chart's older
    // spellings (廉貞, 紅鸞, 冠帶, 閏) show in their standard forms in both.
    TScript Script = TScript::Traditional;
    // For a reader of English: each natal palace name has its English name
    // under it (or beside it on a screen, room allowing), and the key to the
    // tags is in English.
    bool EnglishGloss = false;
    TShownLayers Shown{};
    // A partner laid over the chart (合盤), whose tags (伴命 on the palace of
    // the partner's Life palace, 伴祿 .. 伴忌 where the partner's year stem's
    // transformations land) stand on the palaces' name lines in a colour of
    // their own, with an entry in the key; none for a chart alone.
    const TPartnerOverlay* Partner = nullptr;
    // The screen area in pixels; the printed page when empty. A screen
    // layout counts one pixel as a point: ChartUnitsPerPoint units each.
    std::optional<QSizeF> ScreenPixels{};
    // The step of the screen layout's ladder of font scales to try first:
    // the ScaleStep of a layout of a like chart, such as the chart one step
    // through time before, which spares most of the search; -1 for none.
    int ScaleStepHint = -1;
};

// The smallest text of a screen layout in pixels (which only the fullest
// palaces of a chart with every layer shown come down to), and of its
// centre, which holds the same lines whatever the layers shown.
inline constexpr double MinScreenTextPixels = 10.0;
inline constexpr double MinScreenCentrePixels = 11.0;

// Lays the chart out as `options` ask. The chart must be computed for `req`,
// and `texts` composed from both (in Traditional, as ComposeChartTexts gives
// them).
TChartPicture LayOutChart(const TChart& chart, const TChartRequest& req, const TChartTexts& texts,
                          const TChartLayoutOptions& options = {});

}  // namespace ziwei
