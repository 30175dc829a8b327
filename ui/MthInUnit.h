// The month entry dialog: the month of a date as a lunar month (with the
// leap-month question where the year repeats that month) or as a Gregorian
// month, with a way back to the year dialog.
#pragma once

#include <cstdint>

#include "ui/widgets.h"

namespace ziwei {

// Input and answer; they outlive the window, which the driver destroys as
// soon as it closes.
extern std::int32_t MthInResult;  // -1 no answer, 0 "下一步", 1 "退出", 2 "修改年份"
extern std::uint16_t MthInYr;     // input: lunar year whose leap month is asked about
extern std::uint16_t MthInLCMth;  // lunar month 1..12, 0 when a Gregorian month was given
extern std::uint16_t MthInGCMth;  // Gregorian month 1..12, 0 when a lunar month was given
extern std::uint8_t MthInLeap;    // 1 when the lunar month is the leap month

class TMthInForm : public TForm {
public:
    explicit TMthInForm(QWidget* owner);

    TRadioButton* LCInRButton{};
    TGroupBox* LCMthGBox{};
    TRadioGroup* LCMthRGroup{};
    TRadioGroup* LeapMthRGroup{};
    TRadioButton* GCInRButton{};
    TRadioGroup* GCMthRGroup{};
    TButton* OKButton{};
    TButton* ChgYrButton{};
    TButton* CancelButton{};

private:
    void LCInRButtonClick();
    void GCInRButtonClick();
    void LCMthRGroupClick();
    void LeapMthRGroupClick();
    void GCMthRGroupClick();
    void OKButtonClick();
    void CancelButtonClick();
    void ChgYrButtonClick();
};

}  // namespace ziwei
