// The date and hour grammars of ziwei-cli with date completion. The first
// byte picks the date forms and the calendar, the rest is the typed text.
// Every text either gives a valid value or a UsageError; a completed lunar
// date must come back the same from its Gregorian date.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/cli_args.h"
#include "core/date_entry.h"

using namespace ziwei;
using namespace ziwei::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const unsigned forms = (mode & (YearForm | YearMonthForm | FullDateForm)) != 0
                               ? mode & (YearForm | YearMonthForm | FullDateForm)
                               : FullDateForm;
    const bool lunar = (mode & 0x10) != 0;
    const bool leap = (mode & 0x20) != 0;
    try {
        const DateParts d = ParseDateParts(text, "--birth", forms);
        if (d.Count < 1 || d.Count > 3 || (forms & (1u << d.Count)) == 0) __builtin_trap();
        if (d.Count == 3) {
            const TDateAnswer a = CompleteTypedDate(d, lunar, leap, "--birth");
            const auto back = CompleteGregorianDate(a.GC);
            if (!back || !(back->LC == a.LC) || back->DayGon != a.DayGon || back->DayJi != a.DayJi) __builtin_trap();
        }
    } catch (const UsageError&) {
    }
    try {
        const std::uint8_t item = ParseHour(text, "--hour", "--hour-item");
        if (item < 1 || item > 13) __builtin_trap();
    } catch (const UsageError&) {
    }
    try {
        const std::uint8_t item = ParseHourItemNumber(text, "--hour-item");
        if (item < 1 || item > 13) __builtin_trap();
    } catch (const UsageError&) {
    }
    return 0;
}
