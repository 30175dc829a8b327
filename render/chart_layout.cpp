#include "render/chart_layout.h"

#include <QByteArray>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/star_names.h"
#include "render/centre_layout.h"
#include "render/chart_colours.h"
#include "render/chart_fonts.h"
#include "render/chart_geometry.h"
#include "render/palace_layout.h"
#include "render/text_flow.h"
#include "render/utf8_text.h"

namespace ziwei {

namespace {

// Whether a layout of the palaces at a scale goes on past the first palace
// that does not fit.
enum class Misfit { StopAtFirst, LayOutEveryPalace };

// The palaces laid out at one font scale for every palace: the largest (up
// to 1.3 on paper) at which all of them fit, so that sparse charts print
// large and full ones still whole (in the smallest readable size at least).
// A scale is given up at the first palace that does not fit, and that
// palace is tried first at the next scale, since it is the fullest.
class TPalacesAtScale {
public:
    TPalacesAtScale(const TChart& chart, const TChartRequest& req, const TChartLayoutOptions& options,
                    const TGeometry& g)
        : chart_(chart), req_(req), options_(options), g_(g)
    {
        for (int k = 0; k < 12; ++k) order_[static_cast<std::size_t>(k)] = k + 1;
    }

    // Lays every palace out at `scale`; false at the first that does not
    // fit, where `misfit` does not ask for every palace all the same.
    bool LayOut(double scale, Misfit misfit)
    {
        items_.clear();
        const TPalaceFonts fonts(scale, g_);
        bool fits = true;
        for (std::size_t k = 0; k < order_.size() && (fits || misfit == Misfit::LayOutEveryPalace); ++k) {
            TPalaceLayout palace = LayOutPalaceInBestSetting(fonts, order_[k]);
            AppendItems(items_, palace.Items);
            if (palace.Fits) continue;
            if (fits)
                std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(k),
                            order_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            fits = false;
        }
        return fits;
    }

    std::vector<TPictureItem>& Items() { return items_; }

private:
    // A palace in the first setting that fits, else in the last tried: a
    // palace too full for one column of its layers' stars tries two, and on
    // a screen's wider cells three; on a screen an English gloss tries the
    // name's line first.
    TPalaceLayout LayOutPalaceInBestSetting(const TPalaceFonts& fonts, int branch) const
    {
        const TPalaceJob job{chart_, req_, options_, fonts, g_.Screen, branch, g_.PalaceCell(branch)};
        const int mostColumns = g_.Screen ? 3 : 2;
        TPalaceLayout palace;
        palace.Fits = false;
        for (const bool beside : {true, false}) {
            if (beside && !(g_.Screen && options_.EnglishGloss)) continue;
            for (int columns = 1; columns <= mostColumns && !palace.Fits; ++columns)
                palace = LayOutPalace(job, {.Columns = columns, .GlossBeside = beside});
        }
        return palace;
    }

    const TChart& chart_;
    const TChartRequest& req_;
    const TChartLayoutOptions& options_;
    const TGeometry& g_;
    std::array<int, 12> order_{};
    std::vector<TPictureItem> items_;
};

// On paper: the first scale down from the largest, in steps of 5%, at which
// every palace fits, or the one that brings every font to its smallest size
// (below it nothing would change).
std::vector<TPictureItem> PalacesOnPage(TPalacesAtScale& palaces, const TGeometry& g)
{
    for (double scale = g.MaxScale;; scale *= 0.95) {
        const bool last = TPalaceFonts::AllAtLeast(scale, g);
        if (palaces.LayOut(scale, last ? Misfit::LayOutEveryPalace : Misfit::StopAtFirst) || last) break;
    }
    return std::move(palaces.Items());
}

// On a screen: the largest scale of a ladder that fits, found from the hint
// of a like chart's step when it fits and the one above it does not, else by
// halving the ladder; the same step either way.
class TScreenScaleSearch {
public:
    TScreenScaleSearch(TPalacesAtScale& palaces, const TGeometry& g)
        : palaces_(palaces),
          g_(g),
          steps_(static_cast<int>(
              std::ceil(std::log(TPalaceFonts::SmallestScale(g) / g.MaxScale) / std::log(ScreenScaleRatio))))
    {}

    // The step of the largest scale that fits (the smallest scale when none
    // does), trying `hint` first.
    int Find(int hint)
    {
        int step = 0;
        if (hint >= 0 && hint <= steps_) {
            if (FitsAt(hint)) step = hint == 0 || !FitsAt(hint - 1) ? hint : Search(0, hint - 2);
            else step = Search(hint + 1, steps_);
        } else {
            step = Search(0, steps_);
        }
        return std::min(step, steps_);
    }

    // The palaces laid out at `step`, kept from the search when it laid them out.
    std::vector<TPictureItem> PalacesAt(int step)
    {
        if (fitted_ == step) return std::move(fittedItems_);
        palaces_.LayOut(ScaleAt(step), Misfit::LayOutEveryPalace);
        return std::move(palaces_.Items());
    }

private:
    double ScaleAt(int step) const { return g_.MaxScale * std::pow(ScreenScaleRatio, step); }

    bool FitsAt(int step)
    {
        const bool fits = palaces_.LayOut(ScaleAt(step), Misfit::StopAtFirst);
        if (fits && (fitted_ < 0 || step < fitted_)) {
            fitted_ = step;
            fittedItems_ = palaces_.Items();
        }
        return fits;
    }

    // The first fitting step in [low, high], or high + 1 when none fits.
    int Search(int low, int high)
    {
        while (low <= high) {
            const int middle = (low + high) / 2;
            if (FitsAt(middle)) high = middle - 1;
            else low = middle + 1;
        }
        return low;
    }

    TPalacesAtScale& palaces_;
    const TGeometry& g_;
    const int steps_;
    // The smallest step found to fit, and its palaces.
    int fitted_ = -1;
    std::vector<TPictureItem> fittedItems_;
};

// The topmost layer shown: its Life palace is framed.
int TopLayerShown(const TChartRequest& req, const TShownLayers& shown)
{
    const int layers = ChartTypeOf(req).Layers;
    int top = 1;
    for (int layer = 2; layer <= layers; ++layer)
        if (shown.Shows(layer)) top = layer;
    return top;
}

// The twelve palaces' frames, tinted on the Life and the Body palace (both
// plates mark them), and the centre's.
std::vector<TPictureCell> ChartCells(const TChart& chart, const TGeometry& g, int topLayer)
{
    std::vector<TPictureCell> cells;
    for (int branch = 1; branch <= 12; ++branch) {
        TPictureCell cell{branch, g.PalaceCell(branch), QColor(), false, false};
        cell.Life = chart.PalacePos[1][1] == branch;
        cell.Body = chart.BodyPos == branch;
        cell.TopLife = chart.PalacePos[static_cast<std::size_t>(topLayer)][1] == branch;
        if (cell.Life) cell.Background = QColor::fromRgba(LifeTint);
        else if (cell.Body) cell.Background = QColor::fromRgba(BodyTint);
        cells.push_back(cell);
    }
    cells.push_back({GridInfo1, g.Centre(), QColor(), false, false});
    return cells;
}

// Every text laid out, in the standard spellings and in `script`; the
// centre lines come from the caller in their script already. A text keeps
// its place, its width measured anew (each name keeps its number of
// characters, all of one width).
void ShowInScript(TChartPicture& picture, TScript script)
{
    picture.Script = script;
    for (TPictureItem& item : picture.Items) {
        if (item.Role == TItemRole::Birth) {
            item.Font = ScriptFont(item.Font, script);
            continue;
        }
        const QByteArray utf8 = item.Text.toUtf8();
        const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        const std::string shown = script == TScript::Traditional ? StandardSpelling(text) : InScript(text, script);
        if (shown == text && script == TScript::Traditional) continue;
        item.Text = FromUtf8(shown);
        item.Font = ScriptFont(item.Font, script);
        item.Rect.setWidth(QFontMetricsF(item.Font).horizontalAdvance(item.Text));
    }
}

}  // namespace

bool TShownLayers::ShowsList(int list) const
{
    if (list >= 4 && list <= 6) return NatalMinorStars;
    return Shows(ListLayer(list));
}

bool TShownLayers::ShowsAll(int layers) const
{
    for (int layer = 2; layer <= layers; ++layer)
        if (!Shows(layer)) return false;
    return NatalMinorStars;
}

TChartPicture LayOutChart(const TChart& chart, const TChartRequest& req, const TChartTexts& texts,
                          const TChartLayoutOptions& options)
{
    const TGeometry g = options.ScreenPixels ? ScreenGeometry(*options.ScreenPixels) : PageGeometry();
    TChartPicture picture;
    picture.Size = g.Size;
    picture.TopLayer = TopLayerShown(req, options.Shown);
    TPalacesAtScale palaces(chart, req, options, g);
    if (g.Screen) {
        TScreenScaleSearch search(palaces, g);
        picture.ScaleStep = search.Find(options.ScaleStepHint);
        picture.Items = search.PalacesAt(picture.ScaleStep);
    } else {
        picture.Items = PalacesOnPage(palaces, g);
    }
    // The palaces in branch order, as they were laid out before the order
    // was changed: drawing order does not depend on which palace was full.
    std::stable_sort(picture.Items.begin(), picture.Items.end(),
                     [](const TPictureItem& a, const TPictureItem& b) { return a.Cell < b.Cell; });
    picture.Cells = ChartCells(chart, g, picture.TopLayer);
    LayOutCentre(req, texts, options, g, picture.Items);
    ShowInScript(picture, options.Script);
    return picture;
}

}  // namespace ziwei
