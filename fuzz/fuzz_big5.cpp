// The Big5 conversion: any bytes are either refused with Big5Error or turned
// into Big5 that reads back as exactly the text given, so that no character
// is ever dropped or replaced without a word.
#include <iconv.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/big5.h"

using namespace ziwei;

namespace {

std::string FromBig5(const std::string& big5)
{
    static const iconv_t cd = iconv_open("UTF-8", "CP950");
    std::string out(big5.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(big5.data());
    std::size_t inLeft = big5.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) __builtin_trap();
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string big5;
    try {
        big5 = ToBig5(text);
    } catch (const Big5Error&) {
        return 0;
    }
    if (FromBig5(big5) != text) __builtin_trap();
    return 0;
}
