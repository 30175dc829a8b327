#include "cli/rule_options.h"

#include <CLI/CLI.hpp>

#include "cli/cli_args.h"

namespace ziwei::cli {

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

std::uint8_t ParseRuleValue(ChartRule r, std::string_view text)
{
    if (const auto index = RuleValueIndex(r, text)) return *index;
    throw UsageError(std::string(RuleInfo(r).Option) + " \"" + Printable(text) + "\" is not valid: give " +
                     RuleValueChoices(r));
}

std::optional<ChartRule> RuleOptionOfWord(std::string_view word)
{
    const std::string_view name = word.substr(0, word.find('='));
    for (std::size_t k = 0; k < ChartRuleCount; ++k)
        if (ChartRuleTable[k].Option == name) return static_cast<ChartRule>(k);
    return std::nullopt;
}

}  // namespace ziwei::cli
