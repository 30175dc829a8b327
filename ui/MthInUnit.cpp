/*
 * Builds the month dialog and turns its clicks into the MthIn variables, which bring the year in
 * and carry the answer out. The two radio buttons choose between the lunar and the Gregorian
 * group; switching empties the other group and zeroes its month, so a confirmed answer names one
 * calendar alone. OKButton stays disabled until the chosen calendar has a complete answer, the
 * leap question included where it is asked. MthInYr must be set before a lunar month is clicked,
 * because that click looks up the year's leap month.
 */
#include "ui/MthInUnit.h"

#include <QVBoxLayout>

#include <array>
#include <string>

#include "core/calendar.h"
#include "core/request.h"

namespace ziwei {

std::int32_t MthInResult = -1;
std::uint16_t MthInYr = 0;
std::uint16_t MthInLCMth = 0;
std::uint16_t MthInGCMth = 0;
std::uint8_t MthInLeap = 0;

namespace {
constexpr std::string_view LeapQuestion = "是潤月嗎?";
// The Gregorian months as the dialog lists them.
constexpr std::array<std::string_view, 12> GregorianMonthNames{"1月", "2月", "3月", "4月",  "5月",  "6月",
                                                               "7月", "8月", "9月", "10月", "11月", "12月"};
}  // namespace

TMthInForm::TMthInForm(QWidget* owner) : TForm(owner)
{
    SetCaption("月份輸入表");
    SetFixedClientSize(512, 432);
    auto* form = MakeLayout<QVBoxLayout>(*this);

    LCInRButton = MakeChild<TRadioButton>(*this, "LCInRButton", "以陰曆輸入");
    form->addWidget(LCInRButton);

    LCMthGBox = MakeChild<TGroupBox>(*this, "LCMthGBox", "");
    auto* lunar = MakeLayout<QVBoxLayout>(*LCMthGBox);
    LCMthRGroup = MakeChild<TRadioGroup>(*LCMthGBox, "LCMthRGroup", "", 6);
    // Entry 0 of MthName is skipped, so item 0 is month 1 and the click handler gets the month
    // back as index + 1.
    for (std::size_t m = 1; m < MthName.size(); ++m) LCMthRGroup->AddItem(std::string(MthName[m]) + "月");
    LCMthRGroup->SetEnabled(false);
    LeapMthRGroup = MakeChild<TRadioGroup>(*LCMthGBox, "LeapMthRGroup", "", 2);
    LeapMthRGroup->AddItem("是");
    LeapMthRGroup->AddItem("否");
    // The question shows only while it is asked; assistive technology can
    // read it whenever the group is reached.
    LeapMthRGroup->SetAccessibleName(LeapQuestion);
    LeapMthRGroup->SetEnabled(false);
    lunar->addWidget(LCMthRGroup);
    lunar->addWidget(LeapMthRGroup);
    form->addWidget(LCMthGBox);

    GCInRButton = MakeChild<TRadioButton>(*this, "GCInRButton", "以陽曆輸入");
    form->addWidget(GCInRButton);

    GCMthRGroup = MakeChild<TRadioGroup>(*this, "GCMthRGroup", "", 6);
    for (const std::string_view month : GregorianMonthNames) GCMthRGroup->AddItem(month);
    GCMthRGroup->SetEnabled(false);
    form->addWidget(GCMthRGroup);
    form->addStretch(1);

    auto* buttons = AddLayout<QHBoxLayout>(*form);
    OKButton = MakeChild<TButton>(*this, "OKButton", "下一步");
    ChgYrButton = MakeChild<TButton>(*this, "ChgYrButton", "修改年份");
    CancelButton = MakeChild<TButton>(*this, "CancelButton", "退出");
    OKButton->SetEnabled(false);
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    buttons->addWidget(ChgYrButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);

    LCInRButton->OnClick = [this] { LCInRButtonClick(); };
    GCInRButton->OnClick = [this] { GCInRButtonClick(); };
    LCMthRGroup->OnClick = [this] { LCMthRGroupClick(); };
    LeapMthRGroup->OnClick = [this] { LeapMthRGroupClick(); };
    GCMthRGroup->OnClick = [this] { GCMthRGroupClick(); };
    OKButton->OnClick = [this] { OKButtonClick(); };
    ChgYrButton->OnClick = [this] { ChgYrButtonClick(); };
    CancelButton->OnClick = [this] { CancelButtonClick(); };
}

void TMthInForm::LCInRButtonClick()
{
    GCMthRGroup->SetEnabled(false);
    GCMthRGroup->SetItemIndex(-1);
    MthInGCMth = 0;
    LCMthRGroup->SetEnabled(true);
    LCMthRGroup->SetItemIndex(-1);
    // MthInLCMth may still hold an earlier pick; the disabled button keeps it from being confirmed
    // until a new pick overwrites it.
    OKButton->SetEnabled(false);
}

void TMthInForm::GCInRButtonClick()
{
    GCMthRGroup->SetEnabled(true);
    GCMthRGroup->SetItemIndex(-1);
    LCMthRGroup->SetEnabled(false);
    LCMthRGroup->SetItemIndex(-1);
    MthInLCMth = 0;
    // The leap flag belongs to the lunar month; left at 1 it would be answered beside a Gregorian
    // month.
    MthInLeap = 0;
    LeapMthRGroup->SetEnabled(false);
    LeapMthRGroup->SetItemIndex(-1);
    LeapMthRGroup->SetCaption("");
    OKButton->SetEnabled(false);
}

// A new month voids an earlier leap answer. In a year that repeats month 4, item 3 gives 3 + 1 =
// 4, so the question is enabled and OKButton waits; item 4 gives 5, and OKButton is enabled at
// once with the flag at 0.
void TMthInForm::LCMthRGroupClick()
{
    MthInLCMth = static_cast<std::uint16_t>(LCMthRGroup->ItemIndex() + 1);
    MthInLeap = 0;
    LeapMthRGroup->SetItemIndex(-1);
    // Only the month that the year repeats needs the leap question answered.
    const bool asks = LeapMthOf(MthInYr) == MthInLCMth;
    LeapMthRGroup->SetEnabled(asks);
    LeapMthRGroup->SetCaption(asks ? LeapQuestion : "");
    OKButton->SetEnabled(!asks);
}

void TMthInForm::LeapMthRGroupClick()
{
    MthInLeap = LeapMthRGroup->ItemIndex() == 0 ? 1 : 0;
    OKButton->SetEnabled(true);
}

void TMthInForm::GCMthRGroupClick()
{
    MthInGCMth = static_cast<std::uint16_t>(GCMthRGroup->ItemIndex() + 1);
    OKButton->SetEnabled(true);
}

// The three closing buttons differ only in the code they set before Close. Closing the window
// without them leaves MthInResult at the -1 the driver preset.
void TMthInForm::OKButtonClick()
{
    MthInResult = 0;
    Close();
}

void TMthInForm::CancelButtonClick()
{
    MthInResult = 1;
    Close();
}

void TMthInForm::ChgYrButtonClick()
{
    MthInResult = 2;
    Close();
}

}  // namespace ziwei
