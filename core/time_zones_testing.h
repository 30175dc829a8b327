// The time-zone database's source reader on a text in memory, for tests and
// fuzzing. Not for use outside the core and its tests.
#pragma once

#include <string>
#include <string_view>

namespace ziwei::detail {

// Why `text`, read as the database's source text (tzdata.zi), is not whole
// and sane, naming the line; empty when it is.
std::string TimeZoneSourceProblem(std::string_view text);

}  // namespace ziwei::detail
