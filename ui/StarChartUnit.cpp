#include "ui/StarChartUnit.h"

#include <QAccessible>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "core/calendar.h"
#include "core/chart_files.h"
#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/date_entry.h"
#include "core/engine.h"
#include "core/moment.h"
#include "core/palace_relations.h"
#include "core/partner_overlay.h"
#include "core/reading_sheet.h"
#include "core/safe_write.h"
#include "core/script.h"
#include "ui/failure_messages.h"
#include "ui/palace_pane.h"
#include "ui/translations.h"

namespace ziwei {

namespace {

// Memo in tab order -> the branch of its palace (0 for the summaries).
constexpr std::array<int, 14> MemoBranches{6, 5, 4, 3, 7, 8, 9, 10, 11, 12, 2, 1, 0, 0};

// The memo's name, for the object name and for assistive technology.
std::string MemoObjectName(int branch, int info)
{
    if (branch == 0) return "Info" + std::to_string(info) + "Memo";
    return std::string(branch < 10 ? "Ji0" : "Ji") + std::to_string(branch) + "Memo";
}

// The export filters, one picture format each, PNG first.
struct TExportFilter {
    std::string_view Filter;
    std::string_view Suffix;
    TImageFormat Format;
};
constexpr std::array<TExportFilter, 3> ExportFilters{{
    {"PNG 圖檔 (*.png)", "png", TImageFormat::Png},
    {"SVG 向量圖 (*.svg)", "svg", TImageFormat::Svg},
    {"PDF 文件 (*.pdf)", "pdf", TImageFormat::Pdf},
}};

std::filesystem::path LocalPath(const QString& fileName)
{
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// The smallest cell of the chart window in pixels, by chart type: charts with
// more layers show more lines per palace.
struct TCellSize {
    int Width;
    int Height;
};
constexpr std::array<TCellSize, ChartTypes.size()> CellSizes{
    {{240, 120}, {250, 135}, {250, 150}, {305, 180}, {330, 195}, {395, 210}, {475, 225}}};

// The layers a reading desk shows or hides, each with its check box's
// text (its Alt key marked) and the name assistive technology reads; layer
// 1 stands for the natal minor stars.
struct TLayerChoice {
    int Layer;
    std::string_view Caption;
    std::string_view AccessibleName;
};
constexpr std::array<TLayerChoice, LayerCount> LayerChoices{{
    {1, "本命小星(&N)", "顯示本命小星"},
    {2, "大限(&D)", "顯示大限"},
    {3, "小限(&L)", "顯示小限"},
    {4, "流年(&Y)", "顯示流年"},
    {5, "流月(&M)", "顯示流月"},
    {6, "流日(&A)", "顯示流日"},
    {7, "流時(&H)", "顯示流時"},
}};

// A reading desk wider than this sets its side beside the drawn chart, a
// narrower one below it; the side's width beside it and height below it.
constexpr int DeskSideBesideFrom = 1000;
constexpr int DeskSideWidth = 340;
constexpr int DeskSideHeight = 230;
// The pane's text size in pixels.
constexpr int PalacePanePixels = 15;

// The settings key of the layers kept shown for a chart type.
QString ShownLayersKey(int pType)
{
    const std::string_view name = ChartTypeOf(pType).Name;
    return QStringLiteral("ReadingDesk/ShownLayers/") +
           (name.empty() ? QStringLiteral("earth")
                         : QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// The units of time as the step buttons name them, coarse to fine.
constexpr std::array<std::string_view, TimeUnitCount> TimeUnitWords{"大限", "年", "月", "日", "時"};

// The key that steps a unit when it is the chart's own, and when it is one
// above the chart's own.
QString StepKeyText(bool own, bool later)
{
    if (own) return later ? QStringLiteral("Alt+→") : QStringLiteral("Alt+←");
    return later ? QStringLiteral("Alt+PgDn") : QStringLiteral("Alt+PgUp");
}

// A lunar date as the window writes it: "1984年五月初二", a leap month marked 閏.
QString LunarDateText(int yr, int mth, bool leap, int day)
{
    QString text = QString::number(yr) + QStringLiteral("年");
    if (mth >= 1 && mth <= 12)
        text += (leap ? QStringLiteral("閏") : QString()) + ToQString(MthName[static_cast<std::size_t>(mth)]) +
                QStringLiteral("月");
    if (day >= 1 && day <= 30) text += ToQString(DayName[static_cast<std::size_t>(day)]);
    return text;
}

// Why a target outside the calendar cannot be cast, with the calendar's span.
QString OutsideCalendarText()
{
    return Tr("超出曆法範圍（農曆%1年正月初一至%2年十二月初三）").arg(FirstLCDate.Yr).arg(LastLCDate.Yr);
}

// Why a target in lunar year `targetYr` was refused, in the window's words.
QString TargetRefusalText(const TMomentRefusal& no, int targetYr, const TChartRequest& birth)
{
    switch (no.Part) {
    case MomentPart::Span:
        if (targetYr >= birth.B_Yr.Num)
            return Tr("推算年份須在出生後一百二十年內（農曆%1年至%2年）").arg(birth.B_Yr.Num).arg(birth.B_Yr.Num + 120);
        [[fallthrough]];
    case MomentPart::BeforeBirth:
        return Tr("不可早於出生（農曆%1）")
            .arg(LunarDateText(birth.B_Yr.Num, birth.B_Mth.Num, birth.B_Leap, birth.B_Day.Num));
    case MomentPart::Date: return OutsideCalendarText();
    default: return ToQString(no.Message);
    }
}

// Today as a lunar target, or the birth's own date when today lies outside
// the calendar.
TMoment TodayTarget(const TChartRequest& birth)
{
    const QDate today = QDate::currentDate();
    const auto a = CompleteGregorianDate(TGCDate{static_cast<std::uint16_t>(today.year()),
                                                 static_cast<std::uint8_t>(today.month()),
                                                 static_cast<std::uint8_t>(today.day())});
    if (!a)
        return TMoment{TEnteredDate{birth.B_Yr.Num, birth.B_Mth.Num, birth.B_Day.Num, true, birth.B_Leap}, 0,
                       std::nullopt};
    return TMoment{TEnteredDate{a->LC.Yr, a->LC.Mth, a->LC.Day, true, a->LC.Leap}, 0, std::nullopt};
}

}  // namespace

TChartCells ChartCellsFor(int pType)
{
    const TChartType& t = ChartTypeOf(pType);
    const TCellSize& cell = CellSizes[static_cast<std::size_t>(t.PType)];
    return {t.Caption, cell.Width, cell.Height};
}

TGridCell MemoCell(std::size_t memoIndex)
{
    const int branch = MemoBranches.at(memoIndex);
    const TGridPos pos = GridPosOf(branch != 0 ? branch : (memoIndex == 12 ? GridInfo1 : GridInfo2));
    return {pos.Col, pos.Row};
}

QSize MemoTextSize(const TMemo& memo)
{
    // The memo lays out its lines in its font, each on whole pixels, with the
    // document's margin around them, inside its frame; the cursor takes one
    // pixel at a line's end. Its scrolling counts the last line shown only
    // when one more margin and a pixel are left below it.
    const QFontMetricsF metrics(memo.font());
    double widest = 0;
    int lines = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
        ++lines;
    }
    const double margin = memo.document()->documentMargin();
    const int frame = memo.frameWidth();
    return {static_cast<int>(std::ceil(widest + 2 * margin + memo.cursorWidth() + 1)) + 2 * frame,
            static_cast<int>(lines * std::ceil(metrics.lineSpacing()) + std::ceil(3 * margin) + 1) + 2 * frame};
}

// ---------------------------------------------------------------- export and print dialogs

std::optional<TExportChoice> AskExportFileWithDialog(QWidget& owner, const QString& suggestedName)
{
    QFileDialog dialog(&owner, Tr(ExportDialogTitle));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TExportFilter& f : ExportFilters) filters << Tr(f.Filter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.constFirst());
    dialog.setDefaultSuffix(ToQString(ExportFilters[0].Suffix));
    if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
    // The default suffix follows the filter, so that a name typed without
    // one gets the picked format's extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        const auto i = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(filter)));
        dialog.setDefaultSuffix(ToQString(ExportFilters[i].Suffix));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const auto i = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    const QString name = dialog.selectedFiles().constFirst();
    // A name whose extension names another picture format is written in that format.
    const std::optional<TImageFormat> byName = ImageFormatOfFile(ToUtf8(name));
    return TExportChoice{name, byName.value_or(ExportFilters[i].Format)};
}

bool AskPrinterWithDialog(QPrinter& printer, QWidget& owner)
{
    QPrintDialog dialog(&printer, &owner);
    dialog.setWindowTitle(Tr("列印圖盤"));
    return dialog.exec() == QDialog::Accepted;
}

std::optional<TDrawnScope> AskDrawnScopeWithDialog(QWidget& owner)
{
    QMessageBox box(QMessageBox::Question, Tr("圖盤"), Tr("閱盤窗隱藏了部分星層。列印或匯出時要畫出："),
                    QMessageBox::Cancel, &owner);
    box.setObjectName(QStringLiteral("DrawnScopeBox"));
    QPushButton* shown = box.addButton(Tr("所示星層(&S)"), QMessageBox::AcceptRole);
    QPushButton* full = box.addButton(Tr("完整星盤(&F)"), QMessageBox::AcceptRole);
    box.setDefaultButton(shown);
    box.exec();
    if (box.clickedButton() == shown) return TDrawnScope::Shown;
    if (box.clickedButton() == full) return TDrawnScope::Full;
    return std::nullopt;
}

TShownLayers KeptShownLayers(int pType)
{
    TShownLayers shown;
    const QSettings settings = ProgramSettings();
    const QString kept = settings.value(ShownLayersKey(pType)).toString();
    // One character per layer 1..7, '0' for a hidden one; anything else shows all.
    if (kept.size() != LayerCount) return shown;
    shown.NatalMinorStars = kept[0] != QLatin1Char('0');
    for (int layer = 2; layer <= LayerCount; ++layer)
        shown.Projected[static_cast<std::size_t>(layer)] = kept[layer - 1] != QLatin1Char('0');
    return shown;
}

void KeepShownLayers(int pType, const TShownLayers& shown)
{
    QString kept(LayerCount, QLatin1Char('1'));
    if (!shown.NatalMinorStars) kept[0] = QLatin1Char('0');
    for (int layer = 2; layer <= LayerCount; ++layer)
        if (!shown.Shows(layer)) kept[layer - 1] = QLatin1Char('0');
    QSettings settings = ProgramSettings();
    settings.setValue(ShownLayersKey(pType), kept);
}

// ---------------------------------------------------------------- TStarChartForm

TStarChartForm::TStarChartForm(QWidget* owner) : TForm(owner)
{
    SetCaption(ChartCellsFor(PTypeNatal).Caption);
    resize(FormWidth, FormHeight);
    move(192, 107);
    WriteExport = [](const std::filesystem::path& target, std::string_view bytes) { WriteFileSafely(target, bytes); };

    auto* layout = MakeLayout<QVBoxLayout>(*this);
    layout->setContentsMargins(0, 0, 0, 6);

    // The reading desk's time bar, shown only in a reading desk.
    StepBar = MakeChild<QWidget>(*this, "StepBar");
    auto* bar = MakeLayout<QHBoxLayout>(*StepBar);
    bar->setContentsMargins(10, 6, 10, 0);
    auto* typeLabel = MakeChild<QLabel>(*StepBar, "ChartTypeLabel");
    // Alt+T reaches the chart type from the keyboard.
    typeLabel->setText(Tr("星盤種類(&T)"));
    bar->addWidget(typeLabel);
    ChartTypeBox = MakeChild<QComboBox>(*StepBar, "ChartTypeBox");
    ChartTypeBox->setAccessibleName(Tr("星盤種類"));
    for (int pType = PTypeNatal; pType <= PTypeHour; ++pType)
        ChartTypeBox->addItem(Tr(ChartTypeOf(pType).Caption), pType);
    typeLabel->setBuddy(ChartTypeBox);
    QObject::connect(ChartTypeBox, &QComboBox::activated, this,
                     [this](int index) { SwitchChartType(ChartTypeBox->itemData(index).toInt()); });
    bar->addWidget(ChartTypeBox);
    bar->addSpacing(12);
    for (int unit = 0; unit < TimeUnitCount; ++unit) {
        for (int later = 0; later < 2; ++later) {
            const std::string caption = Phrase(later != 0 ? "下一%1" : "上一%1",
                                               {Tr(TimeUnitWords[static_cast<std::size_t>(unit)]).toStdString()});
            TButton* button = MakeChild<TButton>(
                *StepBar, "Step" + std::to_string(unit) + (later != 0 ? "Later" : "Earlier"), caption);
            button->setAccessibleName(ToQString(caption));
            button->OnClick = [this, unit, later] { StepTime(static_cast<TimeUnit>(unit), later != 0); };
            StepButtons[static_cast<std::size_t>(unit)][static_cast<std::size_t>(later)] = button;
            bar->addWidget(button);
        }
        bar->addSpacing(6);
    }
    bar->addStretch(1);
    StepBar->hide();
    layout->addWidget(StepBar);
    ChartTabs = MakeChild<QTabWidget>(*this, "ChartTabs");
    ChartTabs->setDocumentMode(true);
    chartRow_ = new QBoxLayout(QBoxLayout::LeftToRight);  // owned by the window's layout
    layout->addLayout(chartRow_, 1);
    chartRow_->addWidget(ChartTabs, 1);

    // The reading desk's side: the layers shown and the palace pane.
    DeskSide = MakeChild<QWidget>(*this, "DeskSide");
    auto* side = MakeLayout<QVBoxLayout>(*DeskSide);
    side->setContentsMargins(6, 6, 10, 0);
    LayerBox = MakeChild<QGroupBox>(*DeskSide, "LayerBox");
    LayerBox->setTitle(Tr("顯示星層"));
    auto* boxes = MakeLayout<QGridLayout>(*LayerBox);
    for (std::size_t k = 0; k < LayerChoices.size(); ++k) {
        const TLayerChoice& choice = LayerChoices[k];
        auto* box = MakeChild<QCheckBox>(*LayerBox, "LayerBox" + std::to_string(choice.Layer));
        box->setText(Tr(choice.Caption));
        box->setAccessibleName(Tr(choice.AccessibleName));
        box->setChecked(true);
        QObject::connect(box, &QCheckBox::toggled, this, [this] { TakeLayerBoxes(); });
        boxes->addWidget(box, static_cast<int>(k) / 2, static_cast<int>(k) % 2);
        if (choice.Layer == 1) NatalMinorBox = box;
        else LayerBoxes[static_cast<std::size_t>(choice.Layer)] = box;
    }
    side->addWidget(LayerBox);
    PalacePane = MakeChild<QTextBrowser>(*DeskSide, "PalacePane");
    PalacePane->setAccessibleName(Tr("宮位詳情"));
    PalacePane->setAccessibleDescription(Tr("所選宮位的星曜、四化、飛入、忌沖與自化"));
    PalacePane->setOpenLinks(false);
    QFont paneFont = PalacePane->font();
    paneFont.setPixelSize(PalacePanePixels);
    PalacePane->setFont(paneFont);
    side->addWidget(PalacePane, 1);
    DeskSide->hide();
    chartRow_->addWidget(DeskSide);

    // The memo grid, the first and default view.
    ChartScrollBox = MakeChild<QScrollArea>(*ChartTabs, "ChartScrollBox");
    ChartScrollBox->setWidgetResizable(false);
    ChartScrollBox->setFocusPolicy(Qt::NoFocus);
    // The canvas belongs to the scroll area from setWidget on.
    auto canvas = std::make_unique<QWidget>();
    canvas->setObjectName(QStringLiteral("ChartCanvas"));
    ChartCanvas = canvas.get();
    ChartScrollBox->setWidget(canvas.release());
    ChartTabs->addTab(ChartScrollBox, Tr("文字盤"));

    // The drawn chart.
    PictureScrollBox = MakeChild<QScrollArea>(*ChartTabs, "PictureScrollBox");
    // The drawn chart fills the area and keeps the page's proportions; zoomed
    // in, it grows past the area, which then scrolls.
    PictureScrollBox->setWidgetResizable(true);
    auto view = std::make_unique<TChartPictureView>(nullptr);
    view->setObjectName(QStringLiteral("PictureView"));
    view->setAccessibleName(Tr("圖盤"));
    PictureView = view.get();
    PictureView->OnSelectionChanged = [this] { UpdatePalacePane(); };
    PictureScrollBox->setWidget(view.release());
    ChartTabs->addTab(PictureScrollBox, Tr("圖盤"));

    auto* buttons = AddLayout<QHBoxLayout>(*layout);
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addStretch(1);
    SelfTransformBox = MakeChild<QCheckBox>(*this, "SelfTransformBox");
    SelfTransformBox->setText(Tr("自化"));
    SelfTransformBox->setToolTip(Tr("在圖盤各宮標出宮干自化"));
    SelfTransformBox->setChecked(true);
    QObject::connect(SelfTransformBox, &QCheckBox::toggled, this,
                     [this](bool shown) { PictureView->SetSelfTransformTags(shown); });
    buttons->insertWidget(0, SelfTransformBox);
    InwardTransformBox = MakeChild<QCheckBox>(*this, "InwardTransformBox");
    InwardTransformBox->setText(Tr("向心自化(&I)"));
    InwardTransformBox->setToolTip(Tr("在圖盤各宮標出對宮宮干化入本宮的向心自化"));
    InwardTransformBox->setAccessibleDescription(Tr("在自化標記旁標出向心自化：對宮宮干所化之星在本宮，如「向祿」"));
    QObject::connect(InwardTransformBox, &QCheckBox::toggled, this,
                     [this](bool shown) { PictureView->SetInwardTransformTags(shown); });
    buttons->insertWidget(1, InwardTransformBox);
    // The reading desk's target, or why a step or switch was refused, beside
    // the 自化 box; its text never widens the window.
    StepMessageLabel = MakeChild<QLabel>(*this, "StepMessageLabel");
    StepMessageLabel->setAccessibleName(Tr("推算時間"));
    StepMessageLabel->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    StepMessageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    buttons->insertSpacing(2, 16);
    buttons->insertWidget(3, StepMessageLabel, 10);
    ReadingDeskButton = MakeChild<TButton>(*this, "ReadingDeskButton", "在閱盤窗開啟");
    ReadingDeskButton->OnClick = [this] { OpenReadingDesk(); };
    ReadingDeskButton->SetEnabled(false);
    buttons->addWidget(ReadingDeskButton);
    PrintButton = MakeChild<TButton>(*this, "PrintButton", "列印圖盤...");
    ExportButton = MakeChild<TButton>(*this, "ExportButton", "匯出圖檔...");
    buttons->addWidget(PrintButton);
    buttons->addWidget(ExportButton);
    PrintButton->OnClick = [this] { PrintButtonClick(); };
    ExportButton->OnClick = [this] { ExportButtonClick(); };
    // There is nothing to print or export until a chart is shown.
    PrintButton->SetEnabled(false);
    ExportButton->SetEnabled(false);
    // Zoom of the drawn chart, printing and export from the keyboard.
    const auto shortcut = [this](QKeySequence keys, auto action) {
        auto* s = new QShortcut(keys, this);  // owned by the window
        QObject::connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { PictureView->SetZoom(PictureView->Zoom() * 1.25); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { PictureView->SetZoom(PictureView->Zoom() * 1.25); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { PictureView->SetZoom(PictureView->Zoom() / 1.25); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { PictureView->SetZoom(1.0); });
    shortcut(QKeySequence::Print, [this] {
        if (PrintButton->isEnabled()) PrintButtonClick();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
        if (ExportButton->isEnabled()) ExportButtonClick();
    });
    shortcut(QKeySequence::Save, [this] {
        if (chart_) SaveChart();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { CopyReadingSheet(); });
    // A reading desk steps its chart's own unit with Alt+Left and Alt+Right,
    // and the unit above it with Alt+PgUp and Alt+PgDn.
    const auto stepKey = [this](bool own, bool later) {
        if (!desk_) return;
        const std::optional<TimeUnit> unit = OwnTimeUnit(ChartTypeOf(request_).PType);
        if (!unit || (!own && *unit == TimeUnit::Decade)) return;
        const TimeUnit stepped = own ? *unit : static_cast<TimeUnit>(static_cast<int>(*unit) - 1);
        TButton* button = StepButtons[static_cast<std::size_t>(stepped)][later ? 1 : 0];
        if (button->isEnabled()) StepTime(stepped, later);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [stepKey] { stepKey(true, false); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [stepKey] { stepKey(true, true); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_PageUp), [stepKey] { stepKey(false, false); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_PageDown), [stepKey] { stepKey(false, true); });

    std::array<TMemo**, 14> memoSlots{&Ji06Memo, &Ji05Memo, &Ji04Memo, &Ji03Memo, &Ji07Memo, &Ji08Memo,  &Ji09Memo,
                                      &Ji10Memo, &Ji11Memo, &Ji12Memo, &Ji02Memo, &Ji01Memo, &Info1Memo, &Info2Memo};
    int info = 0;
    for (std::size_t i = 0; i < memoSlots.size(); ++i) {
        const int branch = MemoBranches[i];
        if (branch == 0) ++info;
        TMemo* memo = MakeChild<TMemo>(*ChartCanvas, MemoObjectName(branch, info));
        memo->setAccessibleName(branch == 0 ? ToQString(info == 1 ? "命盤資料" : "推算資料")
                                            : ToQString(std::string(JiName[static_cast<std::size_t>(branch)]) + "宮"));
        *memoSlots[i] = memo;
    }
    // The summaries sit on the menu colour, the palaces on the window colour.
    for (TMemo* memo : {Info1Memo, Info2Memo}) {
        QPalette palette = memo->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        memo->setPalette(palette);
    }
    const auto memos = Memos();
    for (std::size_t i = 0; i + 1 < memos.size(); ++i) setTabOrder(memos[i], memos[i + 1]);

    PlaceMemos(ChartCellsFor(PTypeNatal).Width, ChartCellsFor(PTypeNatal).Height);
}

TMemo* TStarChartForm::PalaceMemo(int branch) const
{
    const auto memos = Memos();
    for (std::size_t i = 0; i < memos.size(); ++i)
        if (MemoBranches[i] == branch) return memos[i];
    return nullptr;
}

std::array<TMemo*, 14> TStarChartForm::Memos() const
{
    return {Ji06Memo, Ji05Memo, Ji04Memo, Ji03Memo, Ji07Memo, Ji08Memo,  Ji09Memo,
            Ji10Memo, Ji11Memo, Ji12Memo, Ji02Memo, Ji01Memo, Info1Memo, Info2Memo};
}

void TStarChartForm::PlaceMemos(int cellWidth, int cellHeight)
{
    const auto memos = Memos();
    std::array<int, GridSize> widths, heights;
    widths.fill(cellWidth);
    heights.fill(cellHeight);
    for (std::size_t i = 0; i < memos.size(); ++i) {
        const TGridCell cell = MemoCell(i);
        const QSize need = MemoTextSize(*memos[i]);
        auto& w = widths[static_cast<std::size_t>(cell.Column)];
        auto& h = heights[static_cast<std::size_t>(cell.Row)];
        w = std::max(w, need.width());
        h = std::max(h, need.height());
    }
    std::array<int, GridSize + 1> left{GridMargin}, top{GridMargin};
    for (std::size_t k = 0; k < GridSize; ++k) {
        left[k + 1] = left[k] + widths[k];
        top[k + 1] = top[k] + heights[k];
    }
    for (std::size_t i = 0; i < memos.size(); ++i) {
        const TGridCell cell = MemoCell(i);
        const auto c = static_cast<std::size_t>(cell.Column), r = static_cast<std::size_t>(cell.Row);
        memos[i]->SetBounds(left[c], top[r], widths[c], heights[r]);
    }
    ChartCanvas->setFixedSize(left[GridSize] + GridMargin, top[GridSize] + GridMargin);
}

void TStarChartForm::ShowTexts(const TChartTexts& texts)
{
    // The chart's texts in the window's script; files keep the chart's own.
    const TScript script = WindowScript();
    for (int branch = 1; branch <= 12; ++branch)
        PalaceMemo(branch)->SetText(InScript(texts.PalaceText[static_cast<std::size_t>(branch)], script));
    Info1Memo->SetText(InScript(texts.Info1Text, script));
    Info2Memo->SetText(InScript(texts.Info2Text, script));
}

void TStarChartForm::ShowChart(const TChartRequest& req, const TChart& chart, const TChartTexts& texts,
                               const std::vector<std::string>& centreLines)
{
    request_ = req;
    order_ = OrderOfRequest(req, WindowScript());
    const TChartCells cells = ChartCellsFor(req.PType);
    SetCaption(cells.Caption);
    ShowTexts(texts);
    PlaceMemos(cells.Width, cells.Height);
    if (!chart_) chart_ = std::make_unique<TChart>();
    *chart_ = chart;
    texts_ = texts;
    centreLines_ = centreLines;
    PictureView->SetChart(req, chart, texts, centreLines);
    PrintButton->SetEnabled(true);
    ExportButton->SetEnabled(true);
    ReadingDeskButton->SetEnabled(true);
    FitToScreen();
}

void TStarChartForm::ShowChart(const TChartRequest& req, const TChart& chart, const TChartTexts& texts,
                               const TBirthCaption& caption)
{
    caption_ = caption;
    caption_->Script = WindowScript();
    ShowChart(req, chart, texts, BirthCaptionLines(req, *caption_));
}

std::string TStarChartForm::ReadingSheetText() const
{
    if (!chart_) return {};
    TSheetOptions options;
    if (caption_) options.Birth = *caption_;
    options.Birth.Script = WindowScript();
    return ReadingSheet(*chart_, request_, options);
}

void TStarChartForm::CopyReadingSheet()
{
    if (!chart_) return;
    QGuiApplication::clipboard()->setText(ToQString(ReadingSheetText()));
}

void TStarChartForm::FitToScreen()
{
    ensurePolished();
    // Everything around the grid's viewport: the tab bar, the frames and the
    // button row.
    const int frame = 2 * ChartScrollBox->frameWidth();
    const QSize tabBar = ChartTabs->tabBar()->sizeHint();
    const QSize buttonRow = ExportButton->sizeHint();
    const QMargins m = layout()->contentsMargins();
    const int spacing = std::max(0, layout()->spacing());
    const QSize want(
        ChartCanvas->width() + frame + m.left() + m.right(),
        ChartCanvas->height() + frame + tabBar.height() + buttonRow.height() + spacing + m.top() + m.bottom() + 4);
    QScreen* shown = screen();
    const QRect area = shown != nullptr ? shown->availableGeometry() : QRect(0, 0, want.width(), want.height());
    // Room for the window's own frame and title bar, which the platform adds.
    const QSize room = area.size() - QSize(16, 48);
    resize(want.boundedTo(room).expandedTo(QSize(FormWidth, FormHeight).boundedTo(room)));
    QPoint at = pos();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width() - 16)));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height() - 48)));
    move(at);
}

QByteArray TStarChartForm::PictureBytes(TImageFormat format) const
{
    return ChartImageBytes(PictureView->PagePicture(false), request_, format);
}

std::optional<TChartPicture> TStarChartForm::PageToDraw()
{
    if (!desk_) return PictureView->Picture();
    const int layers = ChartTypeOf(request_).Layers;
    if (PictureView->ShownLayers().ShowsAll(layers)) return PictureView->PagePicture(false);
    const std::optional<TDrawnScope> scope = AskDrawnScope ? AskDrawnScope(*this) : TDrawnScope::Full;
    if (!scope) return std::nullopt;
    return PictureView->PagePicture(*scope == TDrawnScope::Full);
}

void TStarChartForm::PrintButtonClick()
{
    const std::optional<TChartPicture> page = PageToDraw();
    if (!page) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(ChartTitle(request_));
    if (!AskPrinter || !AskPrinter(printer, *this)) return;
    PaintChartOnPage(printer, *page);
}

void TStarChartForm::ExportButtonClick()
{
    const std::optional<TChartPicture> page = PageToDraw();
    if (!page) return;
    const std::optional<TExportChoice> choice =
        AskExportFile ? AskExportFile(*this, ToQString(SuggestedChartName(request_, Whose))) : std::nullopt;
    if (!choice) return;
    const QByteArray bytes = ChartImageBytes(*page, request_, choice->Format);
    try {
        WriteExport(LocalPath(choice->FileName),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const WriteError& failure) {
        // The earlier file is intact; the message holds the system's reason.
        QMessageBox::critical(this, Tr(ExportDialogTitle), ToQString(WriteFailureText(failure)));
    } catch (const std::exception& failure) {
        QMessageBox::critical(this, Tr(ExportDialogTitle), ToQString(failure.what()));
    }
}

void TStarChartForm::SaveChart()
{
    const TSaveResult saved = SaveChartFile(*this, AskSaveFile, texts_, request_);
    if (saved.Outcome == TSaveResult::Saved) ShowStepMessage(Tr(SavedText) + ToQString(saved.Name));
}

QString TStarChartForm::ReadingDeskTitle() const
{
    const TChartType& type = ChartTypeOf(request_);
    QString title = Whose.empty() ? Tr("閱盤") : ToQString(Whose);
    title += QStringLiteral(" — ") + Tr(type.Caption);
    if (!request_.IsDiPan && request_.PType >= PTypeDecade) {
        title += QStringLiteral(" ") + ToQString(PillarName(request_.C_Yr)) + QStringLiteral("年");
        if (request_.PType >= PTypeMonth)
            title += (request_.C_Leap ? QStringLiteral("閏") : QString()) + QString::number(request_.C_Mth.Num) +
                     QStringLiteral("月");
        if (request_.PType >= PTypeDay) title += QString::number(request_.C_Day.Num) + QStringLiteral("日");
        if (request_.PType >= PTypeHour)
            title += ToQString(JiName[request_.C_Hr.Ji <= 12 ? request_.C_Hr.Ji : 0]) + QStringLiteral("時");
    }
    return title;
}

TStarChartForm* TStarChartForm::OpenReadingDesk()
{
    if (!chart_) return nullptr;
    // A window without an owner window: a chart window shown modally over its
    // owner blocks that owner and every window the owner owns, but not this
    // one, which answers beside it. It is deleted when closed, and at the
    // latest with the window that owns the chart window (the main window),
    // so that it outlives the chart window; it keeps the program running no
    // longer than the main window does.
    QWidget* keeper = deskKeeper_ != nullptr ? deskKeeper_.data() : parentWidget();
    auto* desk = new TStarChartForm(nullptr);  // deleted on close, or with `keeper`
    desk->setAttribute(Qt::WA_DeleteOnClose);
    desk->setAttribute(Qt::WA_QuitOnClose, false);
    if (keeper != nullptr) {
        desk->deskKeeper_ = keeper;
        QObject::connect(keeper, &QObject::destroyed, desk, [desk] { delete desk; });
    }
    desk->Whose = Whose;
    desk->OpenBook = OpenBook;
    if (caption_) desk->ShowChart(request_, *chart_, texts_, *caption_);
    else desk->ShowChart(request_, *chart_, texts_, centreLines_);
    desk->HoldOrder(order_);
    desk->MakeReadingDesk();
    desk->ChartTabs->setCurrentIndex(1);
    desk->PictureView->SelectPalace(PictureView->SelectedPalace());
    desk->Show();
    return desk;
}

// ---------------------------------------------------------------- stepping through time

void TStarChartForm::MakeReadingDesk()
{
    desk_ = true;
    const int pType = ChartTypeOf(request_).PType;
    // The target the chart was cast for, as far as its type takes it.
    held_ = TargetForChartType(ziwei::HeldTarget(request_), pType);
    setWindowTitle(InWindowScript(ReadingDeskTitle()));
    StepBar->show();
    DeskSide->show();
    // The drawn chart laid out for the desk's room, with the layers kept for its type.
    ShowKeptLayers();
    PictureView->SetScreenLayout(true);
    UpdateStepControls();
    AddLifeTab();
    AddPartnerControls();
    UpdatePalacePane();
}

void TStarChartForm::AddLifeTab()
{
    if (request_.IsDiPan) return;
    LifeView = new TLifeTimelineView(ChartTabs);  // owned by the tabs
    ChartTabs->addTab(LifeView, Tr("一生"));
    LifeView->OnOpenYear = [this](int year) { OpenYear(year); };
    LifeView->ShowTimeline(request_, TodayTarget(request_).Date.Yr);
}

// ---------------------------------------------------------------- 合盤

namespace {

// The birth fields, gender and rules of `from` into `to`.
void CopyBirth(const TChartRequest& from, TChartRequest& to)
{
    CopyBirthFields(from, to);
    to.IsFemale = from.IsFemale;
    to.Rules = from.Rules;
}

}  // namespace

void TStarChartForm::AddPartnerControls()
{
    // The earth plate shows no transformations to lay a partner's over.
    if (request_.IsDiPan) return;
    auto* bar = qobject_cast<QBoxLayout*>(StepBar->layout());
    PartnerButton = MakeChild<TButton>(*StepBar, "PartnerButton", "合盤…");
    SetTr(*PartnerButton, "toolTip", "選另一人，把其年干四化疊在此盤");
    PartnerButton->OnClick = [this] { PartnerButtonClick(); };
    SwapPartnerBox = MakeChild<QCheckBox>(*StepBar, "SwapPartnerBox");
    SetTr(*SwapPartnerBox, "text", "對調");
    SetTr(*SwapPartnerBox, "toolTip", "改讀合盤對象之盤，疊上本人的四化");
    SwapPartnerBox->setEnabled(false);
    QObject::connect(SwapPartnerBox, &QCheckBox::toggled, this, [this] {
        if (SwapPartner()) return;
        const QSignalBlocker still(SwapPartnerBox);
        SwapPartnerBox->setChecked(!SwapPartnerBox->isChecked());
    });
    if (bar != nullptr) {
        bar->addWidget(PartnerButton);
        bar->addWidget(SwapPartnerBox);
    }
}

void TStarChartForm::PartnerButtonClick()
{
    TPartnerForm form(this, request_.Rules, OpenBook);
    form.ShowModal();
    if (form.Cleared) ClearPartner();
    else if (form.Chosen) SetPartner(*form.Chosen);
}

void TStarChartForm::SetPartner(const TPartnerChoice& partner)
{
    partner_ = partner;
    if (SwapPartnerBox != nullptr) {
        const QSignalBlocker still(SwapPartnerBox);
        SwapPartnerBox->setChecked(false);
        SwapPartnerBox->setEnabled(true);
    }
    ShowPartnerLayer();
}

void TStarChartForm::ClearPartner()
{
    partner_.reset();
    if (SwapPartnerBox != nullptr) SwapPartnerBox->setEnabled(false);
    if (chart_) PictureView->SetChart(request_, *chart_, texts_, centreLines_);
    ShowPartnerLayer();
}

void TStarChartForm::ShowPartnerLayer()
{
    if (!chart_) return;
    if (!partner_) {
        PictureView->SetPartner(std::nullopt);
        return;
    }
    const TPartnerOverlay overlay = OverlayPartner(*chart_, partner_->Birth);
    std::vector<std::string> lines = centreLines_;
    // Each is called by the name the chart gives them, else 本人 and 伴侶.
    const std::string& readName = caption_ && !caption_->Person.empty() ? caption_->Person : Whose;
    const std::string& partnerName = partner_->Caption.Person;
    for (const std::string& line :
         PartnerOverlayLines(overlay, readName.empty() ? UnnamedSelf : std::string_view(readName),
                             partnerName.empty() ? UnnamedPartner : std::string_view(partnerName)))
        lines.push_back(InScript(line, WindowScript()));
    PictureView->SetPartner(overlay);
    PictureView->SetChart(request_, *chart_, texts_, lines);
}

bool TStarChartForm::SwapPartner()
{
    if (!partner_ || !chart_) return false;
    const TChartRequest before = request_;
    const std::optional<TBirthCaption> beforeCaption = caption_;
    const std::string beforeWhose = Whose;
    const TChartOrder beforeOrder = order_;
    const TPartnerChoice previous = *partner_;
    TPartnerChoice mine;
    mine.Birth.PType = PTypeNatal;
    CopyBirth(request_, mine.Birth);
    mine.Caption = caption_.value_or(TBirthCaption{Whose, false, std::nullopt, WindowScript()});
    if (mine.Caption.Person.empty()) mine.Caption.Person = Whose;
    CopyBirth(previous.Birth, request_);
    // The partner's birth, gender and rules, cast for the target held.
    const TChartOrder partnerOrder = OrderOfRequest(previous.Birth, order_.Script);
    order_.Birth = partnerOrder.Birth;
    order_.Gender = partnerOrder.Gender;
    order_.Rules = partnerOrder.Rules;
    caption_ = previous.Caption;
    Whose = previous.Caption.Person;
    partner_ = mine;
    const QString why = Recast(held_, request_.PType);
    if (why.isEmpty()) {
        if (LifeView != nullptr) LifeView->ShowTimeline(request_, TodayTarget(request_).Date.Yr);
        return true;
    }
    request_ = before;
    order_ = beforeOrder;
    caption_ = beforeCaption;
    Whose = beforeWhose;
    partner_ = previous;
    StepMessageLabel->setText(why);
    return false;
}

bool TStarChartForm::OpenYear(int year)
{
    if (!chart_) return false;
    const QString why = Recast(TMoment{TEnteredDate{year, 0, 0, true, false}, 0, std::nullopt}, PTypeYear);
    if (!why.isEmpty()) {
        StepMessageLabel->setText(why);
        return false;
    }
    ChartTabs->setCurrentWidget(PictureScrollBox);
    return true;
}

void TStarChartForm::ShowKeptLayers()
{
    const int pType = ChartTypeOf(request_).PType;
    const int layers = ChartTypeOf(request_).Layers;
    const TShownLayers kept = KeptShownLayers(pType);
    NatalMinorBox->blockSignals(true);
    NatalMinorBox->setChecked(kept.NatalMinorStars);
    NatalMinorBox->blockSignals(false);
    for (int layer = 2; layer <= LayerCount; ++layer) {
        QCheckBox* box = LayerBoxes[static_cast<std::size_t>(layer)];
        box->blockSignals(true);
        box->setChecked(kept.Shows(layer));
        box->blockSignals(false);
        box->setVisible(layer <= layers);
    }
    PictureView->SetShownLayers(kept);
}

void TStarChartForm::TakeLayerBoxes()
{
    TShownLayers shown;
    shown.NatalMinorStars = NatalMinorBox->isChecked();
    for (int layer = 2; layer <= LayerCount; ++layer)
        shown.Projected[static_cast<std::size_t>(layer)] = LayerBoxes[static_cast<std::size_t>(layer)]->isChecked();
    if (desk_) KeepShownLayers(ChartTypeOf(request_).PType, shown);
    PictureView->SetShownLayers(shown);
    UpdatePalacePane();
}

void TStarChartForm::UpdatePalacePane()
{
    if (!desk_ || !chart_) return;
    PalacePane->setHtml(PalaceDetailHtml(*chart_, request_, PictureView->SelectedPalace(), PictureView->ShownLayers()));
}

void TStarChartForm::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // The desk's side beside the chart in a wide window, below it in a narrow one.
    const bool beside = width() >= DeskSideBesideFrom;
    chartRow_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (beside) {
        DeskSide->setMinimumHeight(0);
        DeskSide->setMaximumHeight(QWIDGETSIZE_MAX);
        DeskSide->setFixedWidth(DeskSideWidth);
    } else {
        DeskSide->setMinimumWidth(0);
        DeskSide->setMaximumWidth(QWIDGETSIZE_MAX);
        DeskSide->setFixedHeight(DeskSideHeight);
    }
}

QString TStarChartForm::Recast(const TMoment& target, int pType)
{
    const TMoment complete = CompleteTarget(target, pType, request_);
    const bool typeChanged = pType != ChartTypeOf(request_).PType;
    // The same order, for the target and chart type the desk steps to.
    TChartOrder order = order_;
    order.Target = TargetForChartType(complete, pType);
    order.Kind = ChartKindOfType(pType);
    order.Plate = Plate::Heaven;
    TResolveResult resolved = Resolve(order, RuleSource::Standing);
    if (const auto* no = std::get_if<TOrderRefusal>(&resolved)) {
        if (no->Part == OrderPart::Target && no->Moment)
            return TargetRefusalText(*no->Moment, complete.Date.Yr, request_);
        return ToQString(no->Message);
    }
    const TChartRequest r = std::get<TResolvedOrder>(std::move(resolved)).Request;
    ComputeChart(r, *chart_);
    ComposeChartTexts(*chart_, r, texts_);
    request_ = r;
    order_ = std::move(order);
    held_ = complete;
    if (caption_) centreLines_ = BirthCaptionLines(r, *caption_);
    const TChartCells cells = ChartCellsFor(pType);
    ShowTexts(texts_);
    PlaceMemos(cells.Width, cells.Height);
    // The drawn chart keeps the selected palace; a new chart type draws the
    // layers kept for it.
    if (typeChanged) ShowKeptLayers();
    PictureView->SetChart(r, *chart_, texts_, centreLines_);
    ShowPartnerLayer();
    setWindowTitle(InWindowScript(ReadingDeskTitle()));
    UpdateStepControls();
    UpdatePalacePane();
    return {};
}

QString TStarChartForm::StepProblem(TimeUnit unit, bool later) const
{
    const std::optional<TMoment> next = StepTarget(held_, unit, later, request_, chart_ ? chart_->Bureau : 0);
    if (!next) return OutsideCalendarText();
    TChartRequest r = request_;
    const TFillResult filled = FillTarget(TargetForChartType(*next, r.PType), r);
    if (const auto* no = std::get_if<TMomentRefusal>(&filled)) return TargetRefusalText(*no, next->Date.Yr, r);
    return {};
}

bool TStarChartForm::StepTime(TimeUnit unit, bool later)
{
    if (!chart_) return false;
    const std::optional<TMoment> next = StepTarget(held_, unit, later, request_, chart_->Bureau);
    const QString why = next ? Recast(*next, request_.PType) : StepProblem(unit, later);
    if (!why.isEmpty()) ShowStepMessage(why);
    return why.isEmpty();
}

bool TStarChartForm::SwitchChartType(int pType)
{
    if (!chart_ || pType < PTypeNatal || pType > PTypeHour) return false;
    // A natal chart holds no target: a projected chart from it starts today.
    const TMoment target = held_.Date.Yr != 0 ? held_ : TodayTarget(request_);
    const QString why = Recast(target, pType);
    if (why.isEmpty()) return true;
    UpdateStepControls();
    ShowStepMessage(why);
    return false;
}

void TStarChartForm::ShowStepMessage(const QString& text)
{
    StepMessageLabel->setText(text);
    // A screen reader reads the line by its name and this description, which
    // Qt tells it of as it changes.
    StepMessageLabel->setAccessibleDescription(text);
}

void TStarChartForm::UpdateStepControls()
{
    const int pType = ChartTypeOf(request_).PType;
    ChartTypeBox->setCurrentIndex(ChartTypeBox->findData(pType));
    const std::optional<TimeUnit> own = OwnTimeUnit(pType);
    for (int unit = 0; unit < TimeUnitCount; ++unit)
        for (int later = 0; later < 2; ++later) {
            TButton* button = StepButtons[static_cast<std::size_t>(unit)][static_cast<std::size_t>(later)];
            const bool shown = own && unit <= static_cast<int>(*own);
            button->setVisible(shown);
            if (!shown) continue;
            const QString why = StepProblem(static_cast<TimeUnit>(unit), later != 0);
            button->SetEnabled(why.isEmpty());
            const bool keyed = unit == static_cast<int>(*own) || unit + 1 == static_cast<int>(*own);
            const QString key = keyed ? StepKeyText(unit == static_cast<int>(*own), later != 0) : QString();
            button->setToolTip(why.isEmpty() ? key : why);
            button->setAccessibleDescription(why.isEmpty() ? key : why);
        }
    // The target the chart is cast for.
    if (own) {
        QString text = Tr("推算：農曆%1")
                           .arg(LunarDateText(request_.C_Yr.Num, pType >= PTypeMonth ? request_.C_Mth.Num : 0,
                                              request_.C_Leap, pType >= PTypeDay ? request_.C_Day.Num : 0));
        if (pType == PTypeHour) text += ToQString(PeriodCaption(held_.HourItem));
        text += Tr("（%1年）　虛歲 %2").arg(ToQString(PillarName(request_.C_Yr))).arg(chart_->Age);
        ShowStepMessage(InWindowScript(text));
    } else {
        ShowStepMessage(QString());
    }
}

}  // namespace ziwei
