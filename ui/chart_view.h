// The drawn chart in the chart window: scaled to the window, zoomed with
// Ctrl and the wheel or Ctrl+= / Ctrl+- (Ctrl+0 fits it again), and read by
// selecting a palace with the mouse or with the arrow keys and Enter or
// Space: the palace's 三方四正 is highlighted and its stem's flights drawn.
// Each palace is an accessible element of its own.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chart_model.h"
#include "core/chart_texts.h"
#include "core/partner_overlay.h"
#include "core/request.h"
#include "render/chart_layout.h"

namespace ziwei {

class TChartPictureView : public QWidget {
    Q_OBJECT

public:
    explicit TChartPictureView(QWidget* parent);
    ~TChartPictureView() override;

    // Lays out a computed chart; a palace selected before stays selected.
    // The chart to draw, with `centreLines` (the birth) in its centre.
    void SetChart(const TChartRequest& req, const TChart& chart, const TChartTexts& texts,
                  const std::vector<std::string>& centreLines = {});
    const TChartPicture& Picture() const { return picture_; }

    // The selected palace (a branch 1..12), 0 when none is.
    int SelectedPalace() const { return picture_.Selection.Branch; }
    // Selects the palace at `branch`; any other value clears the selection.
    void SelectPalace(int branch);
    // The palace the arrow keys have reached, which Enter or Space selects.
    int CursorPalace() const { return cursor_; }

    // A partner laid over the chart (合盤), drawn as tags of its own; none
    // clears it.
    void SetPartner(const std::optional<TPartnerOverlay>& partner);
    const std::optional<TPartnerOverlay>& Partner() const { return partner_; }

    // The outward 自化 tags on the palaces, and the inward ones beside them.
    bool SelfTransformTags() const { return selfTags_.Outward; }
    void SetSelfTransformTags(bool shown);
    bool InwardTransformTags() const { return selfTags_.Inward; }
    void SetInwardTransformTags(bool shown);

    // Laid out for the screen (a reading desk): the chart fills the view's
    // area, its texts sized by the room; else the printed page, scaled.
    bool ScreenLayout() const { return screenLayout_; }
    void SetScreenLayout(bool screen);
    // The layers drawn.
    const TShownLayers& ShownLayers() const { return shown_; }
    void SetShownLayers(const TShownLayers& shown);
    // The chart laid out on the printed page with its selection, with the
    // layers shown or, with `everyLayer`, the full chart.
    TChartPicture PagePicture(bool everyLayer) const;
    // The chart and request drawn; empty before a chart is set.
    const TChart* Chart() const { return chart_.get(); }
    const TChartRequest& Request() const { return request_; }

    // Zoom: 1 fits the chart to the window; larger values scroll.
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);

    // The palace under a point of the view; 0 for none.
    int PalaceAt(const QPointF& point) const;
    // A palace's rectangle in the view's coordinates.
    QRectF PalaceRect(int branch) const;

    // The accessible name and description of the palace at `branch`.
    QString PalaceName(int branch) const;
    QString PalaceDescription(int branch) const;

    // Runs after the selection changed.
    std::function<void()> OnSelectionChanged;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRectF ChartTarget() const;
    // The options the chart is laid out with on the screen or, with
    // `screenArea` empty, on the page.
    TChartLayoutOptions LayoutOptions(std::optional<QSizeF> screenArea) const;
    // The area a screen layout fills: the view's area unzoomed.
    QSizeF ScreenArea() const;
    void Relayout();
    void MoveCursor(int rowStep, int colStep);
    void NotifySelection();

    std::unique_ptr<TChart> chart_;
    TChartRequest request_;
    TChartTexts texts_;
    std::vector<std::string> centreLines_;
    TChartPicture picture_;
    std::optional<TPartnerOverlay> partner_;
    int cursor_ = 0;
    TSelfTransformTags selfTags_;
    bool screenLayout_ = false;
    TShownLayers shown_;
    QSizeF laidOutArea_;  // the area of the screen layout drawn
    double zoom_ = 1.0;
};

// Gives the drawn chart views their accessible palaces; called once before
// the first view is shown.
void UseChartViewAccessibility();

}  // namespace ziwei
