// The options that choose a school's reading of the disputed rules:
// --transformations, --leap-month and --late-zi. `ziwei-cli chart` (and its
// batch lines) and `people add|edit` declare and read them alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/chart_rules.h"

namespace CLI {
class App;
}  // namespace CLI

namespace ziwei::cli {

// Where the typed values of the rule options go, in the order of ChartRuleTable.
using RuleOptionValues = std::array<std::string*, ChartRuleCount>;

// Declares the rule options on `app`. For a person's own choices,
// `forPerson`, an empty value leaves the rule to the choices in use.
void AddRuleOptions(CLI::App& app, const RuleOptionValues& v, bool forPerson = false);

// The rule options of a partner's birth: each rule's option with --with- in
// place of its leading --, such as --with-late-zi, by the order of
// ChartRuleTable.
inline constexpr std::array<std::string_view, ChartRuleCount> PartnerRuleOptions{"--with-transformations",
                                                                                 "--with-leap-month", "--with-late-zi"};
// Declares the partner's rule options on `app`; left out, a rule follows the
// chart's own choice.
void AddPartnerRuleOptions(CLI::App& app, const RuleOptionValues& v);

// The index of value `text` of rule `r`; UsageError listing the rule's values
// when it has no value of that name, naming `option` (by default the rule's
// own option).
std::uint8_t ParseRuleValue(ChartRule r, std::string_view text, std::string_view option = {});

// Sets the rules whose options were given (given(option name) says which)
// from their typed values, leaving the others as they are.
template <class Given>
void ApplyRuleOptions(const std::array<const std::string*, ChartRuleCount>& values, Given given, TChartRules& rules)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto r = static_cast<ChartRule>(k);
        if (given(RuleInfo(r).Option)) SetChoice(rules, r, ParseRuleValue(r, *values[k]));
    }
}

// A person's own choices from the rule options given: a value sets the rule,
// an empty value leaves it to the choices in use; rules not given keep their
// entry in `overrides`.
template <class Given>
void ApplyPersonRuleOptions(const std::array<const std::string*, ChartRuleCount>& values, Given given,
                            TRuleOverrides& overrides)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const auto r = static_cast<ChartRule>(k);
        if (!given(RuleInfo(r).Option)) continue;
        if (values[k]->empty()) overrides.Choice[k].reset();
        else overrides.Choice[k] = ParseRuleValue(r, *values[k]);
    }
}

// The rule option that `word` (such as "--late-zi" or "--late-zi=next-day")
// names; nothing for any other word.
std::optional<ChartRule> RuleOptionOfWord(std::string_view word);

}  // namespace ziwei::cli
