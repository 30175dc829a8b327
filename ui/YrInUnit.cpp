/*
 * Offers two routes to a lunar year and keeps the answer in namespace-level variables, which the
 * click handlers fill in step by step. On the first route a stem enables the matching branches, a
 * branch fills four columns of Gregorian years, and a year button fixes the answer. On the second
 * a listed Gregorian year captions two buttons, and clicking one derives stem, branch and main
 * year from the cycle number. Choosing a route resets the answer and disables the other route's
 * inputs. The OK button is enabled only when a final choice stands.
 */
#include "ui/YrInUnit.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <string>
#include <string_view>

#include "core/calendar.h"
#include "core/request.h"

namespace ziwei {

// Only the OK and cancel handlers write this here; neither the constructor nor ResetAnswer sets it
// back to -1.
std::int32_t YrInResult = -1;
std::uint8_t YrInGon = 0;
std::uint8_t YrInJi = 0;
std::uint16_t YrInMainYr = 0;
// This also tells GCYrNumComboBoxChange which year the before/after captions describe, so clearing
// it forces them to be rebuilt.
std::uint32_t YrInGCYr = 0;
// ShowYears sets this base year before it enables the year buttons, whose handlers add 60 years
// for each column.
std::uint32_t YrInFirstYr = 0;
std::int32_t YrInCycleNum = 0;

namespace {

// Object names of the twelve branch buttons, 子 .. 亥.
constexpr std::array<std::string_view, 12> JiRButtonNames{"J1RButton", "J2RButton", "J3RButton", "J4RButton",
                                                          "J5RButton", "J6RButton", "J7RButton", "J8RButton",
                                                          "J9RButton", "JARButton", "JBRButton", "JCRButton"};
constexpr std::array<std::string_view, 4> MYrRButtonNames{"MYr1RButton", "MYr2RButton", "MYr3RButton", "MYr4RButton"};
constexpr std::array<std::string_view, 4> NYrRButtonNames{"NYr1RButton", "NYr2RButton", "NYr3RButton", "NYr4RButton"};

// YrInResult, YrInFirstYr and YrInCycleNum are left alone: the last two are written again before
// the buttons that read them are enabled.
void ResetAnswer()
{
    YrInGon = 0;
    YrInJi = 0;
    YrInMainYr = 0;
    YrInGCYr = 0;
}

// The cycle number before n: the lunar year before.
constexpr std::uint8_t PreviousCycleNum(int n) { return static_cast<std::uint8_t>(n - 1 == 0 ? 60 : n - 1); }

// "2月2日前屬癸亥年": new-year date, relation, and the stem and branch of cycle number n.
std::string NewYearChoiceCaption(const TMonthDay& ny, std::string_view relation, std::uint8_t n)
{
    std::string s = std::to_string(ny.Mth) + "月" + std::to_string(ny.Day) + "日";
    s += relation;
    s += GonName[CycleGon(n)];
    s += JiName[CycleJi(n)];
    s += "年";
    return s;
}

}  // namespace

// The two route buttons and the cancel button start enabled; the other inputs wait for a handler
// to open them. The handlers are attached last, so that filling the controls, such as setting the
// combo box's item, runs none of them.
TYrInForm::TYrInForm(QWidget* owner) : TForm(owner)
{
    SetCaption("年份輸入表");
    SetFixedClientSize(561, 450);

    // The controls fill the fixed window snugly: small margins and spacing.
    auto* formLayout = MakeLayout<QVBoxLayout>(*this);
    formLayout->setContentsMargins(6, 4, 6, 6);
    MainGBox = MakeChild<TGroupBox>(*this, "MainGBox", "輸入出生年:");
    formLayout->addWidget(MainGBox);
    auto* main = MakeLayout<QVBoxLayout>(*MainGBox);
    main->setContentsMargins(8, 4, 8, 6);
    main->setSpacing(4);

    GJRButton = MakeChild<TRadioButton>(*MainGBox, "GJRButton", "以干支輸入");
    main->addWidget(GJRButton);

    GonRGroup = MakeChild<TRadioGroup>(*MainGBox, "GonRGroup", "出生年天干", 10);
    // Entry 0 of GonName stands for no stem and is skipped, so item 0 of the group is stem 1;
    // GonRGroupClick adds the one back.
    for (std::size_t g = 1; g < GonName.size(); ++g) GonRGroup->AddItem(GonName[g]);
    GonRGroup->SetEnabled(false);
    main->addWidget(GonRGroup);

    JiGBox = MakeChild<TGroupBox>(*MainGBox, "JiGBox", "出生年地支");
    auto* jiRow = MakeLayout<QHBoxLayout>(*JiGBox);
    jiRow->setContentsMargins(6, 2, 6, 2);
    jiRow->setSpacing(2);
    for (std::size_t i = 0; i < JiRButtons.size(); ++i) {
        // Array slot i holds branch i + 1, since entry 0 of JiName is not a branch: slot 0 is 子,
        // slot 11 is 亥.
        JiRButtons[i] = MakeChild<TRadioButton>(*JiGBox, JiRButtonNames[i], JiName[i + 1]);
        JiRButtons[i]->SetEnabled(false);
        jiRow->addWidget(JiRButtons[i]);
    }
    main->addWidget(JiGBox);

    GCYrGBox = MakeChild<TGroupBox>(*MainGBox, "GCYrGBox", "陽曆年份（僅供參考用）");
    auto* years = MakeLayout<QGridLayout>(*GCYrGBox);
    years->setContentsMargins(6, 2, 6, 2);
    years->setVerticalSpacing(0);
    MainYrLabel = MakeChild<TLabel>(*GCYrGBox, "MainYrLabel", "主要年份");
    NextYrLabel = MakeChild<TLabel>(*GCYrGBox, "NextYrLabel", "冬後春前");
    years->addWidget(MainYrLabel, 0, 0);
    years->addWidget(NextYrLabel, 1, 0);
    for (std::size_t i = 0; i < MYrRButtons.size(); ++i) {
        MYrRButtons[i] = MakeChild<TRadioButton>(*GCYrGBox, MYrRButtonNames[i], "");
        NYrRButtons[i] = MakeChild<TRadioButton>(*GCYrGBox, NYrRButtonNames[i], "");
        MYrRButtons[i]->SetEnabled(false);
        NYrRButtons[i]->SetEnabled(false);
        // Grid column 0 holds the row labels, so the years of cycle i go into column i + 1.
        years->addWidget(MYrRButtons[i], 0, static_cast<int>(i) + 1);
        years->addWidget(NYrRButtons[i], 1, static_cast<int>(i) + 1);
        years->setColumnStretch(static_cast<int>(i) + 1, 1);
    }
    main->addWidget(GCYrGBox);

    GCRButton = MakeChild<TRadioButton>(*MainGBox, "GCRButton", "以陽曆年份輸入再選摘干支");
    main->addWidget(GCRButton);

    GCGBox = MakeChild<TGroupBox>(*MainGBox, "GCGBox", "");
    auto* gc = MakeLayout<QGridLayout>(*GCGBox);
    gc->setContentsMargins(6, 2, 6, 2);
    gc->setVerticalSpacing(0);
    GCLabel = MakeChild<TLabel>(*GCGBox, "GCLabel", "陽曆出生年份");
    GCYrNumComboBox = MakeChild<TComboBox>(*GCGBox, "GCYrNumComboBox");
    // The years must stay in ascending order without gaps, because GCYrNumComboBoxChange works out
    // the year from the item's position alone.
    for (std::uint16_t y = FirstLCYr; y <= LastLCYr; ++y) GCYrNumComboBox->AddItem(std::to_string(y));
    GCYrNumComboBox->SetItemIndex(DefaultGCYrItem);
    GCYrNumComboBox->SetEnabled(false);
    GCLabel->setBuddy(GCYrNumComboBox);
    GJYr0RButton = MakeChild<TRadioButton>(*GCGBox, "GJYr0RButton", "");
    GJYr1RButton = MakeChild<TRadioButton>(*GCGBox, "GJYr1RButton", "");
    // Their captions name the years once a Gregorian year is picked; until
    // then they are named by the choice they will offer.
    GJYr0RButton->SetNameWithoutCaption("該年農曆新年前所屬的干支年");
    GJYr1RButton->SetNameWithoutCaption("該年農曆新年或以後所屬的干支年");
    GJYr0RButton->SetEnabled(false);
    GJYr1RButton->SetEnabled(false);
    gc->addWidget(GCLabel, 0, 0, 2, 1);
    gc->addWidget(GCYrNumComboBox, 0, 1, 2, 1);
    gc->addWidget(GJYr0RButton, 0, 2);
    gc->addWidget(GJYr1RButton, 1, 2);
    gc->setColumnStretch(2, 1);
    // Reserves width for the two captions, which stay empty until a year is picked.
    gc->setColumnMinimumWidth(2, 220);
    main->addWidget(GCGBox);

    auto* buttons = AddLayout<QHBoxLayout>(*main);
    OKButton = MakeChild<TButton>(*MainGBox, "OKButton", "下一步");
    CancelButton = MakeChild<TButton>(*MainGBox, "CancelButton", "退出");
    OKButton->SetEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);

    GJRButton->OnClick = [this] { GJRButtonClick(); };
    GonRGroup->OnClick = [this] { GonRGroupClick(); };
    // The index is captured by value, as the loop variable is gone by the time a button is
    // clicked.
    for (std::size_t i = 0; i < JiRButtons.size(); ++i)
        JiRButtons[i]->OnClick = [this, i] { JiRButtonClick(static_cast<std::uint8_t>(i + 1)); };
    for (std::size_t i = 0; i < MYrRButtons.size(); ++i) {
        MYrRButtons[i]->OnClick = [this, i] { MYrRButtonClick(static_cast<int>(i)); };
        NYrRButtons[i]->OnClick = [this, i] { NYrRButtonClick(static_cast<int>(i)); };
    }
    GCRButton->OnClick = [this] { GCRButtonClick(); };
    GCYrNumComboBox->OnEnter = [this] { GCYrNumComboBoxEnter(); };
    GCYrNumComboBox->OnChange = [this] { GCYrNumComboBoxChange(); };
    GJYr0RButton->OnClick = [this] { GJYr0RButtonClick(); };
    GJYr1RButton->OnClick = [this] { GJYr1RButtonClick(); };
    OKButton->OnClick = [this] { OKButtonClick(); };
    CancelButton->OnClick = [this] { CancelButtonClick(); };
}

// Opens the stem and branch route. Only the stems are enabled here; the branches wait for
// GonRGroupClick, which knows the parity they need.
void TYrInForm::GJRButtonClick()
{
    GCYrNumComboBox->SetItemIndex(DefaultGCYrItem);
    GCYrNumComboBox->SetEnabled(false);
    GJYr0RButton->SetEnabled(false);
    GJYr1RButton->SetEnabled(false);
    OKButton->SetEnabled(false);
    ResetAnswer();
    GonRGroup->SetEnabled(true);
}

void TYrInForm::GonRGroupClick()
{
    YrInGon = static_cast<std::uint8_t>(GonRGroup->ItemIndex() + 1);
    OKButton->SetEnabled(false);
    // Only branches of the stem's parity form a pair with it.
    bool branchKept = false;
    for (std::size_t i = 0; i < JiRButtons.size(); ++i) {
        const std::uint8_t ji = static_cast<std::uint8_t>(i + 1);
        // Stem 1, 甲, goes with the odd branches 子, 寅, 辰 and so on, and stem 2, 乙, with the even
        // ones. Each stem thus leaves six of the twelve buttons enabled.
        const bool sameParity = ji % 2 == YrInGon % 2;
        JiRButtons[i]->SetEnabled(sameParity);
        if (!sameParity) JiRButtons[i]->SetChecked(false);
        else if (JiRButtons[i]->Checked()) branchKept = true;
    }
    // Going from 甲 to 丙 with 子 checked keeps the branch, and the years are worked out again for
    // the new pair. Going from 甲 to 乙 drops it, and the year buttons are disabled because they
    // belong to the old pair.
    if (branchKept) ShowYears();
    else ClearYears();
}

void TYrInForm::JiRButtonClick(std::uint8_t ji)
{
    YrInJi = ji;
    ShowYears();
}

void TYrInForm::ShowYears()
{
    const std::uint16_t first = FirstCycleYr(YrInGon, YrInJi);
    // Zero is taken to mean that no year carries this pair, so there is nothing to caption.
    if (first == 0) {
        YrInGCYr = 0;
        return;
    }
    // This is only a provisional year; a click on one of the year buttons replaces it, and OK
    // stays disabled until then.
    YrInGCYr = first;
    YrInFirstYr = first;
    // Each column is one turn of the sixty-year cycle; the lower row is the
    // Gregorian year after its main year.
    for (std::size_t i = 0; i < MYrRButtons.size(); ++i) {
        // For 甲子 the first year is 1864, so the columns read 1864, 1924, 1984 and 2044, with 1865,
        // 1925, 1985 and 2045 below them.
        const unsigned mainYr = first + 60u * static_cast<unsigned>(i);
        MYrRButtons[i]->SetCaption(std::to_string(mainYr));
        NYrRButtons[i]->SetCaption(std::to_string(mainYr + 1));
        for (TRadioButton* b : {MYrRButtons[i], NYrRButtons[i]}) {
            b->SetEnabled(true);
            b->SetChecked(false);
        }
    }
    OKButton->SetEnabled(false);
}

// The captions stay, and the OK button is left to the callers, which both disable it themselves.
void TYrInForm::ClearYears()
{
    for (std::size_t i = 0; i < MYrRButtons.size(); ++i) {
        for (TRadioButton* b : {MYrRButtons[i], NYrRButtons[i]}) {
            b->SetEnabled(false);
            b->SetChecked(false);
        }
    }
}

void TYrInForm::MYrRButtonClick(int column)
{
    // With first year 1864, column 2 gives 1864 + 120 = 1984.
    YrInMainYr = static_cast<std::uint16_t>(YrInFirstYr + 60u * static_cast<unsigned>(column));
    YrInGCYr = YrInMainYr;
    OKButton->SetEnabled(true);
}

void TYrInForm::NYrRButtonClick(int column)
{
    YrInMainYr = static_cast<std::uint16_t>(YrInFirstYr + 60u * static_cast<unsigned>(column));
    // The date falls after 1 January but before the lunar new year: in the column of 1984 the main
    // year stays 1984 while the Gregorian year becomes 1985.
    YrInGCYr = YrInMainYr + 1u;
    OKButton->SetEnabled(true);
}

// Opens the Gregorian route and undoes the stem, branch and year choices. The before/after buttons
// remain disabled until a year is picked in the combo box.
void TYrInForm::GCRButtonClick()
{
    ResetAnswer();
    GonRGroup->SetItemIndex(-1);
    GonRGroup->SetEnabled(false);
    for (TRadioButton* b : JiRButtons) {
        b->SetEnabled(false);
        b->SetChecked(false);
    }
    ClearYears();
    OKButton->SetEnabled(false);
    GCYrNumComboBox->SetEnabled(true);
}

void TYrInForm::GCYrNumComboBoxEnter()
{
    // A before/after choice is suspended until a year is picked again.
    GJYr0RButton->SetEnabled(false);
    GJYr1RButton->SetEnabled(false);
    OKButton->SetEnabled(false);
}

// Handles three cases: text that matches no listed year, the year already captioned, and a new
// year, for which the cycle number and both captions are worked out afresh.
void TYrInForm::GCYrNumComboBoxChange()
{
    const int item = GCYrNumComboBox->ItemIndex();
    if (item < 0) {
        // Typed text that names no listed year: no choice can be confirmed
        // until a listed year stands in the box again; the answer is kept.
        GJYr0RButton->SetEnabled(false);
        GJYr1RButton->SetEnabled(false);
        OKButton->SetEnabled(false);
        return;
    }
    // The list starts at FirstLCYr, so with 1864 as the first year item 86 is 1950.
    const std::uint32_t yr = FirstLCYr + static_cast<std::uint32_t>(item);
    if (yr == YrInGCYr) {
        // The before/after captions already describe this year.
        GJYr0RButton->SetEnabled(true);
        GJYr1RButton->SetEnabled(true);
        // A before/after choice made earlier for this same year is still valid, so it need not be
        // clicked again.
        if (GJYr0RButton->Checked() || GJYr1RButton->Checked()) OKButton->SetEnabled(true);
        return;
    }
    YrInGCYr = yr;
    const auto gcYr = static_cast<std::uint16_t>(yr);
    const std::uint8_t n = YrCycleNum(gcYr);
    YrInCycleNum = n;
    const TMonthDay ny = NYDateOf(gcYr);
    // The lunar year 1984 is 甲子, cycle number 1. The year before wraps round to number 60, so the
    // first caption names 癸亥 and the second 甲子.
    GJYr0RButton->SetCaption(NewYearChoiceCaption(ny, "前屬", PreviousCycleNum(n)));
    GJYr1RButton->SetCaption(NewYearChoiceCaption(ny, "或以後屬", n));
    for (TRadioButton* b : {GJYr0RButton, GJYr1RButton}) {
        b->SetChecked(false);
        b->SetEnabled(true);
    }
}

// For a picked year 1984 this stores the stem and branch of cycle number 60 and main year 1983,
// while YrInGCYr stays 1984.
void TYrInForm::GJYr0RButtonClick()
{
    const std::uint8_t p = PreviousCycleNum(YrInCycleNum);
    YrInGon = CycleGon(p);
    YrInJi = CycleJi(p);
    YrInMainYr = static_cast<std::uint16_t>(YrInGCYr - 1);
    OKButton->SetEnabled(true);
}

// From its new year on, the lunar year carries the number of the Gregorian year it begins in, so
// both years are equal.
void TYrInForm::GJYr1RButtonClick()
{
    YrInGon = CycleGon(YrInCycleNum);
    YrInJi = CycleJi(YrInCycleNum);
    YrInMainYr = static_cast<std::uint16_t>(YrInGCYr);
    OKButton->SetEnabled(true);
}

void TYrInForm::OKButtonClick()
{
    // The result is stored before closing because the window may be destroyed once it has closed.
    YrInResult = 0;
    Close();
}

// Clears the stem, branch and years as well, so that no half-made choice remains beside the result
// 1.
void TYrInForm::CancelButtonClick()
{
    ResetAnswer();
    YrInResult = 1;
    Close();
}

}  // namespace ziwei
