// The drawn chart as laid out: its cell frames and its text items, each
// placed in chart units with its font and colours, which chart_layout.h
// produces from a chart and chart_paint.h draws on any surface (a window, a
// printer page, a PNG image, an SVG or PDF file). QtGui only, so that the
// command line can draw without a display.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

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

// The room an item takes on the page: its text's box, widened for a tag's
// coloured box (the box keeps the height of the text's ascent and descent,
// which leave room round the glyphs).
QRectF ItemBox(const TPictureItem& item);

// The padding of a tag's coloured box on either side of its text.
double TagBoxPad(const QFont& font);

}  // namespace ziwei
