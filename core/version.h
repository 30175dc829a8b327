// The versions a chart can be traced to: the program's own release and the
// version of the chart rules it computes by, which the main window's caption
// and the title of every saved HTML page carry.
#pragma once

#include <string>
#include <string_view>

#include "ziwei/version.h"

namespace ziwei {

// ChartRulesVersion and ProgramVersion are declared in ziwei/version.h.

// What `program --version` prints: "<program> <release>" and, on a second
// line, "chart rules <rules version>"; no line break at the end.
std::string VersionText(std::string_view program);

}  // namespace ziwei
