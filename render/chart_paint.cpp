/*
 * Draws a laid-out chart in back-to-front passes that all work in chart units. PaintChart first
 * installs the mapping from ChartToTarget, then lays down the page and palace tints, the
 * selection's tints, the frames, the texts and last the selection's lines and labels. Later passes
 * cover earlier ones, so their order matters.
 */
#include "render/chart_paint.h"

#include <QColor>
#include <QPen>

#include <algorithm>
#include <cstddef>

#include "render/chart_colours.h"
#include "render/chart_selection.h"

namespace ziwei {

namespace {

constexpr double U = ChartUnitsPerPoint;

// The page white, and the palaces' tints under everything else.
void PaintBackgrounds(QPainter& painter, const TChartPicture& picture)
{
    painter.fillRect(QRectF(QPointF(0, 0), picture.Size), Qt::white);
    for (const TPictureCell& cell : picture.Cells)
        if (cell.Background.isValid()) painter.fillRect(cell.Rect, cell.Background);
}

// Every cell's frame and the chart's outer frame; the topmost layer's Life
// palace framed in its layer's colour (the natal Life palace, tinted, in a
// natal chart).
void PaintFrames(QPainter& painter, const TChartPicture& picture)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.6 * U));
    for (const TPictureCell& cell : picture.Cells) painter.drawRect(cell.Rect);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.6 * U));
    painter.drawRect(QRectF(QPointF(0, 0), picture.Size).adjusted(0.8 * U, 0.8 * U, -0.8 * U, -0.8 * U));
    // A second pass, so that no neighbour's grey frame is drawn over this one.
    for (const TPictureCell& cell : picture.Cells)
        if (cell.TopLife) {
            painter.setPen(QPen(QColor::fromRgba(LayerColours[static_cast<std::size_t>(picture.TopLayer)]),
                                (picture.TopLayer > 1 ? 2.4 : 1.4) * U));
            // The 2.4 pen at inset 1.6 covers 0.4 to 2.8 points inside the cell's edge, clear of
            // the grey line, which reaches 0.3 inwards.
            const double inset = picture.TopLayer > 1 ? 1.6 * U : 1.2 * U;
            painter.drawRect(cell.Rect.adjusted(inset, inset, -inset, -inset));
        }
}

// A text on its baseline, a tag's rounded box under it.
void PaintItem(QPainter& painter, const TPictureItem& item)
{
    if (item.Fill.isValid()) {
        const double pad = TagBoxPad(item.Font);
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.Fill);
        painter.drawRoundedRect(ItemBox(item), pad, pad);
        painter.setBrush(Qt::NoBrush);
    }
    painter.setFont(item.Font);
    painter.setPen(item.Ink);
    painter.drawText(QPointF(item.Rect.left(), item.Baseline), item.Text);
}

}  // namespace

QTransform ChartToTarget(const TChartPicture& picture, const QRectF& target)
{
    // The smaller ratio keeps both sides inside: 5400 x 7200 units in a 1080 x 1080 target give
    // min(0.2, 0.15) = 0.15, so the chart is 810 wide with 135 free on either side.
    const double scale = std::min(target.width() / picture.Size.width(), target.height() / picture.Size.height());
    QTransform t;
    t.translate(target.center().x() - picture.Size.width() * scale / 2,
                target.center().y() - picture.Size.height() * scale / 2);
    t.scale(scale, scale);
    return t;
}

void PaintChart(QPainter& painter, const TChartPicture& picture, const QRectF& target)
{
    painter.save();
    // Combined with the painter's own transform rather than replacing it, so `target` is read in
    // the caller's coordinates.
    painter.setTransform(ChartToTarget(picture, target), true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    PaintBackgrounds(painter, picture);
    PaintSelectionUnder(painter, picture);
    PaintFrames(painter, picture);
    for (const TPictureItem& item : picture.Items) PaintItem(painter, item);
    PaintSelectionOver(painter, picture);
    painter.restore();
}

}  // namespace ziwei
