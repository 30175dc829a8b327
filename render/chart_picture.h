// The drawn chart: the traditional square chart laid out from the chart model
// as a list of text items with their cells, and painted with QPainter onto
// any surface (a window, a printer page, a PNG image, an SVG or PDF file).
// QtGui only, so that the command line can draw without a display.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/layer_names.h"
#include "core/partner_overlay.h"
#include "core/request.h"
#include "core/script.h"
#include "render/chart_selection.h"

namespace ziwei {

// What a text item of the drawn chart shows.
enum class TItemRole {
    Title,          // the chart's heading in the centre
    Birth,          // a line of the birth in the centre: whose, as entered, how read, pillars, age
    Summary,        // a line of one of the two summaries
    Legend,         // the key to the transformation tags
    PalaceName,     // the natal palace name of a palace
    BodyTag,        // "身宮" on the Body palace
    StemBranch,     // the palace's stem and branch
    DecadeAges,     // the ten years the palace rules, such as "6-15"
    LayerTag,       // the one-character tag of a projected layer before its palace name
    LayerName,      // the palace name in a projected layer
    MainStar,       // list 1
    Star,           // lists 2 and 3
    MinorStar,      // lists 4 and 5
    CycleStar,      // list 6
    LayerStar,      // lists 7 to 12
    Mark,           // a star's brightness mark
    TransTag,       // a four-transformation tag behind its star, such as "祿" or "大權"
    SelfTransform,  // an outward 自化 tag on the palace's name line, such as "自祿"
    SelfInward,     // an inward 自化 tag beside them, such as "向祿"
    PalaceGloss,    // the natal palace name in English under the name, for a reader of English
    PartnerTag,     // a partner's tag on the palace's name line (合盤): 伴命, or 伴祿 .. 伴忌
};

// One text on the chart. Rectangles are in chart units (ChartUnitsPerPoint to
// the typographic point), measured from the chart's top left corner.
struct TPictureItem {
    TItemRole Role;
    int Cell;  // a branch 1..12 for a palace, GridInfo1/GridInfo2 for the summaries, GridEmpty else
    QString Text;
    QRectF Rect;      // the text's box: its advance and its font's ascent plus descent
    double Baseline;  // y of the text's baseline
    int Slot = 0;     // the star slot drawn (a marker slot for a tag), 0 for other texts
    int Layer = 0;    // layer 1..7 of a tag or a layer name, 0 otherwise
    QFont Font;
    QColor Ink;
    QColor Fill;  // a tag's box colour; invalid when the text stands on the page
};

// One cell frame of the chart.
struct TPictureCell {
    int Content;  // what the grid cell holds: a branch, GridInfo1 or GridInfo2 (the centre is one frame)
    QRectF Rect;
    QColor Background;  // invalid: white
    bool Life = false;  // the natal Life palace
    bool Body = false;  // the Body palace
    // The Life palace of the chart's topmost layer (the flow year's in a
    // year chart, the natal one in a natal chart), framed strongly.
    bool TopLife = false;
};

struct TChartPicture {
    QSizeF Size;                            // the chart's size in chart units
    std::vector<TPictureCell> Cells;        // the twelve palaces and the centre
    std::vector<TPictureItem> Items;        // every text, in drawing order
    TChartSelection Selection;              // the palace shown selected, with its flights
    int TopLayer = 1;                       // the chart's topmost layer: 1 natal .. 7 flow hour
    TScript Script = TScript::Traditional;  // the script of the texts
    int ScaleStep = 0;                      // a screen layout's step of its ladder of font scales
};

// Chart units per typographic point: texts are sized in whole chart units, so
// a tenth of a point is fine enough for every font size used.
inline constexpr double ChartUnitsPerPoint = 10.0;
// The drawn chart is 540 x 720 points (190.5 x 254 mm): with a margin of at
// least 9.5 mm it fits an A4 and a US Letter page in portrait.
inline constexpr double ChartWidthPoints = 540.0;
inline constexpr double ChartHeightPoints = 720.0;
// The smallest text on the chart in points: the size that still reads on a
// printed page, where the chart is drawn at its size in points.
inline constexpr double MinTextPoints = 8.0;

// The faces the drawn chart uses (serif and sans serif, regular and bold) in
// a script: the Simplified chart prefers faces with the mainland glyph forms.
std::vector<QFont> ChartFaces(TScript script = TScript::Traditional);

// The grid rectangle (row, column 0..3) of the chart, in chart units.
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
    std::vector<std::string> CentreLines;  // the birth, in the script the caller wants
    TSelfTransformTags SelfTransformTags;
    TScript Script = TScript::Traditional;
    bool EnglishGloss = false;
    TShownLayers Shown;
    // A partner laid over the chart (合盤); none for a chart alone.
    const TPartnerOverlay* Partner = nullptr;
    // The screen area in pixels; the printed page when empty. A screen
    // layout counts one pixel as a point: ChartUnitsPerPoint units each.
    std::optional<QSizeF> ScreenPixels;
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

// Lays the chart out: every palace with its stem and branch, names, decade,
// stars, marks and tags, and in the centre the heading, the lines of
// `centreLines` (the birth as BirthCaptionLines tells it, and any lines a
// caller adds after them) and the summaries. The chart must be computed for
// `req`, and `texts` composed from both (in Traditional, as ComposeChartTexts
// gives them). `selfTransformTags`: the 自化 tags the palaces carry. Every
// text but the centre lines, which the caller gives in the script it wants,
// is shown in `script`, and the chart's
// older spellings in their standard forms (廉貞, 紅鸞, 冠帶, 閏) in both
// scripts. `englishGloss`: for a reader of English, each natal palace name
// has its English name under it and the key to the tags is in English.
// `partner`: a partner laid over the chart (合盤), whose tags (伴命 on the
// palace of the partner's Life palace, 伴祿 .. 伴忌 where the partner's year
// stem's transformations land) stand on the palaces' name lines in a colour
// of their own, with an entry in the key.
TChartPicture LayOutChart(const TChart& chart, const TChartRequest& req, const TChartTexts& texts,
                          const std::vector<std::string>& centreLines = {}, TSelfTransformTags selfTransformTags = {},
                          TScript script = TScript::Traditional, bool englishGloss = false,
                          const TPartnerOverlay* partner = nullptr);

// The colour of a partner's tags.
QColor PartnerColour();

TChartPicture LayOutChart(const TChart& chart, const TChartRequest& req, const TChartTexts& texts,
                          const TChartLayoutOptions& options);

// The colour of a layer's tags and names (layer 1 natal .. 7 flow hour).
QColor LayerColour(int layer);

// The room an item takes on the page: its text's box, widened for a tag's
// coloured box (the box keeps the height of the text's ascent and descent,
// which leave room round the glyphs).
QRectF ItemBox(const TPictureItem& item);

// The mapping from chart units into `target` that PaintChart draws with: the
// chart scaled to fit and centred.
QTransform ChartToTarget(const TChartPicture& picture, const QRectF& target);

// Paints the chart into `target` (in the painter's coordinates), scaled to fit
// and centred; the painter's state is restored afterwards.
void PaintChart(QPainter& painter, const TChartPicture& picture, const QRectF& target);

}  // namespace ziwei
