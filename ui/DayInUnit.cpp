/*
 * Lets the user pick the day of a month already chosen, in the lunar or the Gregorian calendar,
 * and completes the date in both. The DayIn variables carry the year and month in and the full
 * date out. A calendar button opens its day list and cuts it to the month's length, a click on a
 * day stores it, and 下一步 runs CompleteDate before closing. DayInLCMth decides the calendar:
 * nonzero means lunar, so it must be 0 for a Gregorian entry.
 */
#include "ui/DayInUnit.h"

#include <QVBoxLayout>

#include <optional>
#include <string>

#include "core/calendar.h"
#include "core/request.h"

namespace ziwei {

// -1 no answer or a date that could not be completed, 0 下一步, 1 退出, 2 修改月份.
std::int32_t DayInResult = -1;
std::uint16_t DayInLCYr = 0;
std::uint16_t DayInLCMth = 0;
std::uint8_t DayInLeap = 0;
std::uint16_t DayInLCDay = 0;
std::uint16_t DayInGCYr = 0;
std::uint16_t DayInGCMth = 0;
std::uint16_t DayInGCDay = 0;
std::uint8_t DayInYrGon = 0, DayInYrJi = 0;
std::uint8_t DayInDayGon = 0, DayInDayJi = 0;
std::uint8_t DayInWeekDay = 0;

// Gathers the variables as they stand at the call; they form one consistent date only after
// DayInResult came back 0. Months and days fit the narrower fields.
TDateAnswer DayInAnswer()
{
    TDateAnswer a;
    a.LC = TLCDate{DayInLCYr, static_cast<std::uint8_t>(DayInLCMth), DayInLeap != 0,
                   static_cast<std::uint8_t>(DayInLCDay)};
    a.GC = TGCDate{DayInGCYr, static_cast<std::uint8_t>(DayInGCMth), static_cast<std::uint8_t>(DayInGCDay)};
    a.YrGon = DayInYrGon;
    a.YrJi = DayInYrJi;
    a.DayGon = DayInDayGon;
    a.DayJi = DayInDayJi;
    a.WeekDay = DayInWeekDay;
    return a;
}

namespace {

// Shortens a day list from the end to `days` items.
void KeepDays(TRadioGroup& group, int days)
{
    while (group.Count() > days) group.DeleteItem(group.Count() - 1);
}

}  // namespace

TDayInForm::TDayInForm(QWidget* owner) : TForm(owner)
{
    SetCaption("日期輸入表");
    SetFixedClientSize(549, 446);
    auto* form = MakeLayout<QVBoxLayout>(*this);

    LCInRButton = MakeChild<TRadioButton>(*this, "LCInRButton", "以陰曆輸入");
    LCInRButton->SetEnabled(false);
    form->addWidget(LCInRButton);

    DayRGroup = MakeChild<TRadioGroup>(*this, "DayRGroup", "", 6);
    // Entry 0 of DayName is skipped, so item i stands for day i + 1, which DayRGroupClick relies
    // on.
    for (std::size_t d = 1; d < DayName.size(); ++d) DayRGroup->AddItem(DayName[d]);
    DayRGroup->SetEnabled(false);
    form->addWidget(DayRGroup);

    GCInRButton = MakeChild<TRadioButton>(*this, "GCInRButton", "以陽曆輸入");
    GCInRButton->SetEnabled(false);
    form->addWidget(GCInRButton);

    GCDayRGroup = MakeChild<TRadioGroup>(*this, "GCDayRGroup", "", 8);
    for (int d = 1; d <= 31; ++d) GCDayRGroup->AddItem(std::to_string(d));
    GCDayRGroup->SetEnabled(false);
    form->addWidget(GCDayRGroup);
    form->addStretch(1);

    auto* buttons = AddLayout<QHBoxLayout>(*form);
    OKButton = MakeChild<TButton>(*this, "OKButton", "下一步");
    ChgMthButton = MakeChild<TButton>(*this, "ChgMthButton", "修改月份");
    CancelButton = MakeChild<TButton>(*this, "CancelButton", "退出");
    OKButton->SetEnabled(false);
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    buttons->addWidget(ChgMthButton);
    buttons->addStretch(1);
    buttons->addWidget(CancelButton);

    LCInRButton->OnClick = [this] { LCInRButtonClick(); };
    GCInRButton->OnClick = [this] { GCInRButtonClick(); };
    DayRGroup->OnClick = [this] { DayRGroupClick(); };
    GCDayRGroup->OnClick = [this] { GCDayRGroupClick(); };
    OKButton->OnClick = [this] { OKButtonClick(); };
    ChgMthButton->OnClick = [this] { ChgMthButtonClick(); };
    CancelButton->OnClick = [this] { CancelButtonClick(); };
}

void TDayInForm::LCInRButtonClick()
{
    DayRGroup->SetEnabled(true);
    // A month the calendar does not know (only the year 1863 can bring one)
    // keeps all thirty days; 下一步 turns any of them away.
    const std::uint8_t days = LCMthDays(DayInLCYr, static_cast<std::uint8_t>(DayInLCMth), DayInLeap != 0);
    // Only a 29-day month needs a cut. Days go from the end and are never put back, so a form that
    // was shortened cannot serve a longer month.
    if (days == 29) KeepDays(*DayRGroup, 29);
}

void TDayInForm::GCInRButtonClick()
{
    GCDayRGroup->SetEnabled(true);
    // The month is checked first because it indexes the table of month lengths. For February 1988
    // the 31 items shrink to 29.
    if (DayInGCMth >= 1 && DayInGCMth <= 12) KeepDays(*GCDayRGroup, GCMthDays(DayInGCYr)[DayInGCMth]);
}

void TDayInForm::DayRGroupClick()
{
    DayInLCDay = static_cast<std::uint16_t>(DayRGroup->ItemIndex() + 1);
    // The other calendar's day is cleared so that no day from an earlier date stays beside the new
    // one.
    DayInGCDay = 0;
    OKButton->SetEnabled(true);
}

void TDayInForm::GCDayRGroupClick()
{
    DayInGCDay = static_cast<std::uint16_t>(GCDayRGroup->ItemIndex() + 1);
    DayInLCDay = 0;
    OKButton->SetEnabled(true);
}

// Success fills the months of both calendars, so DayInLCMth must be set back to 0 before the same
// variables serve a Gregorian entry.
void TDayInForm::CompleteDate()
{
    // The lunar month given means the date was entered in the lunar calendar.
    const std::optional<TDateAnswer> a =
        DayInLCMth != 0 ? CompleteLunarDate(TLCDate{DayInLCYr, static_cast<std::uint8_t>(DayInLCMth), DayInLeap != 0,
                                                    static_cast<std::uint8_t>(DayInLCDay)})
                        : CompleteGregorianDate(TGCDate{DayInGCYr, static_cast<std::uint8_t>(DayInGCMth),
                                                        static_cast<std::uint8_t>(DayInGCDay)});
    // No such date exists in the calendar: the result turns to -1 and the other variables keep
    // what was entered.
    if (!a) {
        DayInResult = -1;
        return;
    }
    DayInLCYr = a->LC.Yr;
    DayInLCMth = a->LC.Mth;
    DayInLeap = a->LC.Leap ? 1 : 0;
    DayInLCDay = a->LC.Day;
    DayInGCYr = a->GC.Yr;
    DayInGCMth = a->GC.Mth;
    DayInGCDay = a->GC.Day;
    DayInYrGon = a->YrGon;
    DayInYrJi = a->YrJi;
    DayInDayGon = a->DayGon;
    DayInDayJi = a->DayJi;
    DayInWeekDay = a->WeekDay;
}

void TDayInForm::OKButtonClick()
{
    // Set before CompleteDate, which replaces it with -1 on failure; the other way round, a failed
    // date would be reported as good.
    DayInResult = 0;
    CompleteDate();
    Close();
}

void TDayInForm::CancelButtonClick()
{
    DayInResult = 1;
    Close();
}

void TDayInForm::ChgMthButtonClick()
{
    DayInResult = 2;
    Close();
}

}  // namespace ziwei
