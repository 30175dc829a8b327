// The batch-line splitter. Whatever it splits a line into must split back into
// the same words once each word is written in single quotes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch_line.h"
#include "cli/cli_args.h"

using namespace ziwei::cli;

namespace {

std::string SingleQuoted(const std::string& word)
{
    std::string out = "'";
    for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    try {
        words = SplitShellWords(line);
    } catch (const UsageError&) {
        return 0;
    }
    std::string again;
    for (const std::string& w : words) again += SingleQuoted(w) + " ";
    if (SplitShellWords(again) != words) __builtin_trap();
    return 0;
}
