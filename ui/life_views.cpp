/*
 * Shows computed life tables as read-only grids whose rows open charts. Both views work alike: the
 * core computes rows, FillWordTable writes their words, and SetRowValue then attaches to each row
 * the number it stands for, a lunar year or an hour item. Activating a row reads that number back,
 * never the shown text, which changes with the language. Each view keeps its last input, so that a
 * language change can fill the tables again.
 */
#include "ui/life_views.h"

#include <QEvent>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <variant>

#include "core/birth_caption.h"
#include "core/chart_order.h"
#include "core/chart_texts.h"
#include "core/chart_types.h"
#include "core/engine.h"
#include "core/entry_words.h"
#include "ui/StarChartUnit.h"
#include "ui/translations.h"

namespace ziwei {

namespace {

// The column titles the core gives its tables, translated as window texts;
// listed here so that the translation files hold them.
[[maybe_unused]] constexpr std::string_view ColumnTitles[] = {
    "歲數", "大限",     "宮干", "本命宮", "化祿", "化權",     "化科", "化忌",   "年",   "干支", "虛歲",
    "小限", "流年命宮", "時辰", "時間",   "命宮", "命宮主星", "身宮", "五行局", "命主", "身主", "初限"};

// The role that holds a row's lunar year (or hour item).
constexpr int RowValueRole = Qt::UserRole;

// The parent owns the table. Editing is switched off so that Enter or a double click opens a row
// instead of changing a cell, and Tab leaves the table instead of walking through its cells.
QTableWidget* MakeTable(QWidget& parent, std::string_view name, std::string_view accessible,
                        std::string_view description)
{
    auto* view = MakeChild<QTableWidget>(parent, name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    SetTr(*view, "accessibleName", accessible);
    SetTr(*view, "accessibleDescription", description);
    return view;
}

// Works only on cells that exist, so it must run after FillWordTable, which discards the old cells
// and their values. Readers look at column 0 alone.
void SetRowValue(QTableWidget& view, int row, int value)
{
    for (int c = 0; c < view.columnCount(); ++c)
        if (QTableWidgetItem* item = view.item(row, c)) item->setData(RowValueRole, value);
}

}  // namespace

void FillWordTable(QTableWidget& view, const TWordTable& words)
{
    // Deletes the old items together with their row values, bold type and current-year mark, so
    // callers must set these again after each fill.
    view.clear();
    view.setColumnCount(static_cast<int>(words.Header.size()));
    view.setRowCount(static_cast<int>(words.Rows.size()));
    QStringList header;
    for (const std::string& h : words.Header) header << Tr(h);
    view.setHorizontalHeaderLabels(header);
    for (std::size_t r = 0; r < words.Rows.size(); ++r)
        for (std::size_t c = 0; c < words.Rows[r].size(); ++c) {
            auto item = std::make_unique<QTableWidgetItem>(InWindowScript(ToQString(words.Rows[r][c])));
            view.setItem(static_cast<int>(r), static_cast<int>(c), item.release());  // owned by the view
        }
}

// ---------------------------------------------------------------- 一生

TLifeTimelineView::TLifeTimelineView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LifeTimelineView"));
    auto* layout = MakeLayout<QVBoxLayout>(*this);
    DecadeView = MakeTable(*this, "DecadeView", "大限", "各大限的宮位與四化；Enter 在閱盤窗開啟其第一年");
    YearView = MakeTable(*this, "YearView", "流年", "各流年的宮位與四化；Enter 在閱盤窗開啟該年");
    layout->addWidget(DecadeView, 1);
    layout->addWidget(YearView, 3);
    // Both tables share one handler, since the stored value is a lunar year in either of them.
    for (QTableWidget* view : {DecadeView, YearView})
        QObject::connect(view, &QAbstractItemView::activated, this,
                         [this, view](const QModelIndex& index) { Open(*view, index.row()); });
}

// Keeps the request as given and computes on a copy set to the natal type. An earth plate or a
// request with a problem leaves the timeline empty, which still fills both tables with their
// headers and so clears an earlier life.
void TLifeTimelineView::ShowTimeline(const TChartRequest& birth, int currentYear)
{
    birth_ = birth;
    currentYear_ = currentYear;
    currentRow_ = -1;
    TTimeline t;
    TChartRequest natal = birth;
    natal.PType = PTypeNatal;
    if (!natal.IsDiPan && RequestProblem(natal).empty()) t = ComputeTimeline(natal, TimelineYears(natal));
    FillWordTable(*DecadeView, DecadeTable(t));
    FillWordTable(*YearView, YearTable(t));
    for (std::size_t i = 0; i < t.Years.size(); ++i) SetRowValue(*YearView, static_cast<int>(i), t.Years[i].Year);
    for (std::size_t i = 0; i < t.Decades.size(); ++i) {
        const TDecadeRow& d = t.Decades[i];
        // Counts from the first listed year by age: if the list starts in 1990 at age 1, a decade
        // starting at age 5 begins in 1990 + 5 - 1 = 1994. This needs at least one year whenever
        // there are decades.
        const int first = t.Years.front().Year + d.FirstAge - t.Years.front().Age;
        // A decade whose first year is not listed opens the first listed year instead.
        SetRowValue(*DecadeView, static_cast<int>(i), FindYearRow(t, first) ? first : t.Years.front().Year);
    }
    const TYearRow* now = FindYearRow(t, currentYear);
    if (now == nullptr) return;
    // The row found points into t.Years, and YearView shows those years in the same order, so the
    // distance from the start is the table row.
    currentRow_ = static_cast<int>(now - t.Years.data());
    // The current year is marked in its words, for every reader, and in bold.
    QTableWidgetItem* year = YearView->item(currentRow_, 0);
    // Only the text changes; the stored year stays a plain number, so opening this row still
    // works.
    year->setText(TrPhrase("%1（今年）", {std::to_string(now->Year)}));
    for (int c = 0; c < YearView->columnCount(); ++c) {
        QTableWidgetItem* item = YearView->item(currentRow_, c);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    YearView->setCurrentCell(currentRow_, 0);
    YearView->scrollToItem(year, QAbstractItemView::PositionAtCenter);
    // Selects the decade whose ages, both ends included, hold the current age: at 37, the one from
    // 35 to 44.
    for (int r = 0; r < DecadeView->rowCount(); ++r) {
        const TDecadeRow& d = t.Decades[static_cast<std::size_t>(r)];
        if (d.FirstAge <= now->Age && now->Age <= d.LastAge) DecadeView->setCurrentCell(r, 0);
    }
}

void TLifeTimelineView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The words in the cells were translated when filled, so they must be made anew. Year 0 means
    // that no timeline has been shown yet.
    if (event->type() == QEvent::LanguageChange && currentYear_ != 0) ShowTimeline(birth_, currentYear_);
}

void TLifeTimelineView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // ShowTimeline may have scrolled while the view was hidden and not yet at its final height, so
    // the scrolling is repeated here.
    if (currentRow_ >= 0) YearView->scrollToItem(YearView->item(currentRow_, 0), QAbstractItemView::PositionAtCenter);
}

int TLifeTimelineView::YearOfRow(const QTableWidget& view, int row) const
{
    const QTableWidgetItem* item = view.item(row, 0);
    // A cell without a stored value also gives 0, which Open takes as nothing to open.
    return item != nullptr ? item->data(RowValueRole).toInt() : 0;
}

void TLifeTimelineView::Open(const QTableWidget& view, int row)
{
    const int year = YearOfRow(view, row);
    if (year != 0 && OnOpenYear) RunHandler(*this, [this, year] { OnOpenYear(year); });
}

// ---------------------------------------------------------------- the thirteen periods

THourComparisonForm::THourComparisonForm(QWidget* owner) : TForm(owner)
{
    SetCaption("十三時辰");
    auto* layout = MakeLayout<QVBoxLayout>(*this);
    BirthLabel = MakeChild<TLabel>(*this, "BirthLabel", "");
    layout->addWidget(BirthLabel);
    HourView = MakeTable(*this, "HourView", "十三時辰比較", "每列一個時辰的命盤；Enter 在閱盤窗開啟該時辰的命盤");
    layout->addWidget(HourView, 1);
    QObject::connect(HourView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const QTableWidgetItem* item = HourView->item(index.row(), 0);
        if (item != nullptr) RunHandler(*this, [this, hour = item->data(RowValueRole).toInt()] { OpenHourDesk(hour); });
    });
    resize(860, 460);
}

// The input is stored before it is tried, so a refused date is tried again, and its reason shown
// again, after a language change. On refusal the table keeps its earlier content.
bool THourComparisonForm::ShowHours(const TEnteredDate& date, const TChartRequest& choices)
{
    date_ = date;
    choices_ = choices;
    std::array<THourRow, 13> rows;
    try {
        rows = CompareBirthHours(date, choices);
    } catch (const ChartRequestError& e) {
        BirthLabel->setText(ToQString(e.what()));
        return false;
    }
    const std::string gender = choices.IsFemale ? "女" : "男";
    BirthLabel->setText(InWindowScript(
        TrPhrase(date.Lunar ? "農曆 %1　%2　時辰不確定：各時辰的命盤" : "%1　%2　時辰不確定：各時辰的命盤",
                 {EnteredDateText(date), Tr(gender).toStdString()})));
    FillWordTable(*HourView, HourTable(rows));
    // Hour items count from 1: row 0 holds item 1 and row 12 holds item 13.
    for (int r = 0; r < HourView->rowCount(); ++r) SetRowValue(*HourView, r, r + 1);
    HourView->setCurrentCell(0, 0);
    HourView->setFocus();
    return true;
}

void THourComparisonForm::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    // Year 0 means that ShowHours has not been given a date yet.
    if (event->type() != QEvent::LanguageChange || date_.Yr == 0) return;
    // Read before the refill, because ShowHours goes back to row 0. With no current row it is -1,
    // which becomes 0 below.
    const int row = HourView->currentRow();
    ShowHours(date_, choices_);
    HourView->setCurrentCell(std::max(row, 0), 0);
}

// Builds a full order from the stored date and choices plus the one hour item, and resolves it as
// a new chart. The parent window is preferred as owner of what is opened, since a comparison
// window made by OpenHourComparison is deleted on closing, along with its children.
TStarChartForm* THourComparisonForm::OpenHourDesk(int item)
{
    const TChartOrder order{.Birth = TMoment{date_, item, std::nullopt},
                            .Gender = GenderOfRequest(choices_),
                            .Plate = PlateOfRequest(choices_),
                            .Rules = choices_.Rules,
                            .Script = WindowScript()};
    const TResolveResult resolved = Resolve(order, RuleSource::Standing);
    // Any other outcome of resolving is a refusal, so there is no request to compute.
    if (!std::holds_alternative<TResolvedOrder>(resolved)) return nullptr;
    const TChartRequest& req = std::get<TResolvedOrder>(resolved).Request;
    TChart chart;
    TChartTexts texts;
    ComputeChart(req, chart);
    ComposeChartTexts(chart, req, texts);
    // Shown through a chart window that is never shown, as the birth form's
    // charts are.
    auto carrier = MakeForm<TStarChartForm>(parentWidget() != nullptr ? parentWidget() : this);
    carrier->Whose = Whose;
    carrier->ShowChart(req, chart, texts, TBirthCaption{Whose, date_.Lunar, std::nullopt, WindowScript()});
    carrier->HoldOrder(order);
    return carrier->OpenReadingDesk();
}

THourComparisonForm* OpenHourComparison(QWidget* owner, const TEnteredDate& date, const TChartRequest& choices,
                                        const std::string& whose)
{
    auto form = std::make_unique<THourComparisonForm>(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlag(Qt::Window);
    form->Whose = whose;
    // Until this succeeds the unique_ptr owns the form, so a refused date destroys it unseen and
    // the caller gets only null.
    if (!form->ShowHours(date, choices)) return nullptr;
    THourComparisonForm* shown = form.release();  // owned by `owner`, deleted on close
    shown->Show();
    // The pointer is valid only until the user closes the window or the owner is destroyed.
    return shown;
}

}  // namespace ziwei
