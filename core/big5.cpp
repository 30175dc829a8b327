#include "core/big5.h"

#include <iconv.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace ziwei {

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// The UTF-8 sequence starting at `p` (at most four bytes), for error messages.
std::string SequenceAt(const char* p, std::size_t left)
{
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(*p);
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    return std::string(p, std::min(n, left));
}

// The offset of the first Unicode tag character (U+E0000..U+E007F, UTF-8
// F3 A0 80 80 .. F3 A0 81 BF) in `utf8`, or npos. The C library's CP950
// converter skips these without a word, so they are looked for beforehand.
std::size_t FindTagCharacter(std::string_view utf8)
{
    for (std::size_t at = utf8.find('\xF3'); at != std::string_view::npos; at = utf8.find('\xF3', at + 1)) {
        if (at + 3 < utf8.size() && utf8[at + 1] == '\xA0' && (utf8[at + 2] == '\x80' || utf8[at + 2] == '\x81'))
            return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string ToBig5(std::string_view utf8)
{
    IconvHandle cd(iconv_open("CP950", "UTF-8"));
    if (cd.get() == reinterpret_cast<iconv_t>(-1))
        throw Big5Error(std::string("Big5 conversion unavailable: ") + std::strerror(errno));

    if (const std::size_t at = FindTagCharacter(utf8); at != std::string_view::npos)
        throw Big5Error("text cannot be written in Big5: \"" + SequenceAt(utf8.data() + at, utf8.size() - at) +
                        "\" at byte " + std::to_string(at));

    std::string out(utf8.size() + 8, '\0');  // Big5 never needs more bytes than UTF-8
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd.get(), &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
            const std::size_t at = utf8.size() - inLeft;
            if (errno == EILSEQ)
                throw Big5Error("text cannot be written in Big5: \"" + SequenceAt(in, inLeft) + "\" at byte " +
                                std::to_string(at));
            if (errno == EINVAL) throw Big5Error("text is not valid UTF-8: it ends inside a character");
            throw Big5Error(std::string("Big5 conversion failed: ") + std::strerror(errno));
        }
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::size_t Big5Length(std::string_view utf8) { return ToBig5(utf8).size(); }

}  // namespace ziwei
