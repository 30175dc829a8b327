/*
 * Gives the release text from ZIWEI_VERSION and joins it with the chart rules version.
 */
#include "core/version.h"

namespace ziwei {

std::string_view ProgramVersion() { return ZIWEI_VERSION; }

std::string VersionText(std::string_view program)
{
    std::string text(program);
    (text += ' ') += ProgramVersion();
    (text += "\nchart rules ") += ChartRulesVersion;
    return text;
}

}  // namespace ziwei
