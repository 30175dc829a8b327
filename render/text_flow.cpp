/*
 * Builds the texts of a cell as picture items, either placed at once at a given point or flowed in
 * lines down a column. Pieces and tags start with an empty rectangle and a zero baseline, and
 * TFlow::Run gives them both as it places them. A flow needs Paragraph before its first Run, since
 * the line height and ascent are zero until then. Its state is a pen: top_ is the top of the
 * current line and x_ the end of its last run.
 */
#include "render/text_flow.h"

#include <QColor>
#include <QFontMetricsF>

#include <algorithm>
#include <iterator>
#include <utility>

#include "render/chart_fonts.h"

namespace ziwei {

TPiece Piece(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, TPieceSource source)
{
    return {TPictureItem{role, cell, text, {}, 0, source.Slot, source.Layer, font, QColor::fromRgba(ink), QColor()}, 0};
}

TPiece Tag(TItemRole role, int cell, const QString& text, const QFont& font, QRgb fill, TPieceSource source)
{
    return {TPictureItem{
                role, cell, text, {}, 0, source.Slot, source.Layer, font, QColor(Qt::white), QColor::fromRgba(fill)},
            TagBoxPad(font)};
}

TPictureItem TextOnBaseline(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, double left,
                            double baseline)
{
    const QFontMetricsF m(font);
    const QRectF box(left, baseline - m.ascent(), m.horizontalAdvance(text), m.ascent() + m.descent());
    return TPictureItem{role, cell, text, box, baseline, 0, 0, font, QColor::fromRgba(ink), QColor()};
}

TPictureItem TextFromTop(TItemRole role, int cell, const QString& text, const QFont& font, QRgb ink, double left,
                         double top)
{
    const QFontMetricsF m(font);
    const QRectF box(left, top, m.horizontalAdvance(text), m.ascent() + m.descent());
    return TPictureItem{role, cell, text, box, top + m.ascent(), 0, 0, font, QColor::fromRgba(ink), QColor()};
}

void ShiftItems(std::vector<TPictureItem>& items, double dy)
{
    for (TPictureItem& item : items) {
        item.Rect.translate(0, dy);
        item.Baseline += dy;
    }
}

void AppendItems(std::vector<TPictureItem>& to, std::vector<TPictureItem>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

void TFlow::Paragraph(const QFont& leading, double spaceBefore)
{
    // Nothing is added while no run has been placed, so the first paragraph starts at the flow's
    // top and its spaceBefore is dropped.
    if (open_) top_ += lineHeight_ + spaceBefore;
    const TFontMeasure m = MeasureOf(leading), t = MeasureOf(tags_);
    ascent_ = std::max(m.Ascent, t.Ascent);
    lineHeight_ = ascent_ + std::max(m.Descent, t.Descent) + m.Leading * 0.5;
    x_ = left_;
    open_ = false;
    fresh_ = false;
}

double TFlow::Measure(std::vector<TPiece>& pieces)
{
    double width = 0;
    for (TPiece& p : pieces) {
        p.TextAdvance = AdvanceOf(p.Item.Font, p.Item.Text);
        width += Advance(p);
    }
    return width;
}

void TFlow::Break()
{
    if (!LineStarted()) return;
    top_ += lineHeight_;
    x_ = left_;
    fresh_ = true;
}

void TFlow::Run(std::vector<TPiece> pieces, double gap)
{
    const double width = Measure(pieces);
    double x = open_ && !fresh_ ? x_ + gap : left_;
    // A run that starts a line is not wrapped, since a new line would be no wider; if it is too
    // wide it is placed there and reported through Overflow.
    if (open_ && !fresh_ && x + width > right_) {
        top_ += lineHeight_;
        x = left_;
    }
    open_ = true;
    fresh_ = false;
    // The 0.01 absorbs rounding when a run fills the column exactly.
    if (x + width > right_ + 0.01) overflow_ = true;
    const double baseline = top_ + ascent_;
    for (TPiece& p : pieces) {
        const TFontMeasure m = MeasureOf(p.Item.Font);
        p.Item.Baseline = baseline;
        p.Item.Rect = QRectF(x + p.BoxPad, baseline - m.Ascent, p.TextAdvance, m.Ascent + m.Descent);
        x += Advance(p);
        items_.push_back(std::move(p.Item));
    }
    x_ = x;
}

double TFlow::Advance(const TPiece& p)
{
    // A tag also takes one point of room after its box, which keeps the next piece off it.
    return p.TextAdvance + 2 * p.BoxPad + (p.BoxPad > 0 ? ChartUnitsPerPoint : 0);
}

}  // namespace ziwei
