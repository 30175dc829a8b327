#include "ui/StarChartUnit.h"

#include <QAccessible>
#include <QPalette>
#include <QVBoxLayout>

#include <string>

#include "core/request.h"

namespace ziwei {

namespace {

// Chart type 0..6 -> window caption and cell size.
constexpr std::array<TChartCells, 7> ChartCellsTable{{
    {"地盤", 240, 120},
    {"命盤", 250, 135},
    {"運盤", 250, 150},
    {"年盤", 305, 180},
    {"月盤", 330, 195},
    {"日盤", 395, 210},
    {"時盤", 475, 225},
}};

// Memo in tab order (Ji06 .. Ji01, Info1, Info2) -> its cell on the grid:
// 巳 午 未 申 along the top, 亥 戌 酉 down the right, 子 丑 寅 along the
// bottom, 卯 辰 up the left, the summaries in the upper centre.
constexpr std::array<TGridCell, 14> MemoCells{{
    {0, 0}, {0, 1}, {0, 2}, {0, 3},   // Ji06 巳, Ji05 辰, Ji04 卯, Ji03 寅
    {1, 0}, {2, 0}, {3, 0},           // Ji07 午, Ji08 未, Ji09 申
    {3, 1}, {3, 2}, {3, 3},           // Ji10 酉, Ji11 戌, Ji12 亥
    {1, 3}, {2, 3},                   // Ji02 丑, Ji01 子
    {1, 1}, {2, 1},                   // Info1, Info2
}};

// Memo in tab order -> the branch of its palace (0 for the summaries).
constexpr std::array<int, 14> MemoBranches{6, 5, 4, 3, 7, 8, 9, 10, 11, 12, 2, 1, 0, 0};

// The memo's name, for the object name and for assistive technology.
std::string MemoObjectName(int branch, int info)
{
    if (branch == 0) return "Info" + std::to_string(info) + "Memo";
    return std::string(branch < 10 ? "Ji0" : "Ji") + std::to_string(branch) + "Memo";
}

}  // namespace

TChartCells ChartCellsFor(int pType)
{
    if (pType < 0 || pType >= static_cast<int>(ChartCellsTable.size())) return ChartCellsTable[0];
    return ChartCellsTable[static_cast<std::size_t>(pType)];
}

TGridCell MemoCell(std::size_t memoIndex) { return MemoCells.at(memoIndex); }

TStarChartForm::TStarChartForm(QWidget* owner) : TForm(owner)
{
    SetCaption(ChartCellsFor(PTypeNatal).Caption);
    SetFixedClientSize(FormWidth, FormHeight);
    move(192, 107);

    auto* layout = MakeLayout<QVBoxLayout>(*this);
    layout->setContentsMargins(0, 0, 0, 0);
    ChartScrollBox = MakeChild<QScrollArea>(*this, "ChartScrollBox");
    ChartScrollBox->setWidgetResizable(false);
    ChartScrollBox->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(ChartScrollBox);

    // The canvas belongs to the scroll area from setWidget on.
    auto canvas = std::make_unique<QWidget>();
    canvas->setObjectName(QStringLiteral("ChartCanvas"));
    ChartCanvas = canvas.get();
    ChartScrollBox->setWidget(canvas.release());

    std::array<TMemo**, 14> memoSlots{&Ji06Memo, &Ji05Memo, &Ji04Memo, &Ji03Memo, &Ji07Memo, &Ji08Memo, &Ji09Memo,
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
    return {Ji06Memo, Ji05Memo, Ji04Memo, Ji03Memo, Ji07Memo, Ji08Memo, Ji09Memo,
            Ji10Memo, Ji11Memo, Ji12Memo, Ji02Memo, Ji01Memo, Info1Memo, Info2Memo};
}

void TStarChartForm::PlaceMemos(int cellWidth, int cellHeight)
{
    const auto memos = Memos();
    for (std::size_t i = 0; i < memos.size(); ++i) {
        const TGridCell cell = MemoCells[i];
        memos[i]->SetBounds(GridMargin + cell.Column * cellWidth, GridMargin + cell.Row * cellHeight, cellWidth,
                            cellHeight);
    }
    ChartCanvas->setFixedSize(2 * GridMargin + 4 * cellWidth, 2 * GridMargin + 4 * cellHeight);
}

void TStarChartForm::ShowTexts(const TChartTexts& texts)
{
    for (int branch = 1; branch <= 12; ++branch)
        PalaceMemo(branch)->SetText(texts.PalaceText[static_cast<std::size_t>(branch)]);
    Info1Memo->SetText(texts.Info1Text);
    Info2Memo->SetText(texts.Info2Text);
}

}  // namespace ziwei
