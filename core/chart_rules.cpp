/*
 * Reads, changes and words the rule choices, with each rule and each value handled as an index
 * into ChartRuleTable. ChoiceOf and SetChoice tie a rule to its member of TChartRules, so a new
 * rule needs a case in both. SetChoice silently drops an index that ChosenRulesProblem would
 * report, so a check has to come before the setting.
 */
#include "core/chart_rules.h"

namespace ziwei {

std::uint8_t ChoiceOf(const TChartRules& rules, ChartRule r)
{
    switch (r) {
    case ChartRule::Transformations: return static_cast<std::uint8_t>(rules.Transformations);
    case ChartRule::LeapMonth: return static_cast<std::uint8_t>(rules.LeapMonth);
    case ChartRule::LateZi: return static_cast<std::uint8_t>(rules.LateZi);
    }
    return 0;
}

void SetChoice(TChartRules& rules, ChartRule r, std::uint8_t index)
{
    // Compares with ValueCount, not the array's size: index 2 of the transformations is an empty
    // filler entry and is ignored.
    if (index >= RuleInfo(r).ValueCount) return;
    switch (r) {
    case ChartRule::Transformations: rules.Transformations = static_cast<TransformationRule>(index); break;
    case ChartRule::LeapMonth: rules.LeapMonth = static_cast<LeapMonthRule>(index); break;
    case ChartRule::LateZi: rules.LateZi = static_cast<LateZiRule>(index); break;
    }
}

TChartRules WithOverrides(TChartRules base, const TRuleOverrides& overrides)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (overrides.Choice[k]) SetChoice(base, static_cast<ChartRule>(k), *overrides.Choice[k]);
    return base;
}

std::string_view ChoiceName(const TChartRules& rules, ChartRule r)
{
    // The choice must be a valid index, since the array access does no range check.
    return RuleInfo(r).Values[ChoiceOf(rules, r)].Name;
}

std::optional<std::uint8_t> RuleValueIndex(ChartRule r, std::string_view name)
{
    const TRuleInfo& info = RuleInfo(r);
    // Stopping at ValueCount keeps an empty name from matching a filler entry. The comparison is
    // exact, letter case included.
    for (std::uint8_t i = 0; i < info.ValueCount; ++i)
        if (info.Values[i].Name == name) return i;
    return std::nullopt;
}

std::string RuleValueNames(ChartRule r)
{
    const TRuleInfo& info = RuleInfo(r);
    std::string s;
    for (std::uint8_t i = 0; i < info.ValueCount; ++i) {
        if (i > 0) s += ", ";
        s += info.Values[i].Name;
    }
    return s;
}

std::string RuleValueChoices(ChartRule r)
{
    std::string values = RuleValueNames(r);
    // Only the last separator changes: in "next, same, split" it is found at 10 and its two
    // characters become " or ". A single name has none and stays as it is.
    if (const auto last = values.rfind(", "); last != std::string::npos) values.replace(last, 2, " or ");
    return values;
}

std::string EarthPlateRuleProblem(ChartRule r)
{
    if (r != ChartRule::Transformations) return {};
    return std::string(RuleInfo(r).Option) + " does not apply to an earth-plate chart, which shows no transformations";
}

std::string ChosenRulesProblem(const TRuleOverrides& chosen, bool earthPlate)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        if (!chosen.Choice[k]) continue;
        const auto r = static_cast<ChartRule>(k);
        // Tested before the plate, so a transformation choice of 5 on the earth plate is reported
        // as not valid rather than as not applying.
        if (*chosen.Choice[k] >= RuleInfo(r).ValueCount) {
            return std::string(RuleInfo(r).Option) + " " + std::to_string(*chosen.Choice[k]) + " is not valid: give " +
                   RuleValueChoices(r);
        }
        if (earthPlate)
            if (std::string problem = EarthPlateRuleProblem(r); !problem.empty()) return problem;
    }
    return {};
}

std::string NonDefaultRulesText(const TChartRules& rules, std::string (*say)(std::string_view))
{
    const auto said = [say](std::string_view text) { return say != nullptr ? say(text) : std::string(text); };
    std::string s;
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto r = static_cast<ChartRule>(k);
        const std::uint8_t choice = ChoiceOf(rules, r);
        if (choice == RuleInfo(r).Default) continue;
        // An empty s means nothing has been written yet, so the heading goes first and later
        // choices get the separator. Choices 1, 2, 1 skip the leap month, which is at its default.
        s += said(s.empty() ? "流派：" : "　");
        s += said(RuleInfo(r).Values[choice].Short);
    }
    return s;
}

}  // namespace ziwei
