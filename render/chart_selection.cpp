#include "render/chart_selection.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/chart_grid.h"
#include "core/star_names.h"
#include "render/chart_picture.h"

namespace ziwei {

namespace {

constexpr double U = ChartUnitsPerPoint;
constexpr double FlightLabelPoints = 9.0;

// Bluish green, orange, blue and vermilion: four colours of a palette made
// to stay distinct for red-green colour blindness; every arrow and tag also
// carries its kind's character.
constexpr std::array<QRgb, 4> KindColours{0xff007a5a, 0xffb86e00, 0xff0060a0, 0xffc0392b};
constexpr QRgb SelectedTint = 0xfffff1b8;
constexpr QRgb RelatedTint = 0xfffff9e0;
constexpr QRgb SelectionInk = 0xff8a6d00;
constexpr QRgb LineInk = 0xb0705a00;

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const TPictureCell* CellOf(const TChartPicture& picture, int content)
{
    for (const TPictureCell& cell : picture.Cells)
        if (cell.Content == content) return &cell;
    return nullptr;
}

// Where the lines and arrows of a palace meet it: the point of the centre
// nearest to the palace, on the side the palace shares with the centre (a
// corner palace meets it at the centre's corner).
QPointF Anchor(const TChartPicture& picture, int branch)
{
    const TPictureCell* cell = CellOf(picture, branch);
    const TPictureCell* centre = CellOf(picture, GridInfo1);
    if (!cell || !centre) return {};
    const QPointF c = cell->Rect.center();
    const QRectF& r = centre->Rect;
    return {std::clamp(c.x(), r.left(), r.right()), std::clamp(c.y(), r.top(), r.bottom())};
}

QFont LabelFont(double points)
{
    QFont font = ChartFaces().at(3);  // sans serif, bold
    font.setPixelSize(static_cast<int>(std::lround(points * U)));
    return font;
}

// The box of a label with `text` centred on `at`: the text with a margin.
QRectF LabelBox(const QPointF& at, const QString& text, const QFont& font)
{
    const QFontMetricsF m(font);
    const double pad = font.pixelSize() * 0.25;
    return {at.x() - m.horizontalAdvance(text) / 2 - pad, at.y() - (m.ascent() + m.descent()) / 2 - pad * 0.4,
            m.horizontalAdvance(text) + 2 * pad, m.ascent() + m.descent() + pad * 0.8};
}

// A small filled box with white text.
// A label filled with `colour`, or for a flight in white with a frame and
// text in `colour`.
enum class LabelStyle { Filled, Outlined };
void DrawLabel(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
               LabelStyle style = LabelStyle::Filled)
{
    const QFontMetricsF m(font);
    const double pad = font.pixelSize() * 0.25;
    const bool filled = style == LabelStyle::Filled;
    if (filled) painter.setPen(Qt::NoPen);
    else painter.setPen(QPen(colour, 1.2 * U));
    painter.setBrush(filled ? colour : QColor(Qt::white));
    painter.drawRoundedRect(box, pad, pad);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(font);
    painter.setPen(filled ? QColor(Qt::white) : colour);
    painter.drawText(QPointF(box.left() + pad, box.top() + pad * 0.4 + m.ascent()), text);
}

// The centre's texts (the birth lines, the summaries, the legend), each box
// with a small margin: what the lines, arrows and labels keep clear of.
QPainterPath CentreTexts(const TChartPicture& picture)
{
    QPainterPath texts;
    texts.setFillRule(Qt::WindingFill);
    for (const TPictureItem& item : picture.Items)
        if (item.Cell < 1 || item.Cell > 12) texts.addRect(ItemBox(item).adjusted(-2 * U, -U, 2 * U, U));
    return texts;
}

void DrawArrowHead(QPainter& painter, const QPointF& tip, const QPointF& from, const QColor& colour)
{
    const QLineF back(tip, from);
    if (back.length() <= 0) return;
    const QPointF dir = (from - tip) / back.length();
    const QPointF normal(-dir.y(), dir.x());
    const double length = 7 * U, half = 3 * U;
    const QPolygonF head{tip, tip + dir * length + normal * half, tip + dir * length - normal * half};
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(head);
    painter.setBrush(Qt::NoBrush);
}

}  // namespace

QColor FlightColour(int kind)
{
    return QColor::fromRgba(KindColours[static_cast<std::size_t>(std::clamp(kind, 0, 3))]);
}

TChartSelection SelectPalace(const TChart& chart, const TChartRequest& req, int branch)
{
    TChartSelection s;
    if (branch < 1 || branch > 12) return s;
    s.Branch = static_cast<std::uint8_t>(branch);
    s.Related = SanFangSiZheng(s.Branch);
    const TChartFlights flights = ChartFlights(chart, req);
    s.Flights = flights[s.Branch];
    s.FlightsIn = FlightsIn(flights, s.Branch);
    const TFlight& ji = s.Flights[3];
    s.Clashed = ji.To != 0 ? OppositeBranch(ji.To) : std::uint8_t{0};
    for (const TFlight& f : s.Flights)
        if (f.To == 0 && f.Star != 0) s.Unplaced << Q(FlightStarName(f.Star));
    return s;
}

std::vector<TFlightDrawing> LayOutFlights(const TChartPicture& picture)
{
    std::vector<TFlightDrawing> out;
    const TChartSelection& selection = picture.Selection;
    const TPictureCell* centre = CellOf(picture, GridInfo1);
    if (selection.Empty() || centre == nullptr) return out;
    const QPainterPath centreTexts = CentreTexts(picture);
    const QFont label = LabelFont(FlightLabelPoints);
    const QPointF middle = centre->Rect.center();
    // The flights: curves bowed toward the centre, spread by kind so that
    // flights between two palaces stay apart.
    const auto layOut = [&](std::uint8_t fromBranch, std::uint8_t toBranch, int kind, bool inward) {
        const double spread = (kind - 1.5) * 9 * U;
        const QPointF from = Anchor(picture, fromBranch), to = Anchor(picture, toBranch);
        const QLineF chord(from, to);
        const QPointF normal = chord.length() > 0 ? QPointF(-chord.dy(), chord.dx()) / chord.length() : QPointF();
        const QPointF mid = (from + to) / 2;
        const QPointF control = mid + (middle - mid) * 0.45 + normal * spread;
        const QPointF start = from + normal * spread * 0.4, end = to + normal * spread * 0.4;
        TFlightDrawing d;
        d.Kind = kind;
        d.Inward = inward;
        d.Curve = QPainterPath(start);
        d.Curve.quadTo(control, end);
        // The label halfway; else the nearest point of the curve, or beside
        // it, that is clear of the centre's texts and of the labels before
        // it, and inside the centre; else the free spot nearest to it.
        const QString text = Q(TransKind[static_cast<std::size_t>(kind)]);
        d.LabelBox = LabelBox(d.Curve.pointAtPercent(0.5), text, label);
        const auto clear = [&](const QRectF& box) {
            if (!centre->Rect.contains(box) || centreTexts.intersects(box)) return false;
            return std::none_of(out.begin(), out.end(), [&](const TFlightDrawing& other) {
                return other.LabelBox.adjusted(-1.5 * U, -1.5 * U, 1.5 * U, 1.5 * U).intersects(box);
            });
        };
        const auto firstClear = [&]() -> std::optional<QRectF> {
            // Off the curve by up to six steps to either side, and along it
            // from halfway to either end.
            for (int k = 0; k <= 12; ++k) {
                const double aside = k % 2 == 1 ? (k + 1) / 2 : -(k / 2);
                for (int j = 0; j <= 18; ++j) {
                    const double t = 0.5 + (j % 2 == 1 ? 1 : -1) * ((j + 1) / 2) * 0.025;
                    const double angle = d.Curve.angleAtPercent(t) * M_PI / 180;
                    const QPointF across(-std::sin(angle), -std::cos(angle));
                    const QRectF box = LabelBox(d.Curve.pointAtPercent(t) + across * aside * 8 * U, text, label);
                    if (clear(box)) return box;
                }
            }
            // Where the centre is full round the curve: the free spot nearest
            // to its middle.
            const QPointF middleOfCurve = d.Curve.pointAtPercent(0.5);
            for (double radius = 8 * U; radius <= 240 * U; radius += 6 * U)
                for (int step = 0; step < 32; ++step) {
                    const double angle = step * M_PI / 16;
                    const QRectF box =
                        LabelBox(middleOfCurve + QPointF(std::cos(angle), std::sin(angle)) * radius, text, label);
                    if (clear(box)) return box;
                }
            return std::nullopt;
        };
        if (const std::optional<QRectF> box = firstClear()) d.LabelBox = *box;
        out.push_back(std::move(d));
    };
    for (const TFlight& f : selection.Flights)
        if (f.To != 0 && !f.SelfTransform()) layOut(f.From, f.To, f.Kind, false);
    for (const TFlight& f : selection.FlightsIn)
        if (!f.SelfTransform()) layOut(f.From, f.To, f.Kind, true);
    return out;
}

void PaintSelectionUnder(QPainter& painter, const TChartPicture& picture)
{
    const TChartSelection& selection = picture.Selection;
    if (selection.Empty()) return;
    for (const TPictureCell& cell : picture.Cells)
        for (std::size_t i = 0; i < selection.Related.size(); ++i)
            if (cell.Content == selection.Related[i])
                painter.fillRect(cell.Rect, QColor::fromRgba(i == 0 ? SelectedTint : RelatedTint));
}

void PaintSelectionOver(QPainter& painter, const TChartPicture& picture)
{
    const TChartSelection& selection = picture.Selection;
    if (selection.Empty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (const TPictureCell* cell = CellOf(picture, selection.Branch)) {
        painter.setPen(QPen(QColor::fromRgba(SelectionInk), 2.4 * U));
        painter.drawRect(cell->Rect.adjusted(2.4 * U, 2.4 * U, -2.4 * U, -2.4 * U));
    }

    // The lines and arrows stop short of the centre's texts, which stay readable.
    const QPainterPath centreTexts = CentreTexts(picture);
    QPainterPath open;
    open.addRect(QRectF(QPointF(0, 0), picture.Size));
    painter.setClipPath(open.subtracted(centreTexts), Qt::IntersectClip);

    // 三方四正: the trine palaces as a triangle, and the line to the palace opposite.
    const QPointF self = Anchor(picture, selection.Related[0]);
    const QPointF opposite = Anchor(picture, selection.Related[1]);
    const QPointF trine1 = Anchor(picture, selection.Related[2]);
    const QPointF trine2 = Anchor(picture, selection.Related[3]);
    QPen line(QColor::fromRgba(LineInk), 1.2 * U);
    line.setDashPattern({6, 3});
    painter.setPen(line);
    painter.drawPolygon(QPolygonF{self, trine1, trine2});
    painter.drawLine(self, opposite);

    const std::vector<TFlightDrawing> flights = LayOutFlights(picture);
    for (const TFlightDrawing& f : flights) {
        const QColor colour = FlightColour(f.Kind);
        QPen pen(colour, (f.Inward ? 1.4 : 1.8) * U, Qt::SolidLine, Qt::RoundCap);
        if (f.Inward) pen.setDashPattern({3, 2});
        painter.setPen(pen);
        painter.drawPath(f.Curve);
        DrawArrowHead(painter, f.Curve.currentPosition(), f.Curve.pointAtPercent(0.9), colour);
    }
    painter.setClipping(false);

    // The palace the selected palace's 忌 clashes: a dashed frame in the 忌
    // colour, and 沖 in its corner.
    const QFont label = LabelFont(FlightLabelPoints);
    if (const TPictureCell* clashed = selection.Clashed != 0 ? CellOf(picture, selection.Clashed) : nullptr) {
        QPen frame(FlightColour(3), 1.8 * U);
        frame.setDashPattern({4, 2});
        painter.setPen(frame);
        painter.drawRect(clashed->Rect.adjusted(4.5 * U, 4.5 * U, -4.5 * U, -4.5 * U));
        const QString clash = QStringLiteral("沖");
        const QRectF box = LabelBox(QPointF(), clash, label);
        DrawLabel(painter, box.translated(clashed->Rect.topRight() - box.topRight() + QPointF(-6 * U, 6 * U)), clash,
                  label, FlightColour(3));
    }
    for (const TFlightDrawing& f : flights)
        DrawLabel(painter, f.LabelBox, Q(TransKind[static_cast<std::size_t>(f.Kind)]), label, FlightColour(f.Kind),
                  f.Inward ? LabelStyle::Outlined : LabelStyle::Filled);

    const TPictureCell* centre = CellOf(picture, GridInfo1);
    if (!selection.Unplaced.isEmpty() && centre) {
        const QFont note = LabelFont(8.0);
        const QString text = selection.Unplaced.join(QStringLiteral("、")) + QStringLiteral(" 不在此盤，其化不畫");
        const QFontMetricsF m(note);
        painter.setFont(note);
        painter.setPen(QColor(0x45, 0x45, 0x45));
        painter.drawText(QPointF(centre->Rect.center().x() - m.horizontalAdvance(text) / 2,
                                 centre->Rect.bottom() - 6 * U - m.descent()),
                         text);
    }
    painter.restore();
}

}  // namespace ziwei
