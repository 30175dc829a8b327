/*
 * Shows a laid-out chart in a widget and lets the user select a palace by mouse, keyboard or
 * assistive technology. SetChart and the option setters lead to Relayout, which builds the picture
 * that painting and hit testing both use through the same mapping to the widget. Input ends in
 * SelectPalace, which updates the selection within the picture and reports it. The selected palace
 * and the keyboard cursor are kept apart: the cursor can move without selecting. Palaces are
 * numbered 1 to 12 and 0 means none, while accessible children count from 0.
 */
#include "ui/chart_view.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <array>

#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/palace_relations.h"
#include "core/star_names.h"
#include "render/chart_paint.h"
#include "ui/translations.h"
#include "ui/widgets.h"

namespace ziwei {

namespace {

// Free space on each side of the chart in widget pixels; the drawing target, the layout area and
// the size hint all have to count it alike.
constexpr double Margin = 10;
constexpr double MaxZoom = 4.0;
constexpr double ZoomStep = 1.25;

// The words naming the projected layers 2..7 in a palace's accessible name.
constexpr std::array<std::string_view, LayerCount + 1> LayerWords{"",     "",     "大限", "小限",
                                                                  "流年", "流月", "流日", "流時"};

QString BranchText(int branch) { return ToQString(JiName[static_cast<std::size_t>(std::clamp(branch, 0, 12))]); }

// The branch must be within the chart's palaces, as it is not checked here. Slot 1 of PIdx is the
// natal layer, and an index above 12 falls back to entry 0 of the names.
QString NatalNameText(const TChart& chart, int branch)
{
    const std::uint8_t idx = chart.Palaces[static_cast<std::size_t>(branch)].PIdx[1];
    return ToQString(PalaceName[idx <= 12 ? idx : 0]);
}

// One palace of a drawn chart as an element of its own for assistive
// technology: named by its stem, branch and palace names, selectable, and
// describing its 三方四正 and its stem's flights.
class TPalaceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TPalaceAccessible(TChartPictureView* view, int branch) : view_(view), branch_(branch) {}

    // Assistive technology may hold this element longer than the view lives. The guarded pointer
    // then turns null, and the methods that read from the view test it first.
    bool isValid() const override { return !view_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!view_) return {};
        if (t == QAccessible::Name) return view_->PalaceName(branch_);
        if (t == QAccessible::Description) return view_->PalaceDescription(branch_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!view_) return {};
        // The palace's rectangle is widened to whole pixels and moved to screen coordinates, which
        // accessibility clients expect.
        const QRect local = view_->PalaceRect(branch_).toAlignedRect();
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        if (!view_) return s;
        s.selected = view_->SelectedPalace() == branch_;
        // Only one palace can be focused: the one under the cursor, and only while the view itself
        // has the keyboard focus.
        s.focused = view_->hasFocus() && view_->CursorPalace() == branch_;
        s.invisible = !view_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (!view_) return;
        // Pressing a palace that is already selected changes nothing; toggling it clears the
        // selection.
        if (name == pressAction()) view_->SelectPalace(branch_);
        else if (name == toggleAction()) view_->SelectPalace(view_->SelectedPalace() == branch_ ? 0 : branch_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TChartPictureView> view_;
    int branch_;
};

// The drawn chart as a list of its twelve palaces, 子 to 亥.
class TChartViewAccessible : public QAccessibleWidget {
public:
    explicit TChartViewAccessible(TChartPictureView* view) : QAccessibleWidget(view, QAccessible::List), view_(view) {}
    ~TChartViewAccessible() override
    {
        // QAccessible owns the registered elements, so they are removed through their ids. An id
        // of 0 belongs to a palace nobody asked for.
        for (const QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    // Before a chart is laid out there are no cells, and the list is reported as empty.
    int childCount() const override { return view_->Picture().Cells.empty() ? 0 : 12; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        // An element is created at the first request and found again by its id afterwards, so a
        // client keeps meeting the same object. Index 0 is branch 1, 子.
        if (id == 0) id = QAccessible::registerAccessibleInterface(new TPalaceAccessible(view_, index + 1));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Looks only at elements that already exist; a child that was never created cannot be the
        // one asked about.
        for (int i = 0; i < childCount(); ++i)
            if (ids_[static_cast<std::size_t>(i)] != 0 &&
                QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int branch = view_->PalaceAt(view_->mapFromGlobal(QPoint(x, y)));
        return branch != 0 ? child(branch - 1) : nullptr;
    }

private:
    TChartPictureView* view_;
    // Mutable because child() is const in Qt's interface and yet has to remember the ids it
    // registers.
    mutable std::array<QAccessible::Id, 12> ids_{};
};

// Qt asks the installed factories by class name; a null answer leaves other classes to their usual
// interfaces.
QAccessibleInterface* ChartViewFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("ziwei::TChartPictureView"))
        if (auto* view = qobject_cast<TChartPictureView*>(object)) return new TChartViewAccessible(view);
    return nullptr;
}

}  // namespace

void UseChartViewAccessibility()
{
    // The static's initializer runs once however many views are made, so the factory is not
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(ChartViewFactory);
        return true;
    }();
    (void)installed;
}

TChartPictureView::TChartPictureView(QWidget* parent) : QWidget(parent)
{
    UseChartViewAccessibility();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // The view has to accept focus by click and by Tab, or the cursor keys would never reach it.
    setFocusPolicy(Qt::StrongFocus);
}

// Destroying the chart held by chart_ needs the complete type TChart, which is known here.
TChartPictureView::~TChartPictureView() = default;

void TChartPictureView::SetChart(const TChartRequest& req, const TChart& chart, const TChartTexts& texts,
                                 const std::vector<std::string>& centreLines)
{
    // The view owns its copy of the chart, allocated at the first call. Until then chart_ is null,
    // which the other methods take as nothing to show.
    if (!chart_) chart_ = std::make_unique<TChart>();
    *chart_ = chart;
    request_ = req;
    texts_ = texts;
    centreLines_ = centreLines;
    Relayout();
}

// Without a screen area the options describe the printed page. Partner points into partner_, so
// the options must be used before the overlay changes. The scale hint is -1 as long as no picture
// exists.
TChartLayoutOptions TChartPictureView::LayoutOptions(std::optional<QSizeF> screenArea) const
{
    return {.CentreLines = centreLines_,
            .SelfTransformTags = selfTags_,
            .Script = WindowScript(),
            .EnglishGloss = WindowLanguage() == TLanguage::English,
            .Shown = shown_,
            .Partner = partner_ ? &*partner_ : nullptr,
            .ScreenPixels = screenArea,
            // A chart like the one drawn, stepped through time or with another layer, takes a like scale.
            .ScaleStepHint = picture_.Items.empty() ? -1 : picture_.ScaleStep};
}

QSizeF TChartPictureView::ScreenArea() const
{
    // The parent, the scroll area's viewport, is measured and not the view itself, which grows
    // with the zoom. A viewport of 800 by 600 gives 780 by 580; however small it is, neither side
    // falls below 40.
    const QWidget* viewport = parentWidget();
    const QSizeF base = viewport != nullptr ? QSizeF(viewport->size()) : QSizeF(size());
    return (base - QSizeF(2 * Margin, 2 * Margin)).expandedTo(QSizeF(4 * Margin, 4 * Margin));
}

void TChartPictureView::Relayout()
{
    if (!chart_) return;
    // The new picture replaces the old one together with its selection, so the branch is saved
    // first and its selection worked out again from the current chart.
    const int selected = picture_.Selection.Branch;
    laidOutArea_ = screenLayout_ ? ScreenArea() : QSizeF();
    picture_ = LayOutChart(*chart_, request_, texts_,
                           LayoutOptions(screenLayout_ ? std::optional<QSizeF>(laidOutArea_) : std::nullopt));
    picture_.Selection = ziwei::SelectPalace(*chart_, request_, selected);
    update();
}

void TChartPictureView::SetPartner(const std::optional<TPartnerOverlay>& partner)
{
    partner_ = partner;
    Relayout();
}

// Gives the picture for a page without touching the one on screen. With everyLayer the layers
// hidden in the window are included.
TChartPicture TChartPictureView::PagePicture(bool everyLayer) const
{
    if (!chart_) return picture_;
    // The current picture already serves when it is a page layout and either the shown layers are
    // wanted as they are or none differs from the default.
    if (!screenLayout_ && (!everyLayer || shown_ == TShownLayers{})) return picture_;
    TChartLayoutOptions options = LayoutOptions(std::nullopt);
    if (everyLayer) options.Shown = {};
    TChartPicture page = LayOutChart(*chart_, request_, texts_, options);
    // The fresh layout carries no selection of its own, so the visible one is handed on.
    page.Selection = picture_.Selection;
    return page;
}

void TChartPictureView::SetScreenLayout(bool screen)
{
    if (screen == screenLayout_) return;
    screenLayout_ = screen;
    Relayout();
}

void TChartPictureView::SetShownLayers(const TShownLayers& shown)
{
    if (shown == shown_) return;
    shown_ = shown;
    Relayout();
}

void TChartPictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A screen layout is laid out anew for its area; zoomed, it grows as drawn.
    if (screenLayout_ && ScreenArea() != laidOutArea_) Relayout();
}

// A branch outside 1 to 12 clears the selection. Choosing the current palace again returns early,
// without a repaint or a notification. The cursor follows a selection but stays where it was when
// one is cleared, so the keyboard carries on from there.
void TChartPictureView::SelectPalace(int branch)
{
    if (!chart_) return;
    if (branch < 1 || branch > 12) branch = 0;
    if (branch == picture_.Selection.Branch) return;
    picture_.Selection = ziwei::SelectPalace(*chart_, request_, branch);
    if (branch != 0) cursor_ = branch;
    update();
    NotifySelection();
}

void TChartPictureView::NotifySelection()
{
    // Accessibility clients hear only of a palace being selected, by its child index, which is one
    // less than the branch. The callback also runs when the selection is cleared.
    if (QAccessible::isActive() && picture_.Selection.Branch != 0) {
        QAccessibleEvent event(this, QAccessible::SelectionAdd);
        event.setChild(picture_.Selection.Branch - 1);
        QAccessible::updateAccessibility(&event);
    }
    if (OnSelectionChanged) OnSelectionChanged();
}

void TChartPictureView::SetSelfTransformTags(bool shown)
{
    // An unchanged setting returns early, as a layout of the whole chart is not needed for it.
    if (shown == selfTags_.Outward) return;
    selfTags_.Outward = shown;
    Relayout();
}

void TChartPictureView::SetInwardTransformTags(bool shown)
{
    if (shown == selfTags_.Inward) return;
    selfTags_.Inward = shown;
    Relayout();
}

// The zoom stays between 1, which fits the viewport, and MaxZoom. At 1.25 in a viewport of 800 by
// 600 the minimum size becomes 1000 by 750; at 1 the minimum is lifted so that the view can shrink
// back.
void TChartPictureView::SetZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 1.0, MaxZoom);
    // Fitted, the view takes the scrolled area's viewport; zoomed, it asks
    // for more, and the area shows scroll bars.
    QWidget* viewport = parentWidget();
    const QSize base = viewport != nullptr ? viewport->size() : size();
    if (zoom_ <= 1.0) setMinimumSize(0, 0);
    else setMinimumSize((QSizeF(base) * zoom_).toSize());
    update();
}

QSize TChartPictureView::sizeHint() const
{
    if (screenLayout_) return QWidget::sizeHint();
    // The page at about its printed size.
    return QSize(static_cast<int>(ChartWidthPoints * 4 / 3 + 2 * Margin),
                 static_cast<int>(ChartHeightPoints * 4 / 3 + 2 * Margin));
}

QRectF TChartPictureView::ChartTarget() const { return QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin); }

int TChartPictureView::PalaceAt(const QPointF& point) const
{
    if (picture_.Cells.empty()) return 0;
    // The point is taken back into the chart's own coordinates with the inverse of the mapping
    // used for drawing, so hits stay right at any zoom.
    const QPointF at = ChartToTarget(picture_, ChartTarget()).inverted().map(point);
    for (const TPictureCell& cell : picture_.Cells)
        if (cell.Content >= 1 && cell.Content <= 12 && cell.Rect.contains(at)) return cell.Content;
    return 0;
}

QRectF TChartPictureView::PalaceRect(int branch) const
{
    // Maps the other way from PalaceAt, from the chart to the widget; a branch without a cell
    // gives an empty rectangle.
    for (const TPictureCell& cell : picture_.Cells)
        if (cell.Content == branch) return ChartToTarget(picture_, ChartTarget()).mapRect(cell.Rect);
    return {};
}

// The name starts with stem, branch and natal palace. Each projected layer the chart type has is
// then added: with four layers these are 大限, 小限 and 流年.
QString TChartPictureView::PalaceName(int branch) const
{
    if (!chart_ || branch < 1 || branch > 12) return {};
    const TPalace& p = chart_->Palaces[static_cast<std::size_t>(branch)];
    QString name = ToQString(GonName[p.Gon <= 10 ? p.Gon : 0]) + BranchText(branch) + QStringLiteral("宮 ") +
                   NatalNameText(*chart_, branch);
    const int layers = ChartTypeOf(request_).Layers;
    for (int layer = 2; layer <= layers; ++layer) {
        const std::uint8_t idx = p.PIdx[static_cast<std::size_t>(layer)];
        name += QLatin1Char(' ') + ToQString(LayerWords[static_cast<std::size_t>(layer)]) +
                ToQString(ziwei::PalaceName[idx <= 12 ? idx : 0]);
    }
    return name;
}

QString TChartPictureView::PalaceDescription(int branch) const
{
    if (!chart_ || branch < 1 || branch > 12) return {};
    // Entry 1 is the opposite palace and entries 2 and 3 the other two of the trine. For 子 these
    // are 午, and 辰 and 申.
    const auto related = SanFangSiZheng(static_cast<std::uint8_t>(branch));
    const auto palace = [&](std::uint8_t b) { return BranchText(b) + NatalNameText(*chart_, b); };
    QString d = Tr("對宮 %1；三合 %2、%3").arg(palace(related[1]), palace(related[2]), palace(related[3]));
    const TPalaceFlights flights = PalaceFlights(*chart_, request_, static_cast<std::uint8_t>(branch));
    QStringList flown, self;
    for (const TFlight& f : flights) {
        const QString star = ToQString(FlightStarName(f.Star));
        const QString kind = ToQString(TransKind[f.Kind]);
        // A target of 0 means that the star is not on this chart, so there is no palace to name.
        flown << (f.To != 0 ? Tr("%1化%2入%3").arg(star, kind, BranchText(f.To))
                            : Tr("%1化%2不在此盤").arg(star, kind));
        if (f.SelfTransform()) self << Tr("自%1").arg(kind);
    }
    const QString separator = Tr("、");
    d += Tr("；宮干%1：%2")
             .arg(ToQString(GonName[chart_->Palaces[static_cast<std::size_t>(branch)].Gon]), flown.join(separator));
    if (!self.isEmpty()) d += Tr("；%1").arg(self.join(separator));
    // What the selected palace shows besides: the flights into it and the
    // palace its 忌 clashes.
    QStringList in;
    // Flights that a palace sends to itself were already listed above and are left out of those
    // coming in.
    for (const TFlight& f : FlightsIn(ChartFlights(*chart_, request_), static_cast<std::uint8_t>(branch)))
        if (!f.SelfTransform()) in << ToQString(FlightWords(*chart_, f, FlightSource::PalaceAndStem));
    if (!in.isEmpty()) d += Tr("；飛入：%1").arg(in.join(separator));
    // The entry at index 3 is the 忌 flight, which clashes with the palace opposite its target:
    // landing in 子 it clashes with 午. Without a target nothing is added.
    if (flights[3].To != 0) d += Tr("；忌沖%1").arg(BranchText(OppositeBranch(flights[3].To)));
    return d;
}

void TChartPictureView::paintEvent(QPaintEvent*)
{
    if (picture_.Items.empty()) return;
    QPainter painter(this);
    PaintChart(painter, picture_, ChartTarget());
    // The cursor frame is drawn after the chart so that it lies on top, and only with keyboard
    // focus. It is inset by 3 pixels to stay within the palace's own border.
    if (hasFocus() && cursor_ != 0) {
        QPen pen(palette().color(QPalette::Highlight), 2, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(PalaceRect(cursor_).adjusted(3, 3, -3, -3));
    }
}

void TChartPictureView::mousePressEvent(QMouseEvent* event)
{
    const int branch = PalaceAt(event->position());
    if (event->button() != Qt::LeftButton || branch == 0) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Set here as well because SelectPalace returns early for a palace already selected, though
    // the cursor may have moved elsewhere; the repaint below is needed for the same reason.
    cursor_ = branch;
    SelectPalace(branch);
    update();
}

// The first key press only places the cursor, without a step: on the selected palace if there is
// one, otherwise on the position the chart gives, or on 1.
void TChartPictureView::MoveCursor(int rowStep, int colStep)
{
    if (cursor_ == 0) {
        cursor_ = picture_.Selection.Branch != 0 ? picture_.Selection.Branch
                  : chart_                       ? std::max<int>(1, chart_->PalacePos[1][1])
                                                 : 1;
    } else {
        // Step over the centre to the next palace in that direction.
        TGridPos at = GridPosOf(cursor_);
        // From a palace on the left beside the centre, a step right runs through the centre cells
        // to the palace beyond. At the edge of the grid the loop ends and the cursor stays where
        // it is.
        for (;;) {
            at.Row += rowStep;
            at.Col += colStep;
            if (at.Row < 0 || at.Row >= GridSize || at.Col < 0 || at.Col >= GridSize) break;
            const int content = GridContents[static_cast<std::size_t>(at.Row)][static_cast<std::size_t>(at.Col)];
            if (content >= 1 && content <= 12) {
                cursor_ = content;
                break;
            }
        }
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(cursor_ - 1);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void TChartPictureView::keyPressEvent(QKeyEvent* event)
{
    // Combinations with Ctrl or Alt are passed on, so that window shortcuts such as Ctrl+S keep
    // working.
    if (!chart_ || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left: MoveCursor(0, -1); break;
    case Qt::Key_Right: MoveCursor(0, 1); break;
    case Qt::Key_Up: MoveCursor(-1, 0); break;
    case Qt::Key_Down: MoveCursor(1, 0); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Without a cursor, a call with no step places it first, so that there is a palace to
        // select.
        if (cursor_ == 0) MoveCursor(0, 0);
        SelectPalace(cursor_);
        break;
    case Qt::Key_Escape:
        // Esc clears a selection; with none it is the window's.
        if (picture_.Selection.Branch == 0) return QWidget::keyPressEvent(event);
        SelectPalace(0);
        break;
    default: return QWidget::keyPressEvent(event);
    }
    // An accepted key goes no further; otherwise the arrow keys could also scroll the surrounding
    // area.
    event->accept();
}

void TChartPictureView::wheelEvent(QWheelEvent* event)
{
    // Without Ctrl the wheel is left to the surrounding area for scrolling.
    if (!(event->modifiers() & Qt::ControlModifier)) return QWidget::wheelEvent(event);
    // One notch of a common wheel counts 120, so a smaller turn gives 0 steps and leaves the zoom
    // alone. Two notches up from 1 give 1.25 × 1.25 = 1.5625, and SetZoom limits the result.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) SetZoom(zoom_ * std::pow(ZoomStep, steps));
    event->accept();
}

}  // namespace ziwei
