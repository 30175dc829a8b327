// A line of a people import, any bytes: it is either read as a person the
// book would store or refused with one UsageError, however deeply it nests
// and whatever members it repeats.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/cli_args.h"
#include "cli/people_json.h"
#include "core/places.h"
#include "store/people_book.h"

using namespace ziwei;

// The gazetteer is read once, before the first input, so that its loading
// is not counted against the time an input may take.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)Gazetteer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    try {
        const store::TPerson p = cli::ReadPersonJson(line);
        if (!store::PersonProblem(p).empty()) __builtin_trap();
    } catch (const cli::UsageError&) {
    }
    return 0;
}
