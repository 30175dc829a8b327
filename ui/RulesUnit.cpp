#include "ui/RulesUnit.h"

#include <QSettings>
#include <QVBoxLayout>

#include <string>

#include "ui/fonts.h"
#include "ui/translations.h"

namespace ziwei {

std::int32_t RulesInResult = -1;
TChartRules RulesInChoice;

namespace {

QString SettingKey(const TRuleInfo& info)
{
    return QStringLiteral("rules/") + QString::fromUtf8(info.Key.data(), static_cast<qsizetype>(info.Key.size()));
}

}  // namespace

TRulesForm::TRulesForm(QWidget* owner) : TForm(owner)
{
    SetCaption("流派設定");
    SetFixedClientSize(460, 400);
    auto* form = MakeLayout<QVBoxLayout>(*this);

    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const TRuleInfo& info = ChartRuleTable[k];
        auto* group = MakeChild<TRadioGroup>(*this, std::string(info.Key) + "RGroup", info.Title, 1);
        for (std::uint8_t i = 0; i < info.ValueCount; ++i) {
            // The default is marked, so that a user can always go back to it.
            const std::string_view label = info.Values[i].Label;
            group->AddItem(i == info.Default ? Phrase("%1（預設）", {Tr(label).toStdString()}) : std::string(label));
        }
        group->SetItemIndex(ChoiceOf(RulesInChoice, static_cast<ChartRule>(k)));
        RuleRGroups[k] = group;
        form->addWidget(group);
    }

    auto* buttons = AddLayout<QHBoxLayout>(*form);
    OKButton = MakeChild<TButton>(*this, "OKButton", "確定");
    CancelButton = MakeChild<TButton>(*this, "CancelButton", "取消");
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    // Tab order: each group at its items, then the buttons.
    std::vector<QWidget*> chain;
    for (TRadioGroup* group : RuleRGroups)
        for (int i = 0; i < group->Count(); ++i) chain.push_back(group->Item(i));
    chain.push_back(OKButton);
    chain.push_back(CancelButton);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
    RuleRGroups[0]->Item(RuleRGroups[0]->ItemIndex())->setFocus();

    OKButton->OnClick = [this] { OKButtonClick(); };
    CancelButton->OnClick = [this] { CancelButtonClick(); };
}

void TRulesForm::OKButtonClick()
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        SetChoice(RulesInChoice, static_cast<ChartRule>(k), static_cast<std::uint8_t>(RuleRGroups[k]->ItemIndex()));
    RulesInResult = 0;
    Close();
}

void TRulesForm::CancelButtonClick()
{
    RulesInResult = 1;
    Close();
}

TChartRules LoadRuleSettings()
{
    const QSettings settings = ProgramSettings();
    TChartRules rules;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto r = static_cast<ChartRule>(k);
        const std::string name = settings.value(SettingKey(ChartRuleTable[k])).toString().toStdString();
        if (const auto index = RuleValueIndex(r, name)) SetChoice(rules, r, *index);
    }
    return rules;
}

void SaveRuleSettings(const TChartRules& rules)
{
    QSettings settings = ProgramSettings();
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const std::string_view name = ChoiceName(rules, static_cast<ChartRule>(k));
        settings.setValue(SettingKey(ChartRuleTable[k]),
                          QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
}

}  // namespace ziwei
