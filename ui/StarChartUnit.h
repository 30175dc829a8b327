// The chart window: the fourteen chart texts laid out as the square chart,
// the twelve palaces in a ring around the two summaries; beside them the
// drawn chart, which the window prints and exports as PNG, SVG or PDF.
#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/birth_caption.h"
#include "core/chart_model.h"
#include "core/chart_order.h"
#include "core/chart_texts.h"
#include "core/moment.h"
#include "core/request.h"
#include "core/target_steps.h"
#include "render/chart_export.h"
#include "render/chart_layout.h"
#include "ui/chart_save.h"
#include "ui/chart_view.h"
#include "ui/life_views.h"
#include "ui/partner_form.h"
#include "ui/widgets.h"

namespace ziwei {

// Caption and smallest cell size of the chart window for one chart type.
struct TChartCells {
    std::string_view Caption;
    int Width;
    int Height;
};

// The window's caption and smallest cell size for a chart type; any value
// outside 0..6 takes the earth plate's row.
TChartCells ChartCellsFor(int pType);

// Where a memo's cell lies on the 4 x 4 grid.
struct TGridCell {
    int Column;
    int Row;
};

// The file the user chose for an export, with the picture format of the
// filter that was selected.
struct TExportChoice {
    QString FileName;
    TImageFormat Format = TImageFormat::Png;
};

// Asks where to export the drawn chart, offering `suggestedName` (without
// an extension); nothing when the user cancelled.
using TAskExportFile = std::function<std::optional<TExportChoice>(QWidget& owner, const QString& suggestedName)>;
// What print and export draw when the reading desk hides layers: the
// layers shown, or the full chart.
enum class TDrawnScope { Shown, Full };
// Asks which of the two to draw; nothing when the user cancelled.
using TAskDrawnScope = std::function<std::optional<TDrawnScope>(QWidget& owner)>;
// Lets the user set up the printer; false when printing was cancelled.
using TAskPrinter = std::function<bool(QPrinter& printer, QWidget& owner)>;
// Writes a file so that a failure leaves an earlier file as it was.
using TWriteFile = std::function<void(const std::filesystem::path& target, std::string_view bytes)>;

inline constexpr std::string_view ExportDialogTitle = "匯出圖盤";

// The non-native export dialog: PNG, SVG and PDF filters (PNG first), the
// filter's extension added to a name without one, and a confirmation before
// an existing file is overwritten.
std::optional<TExportChoice> AskExportFileWithDialog(QWidget& owner, const QString& suggestedName);
// Qt's print dialog.
bool AskPrinterWithDialog(QPrinter& printer, QWidget& owner);
// A question with a button for each scope and one to cancel.
std::optional<TDrawnScope> AskDrawnScopeWithDialog(QWidget& owner);

class TStarChartForm : public TForm {
public:
    explicit TStarChartForm(QWidget* owner);

    // Size of the window's client area before a chart sizes it.
    static constexpr int FormWidth = 914;
    static constexpr int FormHeight = 375;
    // Distance of the grid from the left and top of the scrolled area.
    static constexpr int GridMargin = 10;

    // Declaration order is tab order.
    TMemo* Ji06Memo{};
    TMemo* Ji05Memo{};
    TMemo* Ji04Memo{};
    TMemo* Ji03Memo{};
    TMemo* Ji07Memo{};
    TMemo* Ji08Memo{};
    TMemo* Ji09Memo{};
    TMemo* Ji10Memo{};
    TMemo* Ji11Memo{};
    TMemo* Ji12Memo{};
    TMemo* Ji02Memo{};
    TMemo* Ji01Memo{};
    TMemo* Info1Memo{};
    TMemo* Info2Memo{};

    // The two views: the memo grid first (and shown first), the drawn chart second.
    QTabWidget* ChartTabs{};
    // The scrolled area and the canvas inside it that carries the memos.
    QScrollArea* ChartScrollBox{};
    QWidget* ChartCanvas{};
    // The drawn chart in its scrolled area.
    QScrollArea* PictureScrollBox{};
    TChartPictureView* PictureView{};
    TButton* PrintButton{};
    TButton* ExportButton{};
    // Shows the 自化 tags on the drawn chart, and the inward (向心) ones
    // beside them.
    QCheckBox* SelfTransformBox{};
    QCheckBox* InwardTransformBox{};
    // Opens the chart in a reading-desk window of its own.
    TButton* ReadingDeskButton{};

    // A reading desk's time bar, hidden in other chart windows: the chart
    // type, and for each unit of time from the decade down to the chart's
    // own a button to the earlier and one to the later target; a line that
    // tells the target, or why the last change could not be made.
    QWidget* StepBar{};
    QComboBox* ChartTypeBox{};
    std::array<std::array<TButton*, 2>, TimeUnitCount> StepButtons{};  // [unit][0 earlier, 1 later]
    QLabel* StepMessageLabel{};

    // A reading desk's side, beside the drawn chart (below it in a narrow
    // window): a check box for each layer a reader may hide, those the chart
    // type has shown, and the pane of the selected palace.
    QWidget* DeskSide{};
    QGroupBox* LayerBox{};
    QCheckBox* NatalMinorBox{};
    std::array<QCheckBox*, LayerCount + 1> LayerBoxes{};  // the projected layers 2..7
    QTextBrowser* PalacePane{};

    // How the window asks for an export file, sets up the printer and writes
    // an export; the real dialogs and the safe writer unless replaced.
    TAskExportFile AskExportFile = AskExportFileWithDialog;
    TAskPrinter AskPrinter = AskPrinterWithDialog;
    TAskDrawnScope AskDrawnScope = AskDrawnScopeWithDialog;
    TWriteFile WriteExport;
    // How Ctrl+S asks where to save the chart's text file (or HTML page).
    TAskSaveFile AskSaveFile = AskTextFileWithDialog;

    // The palace memo of a branch 1..12 (子 .. 亥).
    TMemo* PalaceMemo(int branch) const;
    // The fourteen memos in tab order.
    std::array<TMemo*, 14> Memos() const;

    // Places the memos on the grid: every column as wide and every row as
    // high as its widest and tallest text needs in the memo font, and at
    // least `cellWidth` x `cellHeight`; the scrolled canvas reaches all of them.
    void PlaceMemos(int cellWidth, int cellHeight);
    // Fills the memos: palace texts by branch and the two summaries.
    void ShowTexts(const TChartTexts& texts);
    // Shows a computed chart: caption, texts, grid and drawn chart (with
    // `centreLines` in its centre), with the window as large as the grid
    // needs up to the screen's free area.
    void ShowChart(const TChartRequest& req, const TChart& chart, const TChartTexts& texts,
                   const std::vector<std::string>& centreLines = {});
    // The same with the birth as the centre tells it; a reading desk tells
    // it again, with the age, for each target it steps to.
    void ShowChart(const TChartRequest& req, const TChart& chart, const TChartTexts& texts,
                   const TBirthCaption& caption);
    // Sizes the window to show the whole grid if the screen has room, and
    // keeps it on the screen.
    void FitToScreen();

    // The bytes of the drawn chart in a picture format.
    QByteArray PictureBytes(TImageFormat format) const;
    // The reading sheet of the chart shown (Markdown, in the window's
    // script); empty before a chart is shown.
    std::string ReadingSheetText() const;
    // Puts the reading sheet on the clipboard (Ctrl+Shift+C).
    void CopyReadingSheet();

    // Whose chart this is, for the reading-desk window's title; empty when
    // the birth was entered for no stored person.
    std::string Whose;
    // The title of a reading-desk window of this chart: whose chart, its
    // type and its target.
    QString ReadingDeskTitle() const;
    // Opens the shown chart in a new reading-desk window, which does not
    // block the other windows, is not blocked by this one shown modally, and
    // closes with the main window; it is returned so that the caller may look
    // at it.
    TStarChartForm* OpenReadingDesk();

    // The request of the chart shown.
    const TChartRequest& Request() const { return request_; }
    // The order of the chart shown: the one it was made from when the opener
    // gave it, else its request read back. A reading desk casts each chart it
    // steps to from this order with the target (and chart type) changed.
    const TChartOrder& Order() const { return order_; }
    // Gives the order the chart shown was resolved from, for the reading
    // desks opened from this window to cast from.
    void HoldOrder(const TChartOrder& order) { order_ = order; }
    // The target the reading desk holds: the chart's own, with any finer
    // parts a finer chart type had, for a switch back to it.
    const TMoment& HeldTarget() const { return held_; }

    // Reading desk: recasts the chart one `unit` earlier or `later` in place,
    // keeping the selected palace; false, with the chart unchanged, when the
    // step is not allowed (StepProblem says why).
    bool StepTime(TimeUnit unit, bool later);
    // Why that step is not allowed, in the window's words; empty when it is.
    QString StepProblem(TimeUnit unit, bool later) const;
    // Reading desk: the 一生 tab, the decades and years of the birth (none
    // for the earth plate).
    TLifeTimelineView* LifeView{};
    // Reading desk: recasts the chart as the flow-year chart of lunar year
    // `year` and shows the drawn chart; false, with the reason shown, when it
    // cannot be cast.
    bool OpenYear(int year);

    // Reading desk: 合盤… picks a partner whose year-stem transformations are
    // laid over the chart; 對調 reads the partner's chart with this birth's
    // transformations laid over it instead.
    TButton* PartnerButton{};
    QCheckBox* SwapPartnerBox{};
    // How 合盤… lists the people book; a desk takes it from the window it is
    // opened from.
    TOpenPeopleBook OpenBook;
    // Lays `partner` over the chart, recast as it stands; the drawn chart
    // shows its tags and its centre says whose chart is read.
    void SetPartner(const TPartnerChoice& partner);
    void ClearPartner();
    // Reads the partner's chart (the same type and target) with this birth
    // laid over it; false, with the reason shown and nothing changed, when
    // the partner's chart cannot be cast for the target.
    bool SwapPartner();
    const std::optional<TPartnerChoice>& Partner() const { return partner_; }

    // Reading desk: recasts the chart as chart type `pType` (natal .. hour)
    // for the same birth and the target held; false, with the chart
    // unchanged and the reason shown, when it cannot be cast.
    bool SwitchChartType(int pType);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PrintButtonClick();
    void ExportButtonClick();
    // Saves the chart shown as a text file or HTML page (Ctrl+S).
    void SaveChart();

    TChartRequest request_;
    TChartOrder order_;
    std::unique_ptr<TChart> chart_;
    TChartTexts texts_;
    std::vector<std::string> centreLines_;  // the birth, in the drawn chart's centre
    std::optional<TBirthCaption> caption_;  // the birth as the centre tells it, when known

    // Turns this window into a reading desk: the time bar and its keys.
    void MakeReadingDesk();
    // The reading desk's 一生 tab.
    void AddLifeTab();
    // Recasts the chart for `target` as chart type `pType`; the reason in
    // the window's words when it cannot be, and the chart left as it was.
    QString Recast(const TMoment& target, int pType);
    // Shows `text` in the line of the time bar, to the eye and to assistive
    // technology.
    void ShowStepMessage(const QString& text);
    // Shows the time bar's buttons that apply to the chart type, each enabled
    // or, with the reason as its tip, disabled.
    void UpdateStepControls();
    // The page to print or export: the chart as the window shows it, or in a
    // reading desk that hides layers, the layers shown or the full chart as
    // the user chooses; nothing when the user cancelled.
    std::optional<TChartPicture> PageToDraw();
    // Shows the layer boxes of the chart type, checked as the settings keep
    // them for it, and draws those layers.
    void ShowKeptLayers();
    // Draws the layers the boxes check and keeps the choice for the chart type.
    void TakeLayerBoxes();
    // Fills the pane with the selected palace.
    void UpdatePalacePane();
    QBoxLayout* chartRow_{};  // the chart and the desk's side
    bool desk_ = false;
    TMoment held_;
    // The window whose end ends this reading desk.
    QPointer<QWidget> deskKeeper_;

    std::optional<TPartnerChoice> partner_;
    // The partner's tags and the centre's words on the drawn chart.
    void ShowPartnerLayer();
    void PartnerButtonClick();
    void AddPartnerControls();
};

// The grid cell of each memo, in the order of TStarChartForm::Memos().
TGridCell MemoCell(std::size_t memoIndex);

// The layers a reading desk keeps shown for chart type `pType` in the
// program's settings, and keeping them.
TShownLayers KeptShownLayers(int pType);
void KeepShownLayers(int pType, const TShownLayers& shown);

// The client size a memo needs to show each line of its text whole, without
// wrapping, in its own font.
QSize MemoTextSize(const TMemo& memo);

}  // namespace ziwei
