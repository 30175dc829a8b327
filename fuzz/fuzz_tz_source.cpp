// The time-zone database's source reader (tzdata.zi): any bytes are either
// taken whole or refused with one line naming the file, without overflow or
// runaway memory; a taken text ends with a line break, and without it (its
// last line not blank) is refused as cut short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/time_zones_testing.h"

using ziwei::detail::TimeZoneSourceProblem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string problem = TimeZoneSourceProblem(text);
    if (!problem.empty()) {
        if (!problem.starts_with("tzdata.zi ") || problem.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    if (text.empty() || text.back() != '\n') __builtin_trap();
    if (size >= 2 && text[size - 2] != '\n' && TimeZoneSourceProblem(text.substr(0, size - 1)).empty())
        __builtin_trap();
    return 0;
}
