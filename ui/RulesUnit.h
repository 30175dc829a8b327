// The 流派 dialog: the school's reading of each disputed rule, one labelled
// group of radio items per rule, and the settings that keep the choices
// between runs.
#pragma once

#include <cstdint>

#include "core/chart_rules.h"
#include "ui/widgets.h"

namespace ziwei {

// Input and answer; they outlive the window.
extern std::int32_t RulesInResult;  // -1 no answer, 0 "確定", 1 "取消"
extern TChartRules RulesInChoice;   // input: the choices shown; answer: the choices made

class TRulesForm : public TForm {
public:
    explicit TRulesForm(QWidget* owner);

    // One group per rule, in the order of ChartRuleTable.
    std::array<TRadioGroup*, ChartRuleCount> RuleRGroups{};
    TButton* OKButton{};
    TButton* CancelButton{};

private:
    void OKButtonClick();
    void CancelButtonClick();
};

// The choices kept in the user's settings; the default of a rule whose
// setting is missing or not one of its values.
TChartRules LoadRuleSettings();
void SaveRuleSettings(const TChartRules& rules);

}  // namespace ziwei
