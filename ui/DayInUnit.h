// The day entry dialog: the day of the month in the calendar the month was
// given in. On "下一步" it completes the date (both calendars, the pillars of
// year and day, the weekday) and turns away a date outside the calendar.
#pragma once

#include <cstdint>

#include "core/date_entry.h"
#include "ui/widgets.h"

namespace ziwei {

// Inputs and the completed date; they outlive the window, which the driver
// destroys as soon as it closes. Valid only after DayInResult 0.
extern std::int32_t DayInResult;            // -1 no answer or out of range, 0 "下一步", 1 "退出", 2 "修改月份"
extern std::uint16_t DayInLCYr;             // lunar year (on entry the main reference year)
extern std::uint16_t DayInLCMth;            // lunar month 1..12; 0 on entry: the month is Gregorian
extern std::uint8_t DayInLeap;              // 1 for the leap month
extern std::uint16_t DayInLCDay;            // lunar day 1..30
extern std::uint16_t DayInGCYr;             // Gregorian year (on entry the year answer's)
extern std::uint16_t DayInGCMth;            // Gregorian month 1..12 (0 on entry for a lunar month)
extern std::uint16_t DayInGCDay;            // Gregorian day 1..31
extern std::uint8_t DayInYrGon, DayInYrJi;  // stem and branch of the lunar year
extern std::uint8_t DayInDayGon, DayInDayJi;  // stem and branch of the day
extern std::uint8_t DayInWeekDay;             // 0 = Sunday .. 6 = Saturday

// The completed date held in the unit variables, as the request stores it.
TDateAnswer DayInAnswer();

class TDayInForm : public TForm {
public:
    explicit TDayInForm(QWidget* owner);

    TRadioButton* LCInRButton{};
    TRadioGroup* DayRGroup{};
    TRadioButton* GCInRButton{};
    TRadioGroup* GCDayRGroup{};
    TButton* OKButton{};
    TButton* ChgMthButton{};
    TButton* CancelButton{};

private:
    void LCInRButtonClick();
    void GCInRButtonClick();
    void DayRGroupClick();
    void GCDayRGroupClick();
    void OKButtonClick();
    void CancelButtonClick();
    void ChgMthButtonClick();

    void CompleteDate();
};

}  // namespace ziwei
