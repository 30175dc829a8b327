// The versions a chart can be traced to: the program's own release and the
// version of the chart rules it computes by, which the main window's caption
// and the title of every saved HTML page carry.
#pragma once

#include <string>
#include <string_view>

namespace ziwei {

// The chart rules this core computes by. A chart computed by any release that
// names the same rules version is the same chart.
inline constexpr std::string_view ChartRulesVersion = "ver.2002.0002";

// The release of the program and of this library, such as "0.1.0".
std::string_view ProgramVersion();

// What `program --version` prints: "<program> <release>" and, on a second
// line, "chart rules <rules version>"; no line break at the end.
std::string VersionText(std::string_view program);

}  // namespace ziwei
