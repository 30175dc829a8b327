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
#include "render/chart_fonts.h"
#include "render/chart_picture.h"
#include "render/utf8_text.h"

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

// A flight's curve from palace to palace: bowed toward the centre's
// `middle`, spread by kind so that flights between two palaces stay apart.
QPainterPath FlightCurve(const TChartPicture& picture, const QPointF& middle, std::uint8_t fromBranch,
                         std::uint8_t toBranch, int kind)
{
    const double spread = (kind - 1.5) * 9 * U;
    const QPointF from = Anchor(picture, fromBranch), to = Anchor(picture, toBranch);
    const QLineF chord(from, to);
    const QPointF normal = chord.length() > 0 ? QPointF(-chord.dy(), chord.dx()) / chord.length() : QPointF();
    const QPointF mid = (from + to) / 2;
    const QPointF control = mid + (middle - mid) * 0.45 + normal * spread;
    const QPointF start = from + normal * spread * 0.4, end = to + normal * spread * 0.4;
    QPainterPath curve(start);
    curve.quadTo(control, end);
    return curve;
}

// Where a flight's label stands: halfway along its curve; else the nearest
// point of the curve, or beside it, that is clear of the centre's texts and
// of the labels before it, and inside the centre; else the free spot nearest
// to it.
class TLabelPlacer {
public:
    TLabelPlacer(const TChartPicture& picture, const TPictureCell& centre)
        : centre_(centre), centreTexts_(CentreTexts(picture)), font_(LabelFont(FlightLabelPoints))
    {}

    QRectF Place(const QPainterPath& curve, const QString& text, const std::vector<TFlightDrawing>& placed) const
    {
        if (const std::optional<QRectF> box = NearCurve(curve, text, placed)) return *box;
        if (const std::optional<QRectF> box = NearestFreeSpot(curve, text, placed)) return *box;
        return LabelBox(curve.pointAtPercent(0.5), text, font_);
    }

private:
    bool Clear(const QRectF& box, const std::vector<TFlightDrawing>& placed) const
    {
        if (!centre_.Rect.contains(box) || centreTexts_.intersects(box)) return false;
        return std::none_of(placed.begin(), placed.end(), [&](const TFlightDrawing& other) {
            return other.LabelBox.adjusted(-1.5 * U, -1.5 * U, 1.5 * U, 1.5 * U).intersects(box);
        });
    }

    // Off the curve by up to six steps to either side, and along it from
    // halfway to either end.
    std::optional<QRectF> NearCurve(const QPainterPath& curve, const QString& text,
                                    const std::vector<TFlightDrawing>& placed) const
    {
        for (int k = 0; k <= 12; ++k) {
            const double aside = k % 2 == 1 ? (k + 1) / 2 : -(k / 2);
            for (int j = 0; j <= 18; ++j) {
                const double t = 0.5 + (j % 2 == 1 ? 1 : -1) * ((j + 1) / 2) * 0.025;
                const double angle = curve.angleAtPercent(t) * M_PI / 180;
                const QPointF across(-std::sin(angle), -std::cos(angle));
                const QRectF box = LabelBox(curve.pointAtPercent(t) + across * aside * 8 * U, text, font_);
                if (Clear(box, placed)) return box;
            }
        }
        return std::nullopt;
    }

    // Where the centre is full round the curve: the free spot nearest to its middle.
    std::optional<QRectF> NearestFreeSpot(const QPainterPath& curve, const QString& text,
                                          const std::vector<TFlightDrawing>& placed) const
    {
        const QPointF middleOfCurve = curve.pointAtPercent(0.5);
        for (double radius = 8 * U; radius <= 240 * U; radius += 6 * U)
            for (int step = 0; step < 32; ++step) {
                const double angle = step * M_PI / 16;
                const QRectF box =
                    LabelBox(middleOfCurve + QPointF(std::cos(angle), std::sin(angle)) * radius, text, font_);
                if (Clear(box, placed)) return box;
            }
        return std::nullopt;
    }

    const TPictureCell& centre_;
    const QPainterPath centreTexts_;
    const QFont font_;
};

// A frame round the selected palace.
void DrawSelectedFrame(QPainter& painter, const TChartPicture& picture)
{
    if (const TPictureCell* cell = CellOf(picture, picture.Selection.Branch)) {
        painter.setPen(QPen(QColor::fromRgba(SelectionInk), 2.4 * U));
        painter.drawRect(cell->Rect.adjusted(2.4 * U, 2.4 * U, -2.4 * U, -2.4 * U));
    }
}

// 三方四正: the trine palaces as a triangle, and the line to the palace opposite.
void DrawSanFangSiZheng(QPainter& painter, const TChartPicture& picture)
{
    const auto& related = picture.Selection.Related;
    const QPointF self = Anchor(picture, related[0]);
    const QPointF opposite = Anchor(picture, related[1]);
    const QPointF trine1 = Anchor(picture, related[2]);
    const QPointF trine2 = Anchor(picture, related[3]);
    QPen line(QColor::fromRgba(LineInk), 1.2 * U);
    line.setDashPattern({6, 3});
    painter.setPen(line);
    painter.drawPolygon(QPolygonF{self, trine1, trine2});
    painter.drawLine(self, opposite);
}

// A flight's arrow: solid out of the selected palace, dashed into it.
void DrawFlightCurve(QPainter& painter, const TFlightDrawing& f)
{
    const QColor colour = FlightColour(f.Kind);
    QPen pen(colour, (f.Inward ? 1.4 : 1.8) * U, Qt::SolidLine, Qt::RoundCap);
    if (f.Inward) pen.setDashPattern({3, 2});
    painter.setPen(pen);
    painter.drawPath(f.Curve);
    DrawArrowHead(painter, f.Curve.currentPosition(), f.Curve.pointAtPercent(0.9), colour);
}

// The palace the selected palace's 忌 clashes: a dashed frame in the 忌
// colour, and 沖 in its corner.
void DrawClash(QPainter& painter, const TChartPicture& picture, const QFont& label)
{
    const std::uint8_t clashedBranch = picture.Selection.Clashed;
    const TPictureCell* clashed = clashedBranch != 0 ? CellOf(picture, clashedBranch) : nullptr;
    if (clashed == nullptr) return;
    QPen frame(FlightColour(3), 1.8 * U);
    frame.setDashPattern({4, 2});
    painter.setPen(frame);
    painter.drawRect(clashed->Rect.adjusted(4.5 * U, 4.5 * U, -4.5 * U, -4.5 * U));
    const QString clash = QStringLiteral("沖");
    const QRectF box = LabelBox(QPointF(), clash, label);
    DrawLabel(painter, box.translated(clashed->Rect.topRight() - box.topRight() + QPointF(-6 * U, 6 * U)), clash, label,
              FlightColour(3));
}

// A note at the foot of the centre naming the transformed stars that have no
// palace on this chart.
void DrawUnplacedNote(QPainter& painter, const TChartPicture& picture)
{
    const TChartSelection& selection = picture.Selection;
    const TPictureCell* centre = CellOf(picture, GridInfo1);
    if (selection.Unplaced.isEmpty() || !centre) return;
    const QFont note = LabelFont(8.0);
    const QString text = selection.Unplaced.join(QStringLiteral("、")) + QStringLiteral(" 不在此盤，其化不畫");
    const QFontMetricsF m(note);
    painter.setFont(note);
    painter.setPen(QColor(0x45, 0x45, 0x45));
    painter.drawText(
        QPointF(centre->Rect.center().x() - m.horizontalAdvance(text) / 2, centre->Rect.bottom() - 6 * U - m.descent()),
        text);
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
        if (f.To == 0 && f.Star != 0) s.Unplaced << FromUtf8(FlightStarName(f.Star));
    return s;
}

std::vector<TFlightDrawing> LayOutFlights(const TChartPicture& picture)
{
    std::vector<TFlightDrawing> out;
    const TChartSelection& selection = picture.Selection;
    const TPictureCell* centre = CellOf(picture, GridInfo1);
    if (selection.Empty() || centre == nullptr) return out;
    const TLabelPlacer labels(picture, *centre);
    const auto layOut = [&](const TFlight& f, bool inward) {
        TFlightDrawing d;
        d.Kind = f.Kind;
        d.Inward = inward;
        d.Curve = FlightCurve(picture, centre->Rect.center(), f.From, f.To, f.Kind);
        d.LabelBox = labels.Place(d.Curve, FromUtf8(TransKind[static_cast<std::size_t>(f.Kind)]), out);
        out.push_back(std::move(d));
    };
    for (const TFlight& f : selection.Flights)
        if (f.To != 0 && !f.SelfTransform()) layOut(f, false);
    for (const TFlight& f : selection.FlightsIn)
        if (!f.SelfTransform()) layOut(f, true);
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
    DrawSelectedFrame(painter, picture);
    // The lines and arrows stop short of the centre's texts, which stay readable.
    QPainterPath open;
    open.addRect(QRectF(QPointF(0, 0), picture.Size));
    painter.setClipPath(open.subtracted(CentreTexts(picture)), Qt::IntersectClip);
    DrawSanFangSiZheng(painter, picture);
    const std::vector<TFlightDrawing> flights = LayOutFlights(picture);
    for (const TFlightDrawing& f : flights) DrawFlightCurve(painter, f);
    painter.setClipping(false);
    const QFont label = LabelFont(FlightLabelPoints);
    DrawClash(painter, picture, label);
    for (const TFlightDrawing& f : flights)
        DrawLabel(painter, f.LabelBox, FromUtf8(TransKind[static_cast<std::size_t>(f.Kind)]), label,
                  FlightColour(f.Kind), f.Inward ? LabelStyle::Outlined : LabelStyle::Filled);
    DrawUnplacedNote(painter, picture);
    painter.restore();
}

}  // namespace ziwei
