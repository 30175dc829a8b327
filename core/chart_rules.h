// The rule choices on which schools of practice differ: which table of the four
// transformations a stem follows, which month number a birth in a leap month
// counts as, and which day a birth in late 子 belongs to. One table names each
// rule, its values and the value the program has always used (the default).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ziwei/order.h"

namespace ziwei {

// The rules' values (TransformationRule, LeapMonthRule, LateZiRule) and the
// choices of one chart (TChartRules) are declared in ziwei/order.h.

// The rules by their place in ChartRuleTable.
enum class ChartRule : std::uint8_t { Transformations, LeapMonth, LateZi };
inline constexpr std::size_t ChartRuleCount = 3;

// One value of a rule: its name in options and JSON, its label in the window,
// and the short form the chart shows when the value is not the default.
struct TRuleValue {
    std::string_view Name;
    std::string_view Label;
    std::string_view Short;
};

struct TRuleInfo {
    std::string_view Key;     // JSON member and settings key
    std::string_view Option;  // ziwei-cli option
    std::string_view Title;   // the rule's name in the window
    std::string_view Help;    // what the rule decides, for option help
    std::array<TRuleValue, 3> Values;
    std::uint8_t ValueCount = 0;
    std::uint8_t Default = 0;  // index of the value used unless another is chosen
};

inline constexpr std::array<TRuleInfo, ChartRuleCount> ChartRuleTable{{
    {"transformations",
     "--transformations",
     "四化表",
     "table of the four transformations",
     {{{"default", "通行表（戊科太陽、庚科天府、壬科天府）", "通行四化"},
       {"zhongzhou", "中州派（戊科右弼、庚科太陰、壬科左輔）", "中州四化"},
       {}}},
     2,
     0},
    {"leapMonth",
     "--leap-month",
     "閏月",
     "month number of a birth in a leap month",
     {{{"next", "整月作下一個月", "閏月作下月"},
       {"same", "整月作本月", "閏月作本月"},
       {"split", "十五日前作本月，十六日起作下一個月", "閏月十五日分"}}},
     3,
     2},
    {"lateZi",
     "--late-zi",
     "夜子時",
     "day of a birth in late 子 (23:00-23:59)",
     {{{"same-day", "作當日", "夜子作當日"}, {"next-day", "作次日早子時", "夜子作次日"}, {}}},
     2,
     0},
}};

inline constexpr const TRuleInfo& RuleInfo(ChartRule r) { return ChartRuleTable[static_cast<std::size_t>(r)]; }

// A default-constructed TChartRules holds every rule's default.
static_assert(TChartRules{}.Transformations ==
              static_cast<TransformationRule>(RuleInfo(ChartRule::Transformations).Default));
static_assert(TChartRules{}.LeapMonth == static_cast<LeapMonthRule>(RuleInfo(ChartRule::LeapMonth).Default));
static_assert(TChartRules{}.LateZi == static_cast<LateZiRule>(RuleInfo(ChartRule::LateZi).Default));

// A person's own choices: each rule either chosen or left to the choices in use
// (the window's settings, or the defaults on the command line).
struct TRuleOverrides {
    std::array<std::optional<std::uint8_t>, ChartRuleCount> Choice;

    bool Empty() const
    {
        for (const auto& c : Choice)
            if (c) return false;
        return true;
    }
    friend bool operator==(const TRuleOverrides&, const TRuleOverrides&) = default;
};

// `base` with the rules that `overrides` chooses replaced by its choices.
TChartRules WithOverrides(TChartRules base, const TRuleOverrides& overrides);

// The index of the value chosen for rule `r`.
std::uint8_t ChoiceOf(const TChartRules& rules, ChartRule r);
// Chooses value `index` of rule `r`; an index beyond the rule's values is ignored.
void SetChoice(TChartRules& rules, ChartRule r, std::uint8_t index);
// The name of the value chosen for rule `r`, such as "zhongzhou".
std::string_view ChoiceName(const TChartRules& rules, ChartRule r);

// The index of the value named `name` of rule `r`; nothing for a name it lacks.
std::optional<std::uint8_t> RuleValueIndex(ChartRule r, std::string_view name);
// The value names of rule `r`, for messages: "next, same, split".
std::string RuleValueNames(ChartRule r);
// The same as a choice, for "give ..." in messages: "next, same or split".
std::string RuleValueChoices(ChartRule r);

// Why rule `r` cannot be chosen for a chart on the earth plate, which shows the
// main stars only: the table of the four transformations does not apply to it
// ("--transformations does not apply to an earth-plate chart, which shows no
// transformations"); empty for a rule that bears on it.
std::string EarthPlateRuleProblem(ChartRule r);

// Why the rules chosen for one chart (those `chosen` holds, not those left to
// the choices in use) cannot stand, in ziwei-cli's words: a value that is none
// of its rule's ("--leap-month 200 is not valid: give next, same or split"),
// or a rule chosen for an earth-plate chart that does not bear on it (see
// EarthPlateRuleProblem); empty when they stand.
std::string ChosenRulesProblem(const TRuleOverrides& chosen, bool earthPlate);

// The short forms of the choices that differ from the defaults, after "流派："
// and parted by "　", such as "流派：中州四化　夜子作次日"; empty when every
// choice is the default. A window in another language gives `say`, which
// returns each of those texts in its language.
std::string NonDefaultRulesText(const TChartRules& rules, std::string (*say)(std::string_view) = nullptr);

}  // namespace ziwei
