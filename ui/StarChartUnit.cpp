#include "ui/StarChartUnit.h"

#include <QAccessible>
#include <QPalette>
#include <QVBoxLayout>

#include <string>

#include "core/chart_grid.h"
#include "core/chart_types.h"
#include "core/request.h"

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

}  // namespace

TChartCells ChartCellsFor(int pType)
{
    const TChartType& t = ChartTypeOf(pType);
    return {t.Caption, t.CellWidth, t.CellHeight};
}

TGridCell MemoCell(std::size_t memoIndex)
{
    const int branch = MemoBranches.at(memoIndex);
    const TGridPos pos = GridPosOf(branch != 0 ? branch : (memoIndex == 12 ? GridInfo1 : GridInfo2));
    return {pos.Col, pos.Row};
}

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
        const TGridCell cell = MemoCell(i);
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
