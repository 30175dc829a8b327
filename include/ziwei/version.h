// The versions a chart can be traced to: the release of the library and the
// version of the chart rules it computes by.
#pragma once

#include <string_view>

namespace ziwei {

// The chart rules this library computes by. A chart computed by any release
// that names the same rules version is the same chart.
inline constexpr std::string_view ChartRulesVersion = "ver.2002.0002";

// The release of the program and of this library, such as "0.1.0".
std::string_view ProgramVersion();

}  // namespace ziwei
