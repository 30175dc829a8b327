// The year entry dialog: the year of a date, entered either by the stem and
// branch of its lunar year (then one of the Gregorian years that carry them)
// or by a Gregorian year (then before or after that year's lunar new year).
#pragma once

#include <array>
#include <cstdint>

#include "core/calendar.h"
#include "ui/widgets.h"

namespace ziwei {

// The dialog's answer; it outlives the window, which the driver destroys as
// soon as it closes.
extern std::int32_t YrInResult;    // -1 no answer, 0 "下一步", 1 "退出"
extern std::uint8_t YrInGon;       // stem of the lunar year, 0 = none
extern std::uint8_t YrInJi;        // branch of the lunar year, 0 = none
extern std::uint16_t YrInMainYr;   // main reference year (the lunar year number), 0 = none
extern std::uint32_t YrInGCYr;     // Gregorian year of the date, 0 = none
extern std::uint32_t YrInFirstYr;  // first year 1864..1923 of the chosen stem and branch
extern std::int32_t YrInCycleNum;  // cycle number of the lunar year beginning in the picked Gregorian year

// The combo box lists the years 1864..2103 and starts at this one.
inline constexpr int DefaultGCYrItem = 1950 - FirstLCYr;

class TYrInForm : public TForm {
public:
    explicit TYrInForm(QWidget* owner);

    TGroupBox* MainGBox{};
    TRadioButton* GJRButton{};
    TRadioGroup* GonRGroup{};
    TGroupBox* JiGBox{};
    // J1RButton .. J9RButton, JARButton, JBRButton, JCRButton: the branches 子 .. 亥.
    std::array<TRadioButton*, 12> JiRButtons{};
    TGroupBox* GCYrGBox{};
    TLabel* MainYrLabel{};
    TLabel* NextYrLabel{};
    // MYr1RButton .. MYr4RButton: the main years of the four cycles.
    std::array<TRadioButton*, 4> MYrRButtons{};
    // NYr1RButton .. NYr4RButton: the Gregorian year after each main year.
    std::array<TRadioButton*, 4> NYrRButtons{};
    TRadioButton* GCRButton{};
    TGroupBox* GCGBox{};
    TLabel* GCLabel{};
    TComboBox* GCYrNumComboBox{};
    TRadioButton* GJYr0RButton{};
    TRadioButton* GJYr1RButton{};
    TButton* OKButton{};
    TButton* CancelButton{};

private:
    void GJRButtonClick();
    void GonRGroupClick();
    void JiRButtonClick(std::uint8_t ji);
    void MYrRButtonClick(int column);
    void NYrRButtonClick(int column);
    void GCRButtonClick();
    void GCYrNumComboBoxEnter();
    void GCYrNumComboBoxChange();
    void GJYr0RButtonClick();
    void GJYr1RButtonClick();
    void OKButtonClick();
    void CancelButtonClick();

    void ShowYears();
    void ClearYears();
};

}  // namespace ziwei
