#include "ui/HrInUnit.h"

#include <QVBoxLayout>

#include <string_view>

#include "core/calendar.h"
#include "core/entry_words.h"
#include "ui/ClockInUnit.h"
#include "ui/fonts.h"
#include "ui/translations.h"

namespace ziwei {

std::int32_t HrInResult = -1;
std::uint8_t HrInDayGon = 0;
std::uint8_t HrInItem = 0;
std::uint8_t HrInGon = 0;
std::uint8_t HrInJi = 0;
TGCDate HrInGCDate;
std::optional<TBirthTime> HrInClock;

THrInForm::THrInForm(QWidget* owner) : TForm(owner)
{
    SetCaption("時辰輸入表");
    SetFixedClientSize(534, 291);
    auto* form = MakeLayout<QVBoxLayout>(*this);

    HrRGroup = MakeChild<TRadioGroup>(*this, "HrRGroup", "輸入時辰", 3);
    HrRGroup->setFont(UiFont(LargeUiFontPixels));
    for (int item = 1; item <= PeriodCount; ++item)
        HrRGroup->AddItem(Phrase("%1 (%2)", {Tr(PeriodName(item)).toStdString(), PeriodSpan(item)}));
    form->addWidget(HrRGroup, 1);

    auto* buttons = AddLayout<QHBoxLayout>(*form);
    OKButton = MakeChild<TButton>(*this, "OKButton", "下一步");
    ClockButton = MakeChild<TButton>(*this, "ClockButton", "依時鐘時間…");
    CancelButton = MakeChild<TButton>(*this, "CancelButton", "退出");
    OKButton->SetEnabled(false);
    ClockButton->SetEnabled(false);  // the driver enables it once it has given the day's date
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    buttons->addWidget(ClockButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);

    HrRGroup->OnClick = [this] { HrRGroupClick(); };
    OKButton->OnClick = [this] { OKButtonClick(); };
    ClockButton->OnClick = [this] { ClockButtonClick(); };
    CancelButton->OnClick = [this] { CancelButtonClick(); };
}

void THrInForm::HrRGroupClick()
{
    HrInClock.reset();
    HrInItem = static_cast<std::uint8_t>(HrRGroup->ItemIndex() + 1);
    HrInGon = HrGon(HrInDayGon, HrInItem);
    HrInJi = HrJi(HrInItem);
    OKButton->SetEnabled(true);
}

// The clock-time dialog on the day's Gregorian date. Its "確定" answers the
// hour dialog at once with the derived period, as if it had been picked.
void THrInForm::ClockButtonClick()
{
    ClockInDate = HrInGCDate;
    ClockInResult = -1;
    ClockInAnswer.reset();
    auto form = MakeForm<TClockInForm>(this);
    if (HrInClock) form->SetEntry(HrInClock->Entry);
    form->ShowModal();
    form.reset();
    if (ClockInResult != 0 || !ClockInAnswer) return;
    HrInClock = ClockInAnswer;
    HrInItem = static_cast<std::uint8_t>(HrInClock->Item);
    HrRGroup->SetItemIndex(HrInItem - 1);
    HrInJi = HrJi(HrInItem);
    // The stem is that of the day the period falls on; the driver's caller
    // moves the date when the clock time crossed midnight.
    HrInGon = HrGon(HrInDayGon, HrInItem);
    HrInResult = 0;
    Close();
}

void THrInForm::OKButtonClick()
{
    HrInResult = 0;
    Close();
}

void THrInForm::CancelButtonClick()
{
    HrInResult = 1;
    Close();
}

}  // namespace ziwei
