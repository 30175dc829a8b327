// Laying out one palace of the drawn chart at one font scale: its stars from
// the top (the main stars large, the other stars smaller below them, the
// layers' stars under those in one column or more), and from the bottom its
// name line with its stem and branch, decade and badges, the projected
// layers' palace names and the four cycle stars.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

#include "core/chart_model.h"
#include "core/request.h"
#include "render/chart_geometry.h"
#include "render/chart_layout.h"
#include "render/chart_picture.h"

namespace ziwei {

// The text of a transformation tag (the natal layer's tags carry the
// transformation alone): "祿" for the natal layer, "大祿" and so on
// for the projected layers.
QString TagText(int layer, int kind);

// The fonts of a palace cell at one scale. Scaled down, a font stops at the
// smallest size that reads (on paper, or on the screen), so that a full
// chart keeps its small print legible and gives up size in its large texts
// alone.
struct TPalaceFonts {
    QFont Main, MainMark, Star, StarMark, Minor, Cycle, Tag, Name, Small, BodyTag;

    TPalaceFonts(double scale, const TGeometry& g);
    // Whether every font is at its smallest at `scale`.
    static bool AllAtLeast(double scale, const TGeometry& g);
    // The largest scale at which every font is at its smallest.
    static double SmallestScale(const TGeometry& g);
};

// How a palace sets its texts: its layers' stars in up to `Columns` columns
// (with its paragraphs closer in more than one), and on a screen, with
// `GlossBeside`, the English gloss on the name's line.
struct TPalaceSetting {
    int Columns = 1;
    bool GlossBeside = false;
};

// What laying out a palace reads: the chart, its request and the options,
// the fonts of the scale tried, and the palace's branch and cell.
struct TPalaceJob {
    const TChart& Chart;
    const TChartRequest& Req;
    const TChartLayoutOptions& Options;
    const TPalaceFonts& Fonts;
    bool Screen;  // a screen's cells keep their texts closer and share lines more
    int Branch;
    QRectF Cell;
};

// A palace laid out: its texts, and whether they fit the cell.
struct TPalaceLayout {
    std::vector<TPictureItem> Items;
    bool Fits = true;
};

TPalaceLayout LayOutPalace(const TPalaceJob& job, const TPalaceSetting& setting);

}  // namespace ziwei
