// The hour entry dialog: one of thirteen two-hour periods (early and late 子
// apart), whose stem follows from the stem of the day.
#pragma once

#include <cstdint>
#include <optional>

#include "core/birth_time.h"

#include "ui/widgets.h"

namespace ziwei {

// Input and answer; they outlive the window, which the driver destroys as
// soon as it closes.
extern std::int32_t HrInResult;  // -1 no answer, 0 "下一步", 1 "退出"
extern std::uint8_t HrInDayGon;  // input: stem of the day
extern std::uint8_t HrInItem;    // the period chosen: 1 = early 子 .. 12 = 亥, 13 = late 子
extern std::uint8_t HrInGon;     // stem of the period
extern std::uint8_t HrInJi;      // branch of the period
extern TGCDate HrInGCDate;       // input: the Gregorian date of the day, for clock times
// Answer when the period came from a clock time: how it was derived. Its Date
// may be the day before or after HrInGCDate; the period belongs to that day.
extern std::optional<TBirthTime> HrInClock;

class THrInForm : public TForm {
public:
    explicit THrInForm(QWidget* owner);

    TRadioGroup* HrRGroup{};
    TButton* OKButton{};
    TButton* ClockButton{};  // "依時鐘時間…": the clock-time dialog
    TButton* CancelButton{};

private:
    void HrRGroupClick();
    void ClockButtonClick();
    void OKButtonClick();
    void CancelButtonClick();
};

}  // namespace ziwei
