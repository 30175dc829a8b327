// The clock-time grammar of --clock and the clock dialog: any bytes either give
// nothing or a time of day whose own HH:MM text is the input (with the leading
// zero of a one-digit hour added), and that time falls in one of the thirteen
// periods.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/birth_time.h"

using namespace ziwei;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto t = ParseClockTime(text);
    if (!t) return 0;
    if (t->Hour < 0 || t->Hour > 23 || t->Minute < 0 || t->Minute > 59) __builtin_trap();
    const std::string written = ClockTimeText(*t);
    if (written != text && written != "0" + std::string(text)) __builtin_trap();
    if (ParseClockTime(written) != t) __builtin_trap();
    const int item = HourItemOfSeconds(t->Hour * 3600 + t->Minute * 60);
    if (item < 1 || item > 13) __builtin_trap();
    return 0;
}
