/*
 * Declares the rule options for a chart, a person or a partner from ChartRuleTable, and turns
 * typed values and option words back into rules. Position k means the same rule in the table, in
 * the value pointers and in PartnerRuleOptions.
 */
#include "cli/rule_options.h"

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"

namespace ziwei::cli {

// Compares the names after their prefixes at compile time: "--with-late-zi" without 7 characters
// and "--late-zi" without 2 both give "late-zi". A reordered or renamed rule thus fails to build.
static_assert([] {
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (PartnerRuleOptions[k].substr(7) != ChartRuleTable[k].Option.substr(2)) return false;
    return true;
}());

// Parsing stores through the pointers in `v`, so the strings they point to must live until then.
void AddRuleOptions(CLI::App& app, const RuleOptionValues& v, bool forPerson)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const TRuleInfo& info = ChartRuleTable[k];
        const std::string values = RuleValueNames(static_cast<ChartRule>(k));
        app.add_option(std::string(info.Option), *v[k],
                       std::string(info.Help) + ": " + values +
                           (forPerson ? std::string(" for this person, or \"\" to follow the settings in use")
                                      : " (default: " + std::string(info.Values[info.Default].Name) + ")"))
            ->type_name("RULE");
    }
}

void AddPartnerRuleOptions(CLI::App& app, const RuleOptionValues& v)
{
    for (std::size_t k = 0; k < ChartRuleCount; ++k) {
        const TRuleInfo& info = ChartRuleTable[k];
        app.add_option(std::string(PartnerRuleOptions[k]), *v[k],
                       "the partner's " + std::string(info.Option.substr(2)) +
                           " rule: " + RuleValueNames(static_cast<ChartRule>(k)) + " (default: the chart's own)")
            ->type_name("RULE");
    }
}

std::uint8_t ParseRuleValue(ChartRule r, std::string_view text, std::string_view option)
{
    if (const auto index = RuleValueIndex(r, text)) return *index;
    throw UsageError(std::string(option.empty() ? RuleInfo(r).Option : option) + " \"" + Printable(text) +
                     "\" is not valid: give " + RuleValueChoices(r));
}

std::optional<ChartRule> RuleOptionOfWord(std::string_view word)
{
    // Without "=", find returns npos and substr keeps the whole word.
    const std::string_view name = word.substr(0, word.find('='));
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (ChartRuleTable[k].Option == name) return static_cast<ChartRule>(k);
    return std::nullopt;
}

}  // namespace ziwei::cli
