#include "cli/json_writer.h"

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

namespace ziwei::cli {

namespace {

// An output stream that keeps nothing: validation only needs the verdict.
struct DiscardStream {
    using Ch = char;
    void Put(char) {}
    void Flush() {}
};

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when the
// bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view s)
{
    rapidjson::MemoryStream in(s.data(), s.size());
    DiscardStream discard;
    return rapidjson::UTF8<>::Validate(in, discard) ? in.Tell() : 0;
}

// The length of the longest well-formed UTF-8 prefix of `s`.
std::size_t WellFormedPrefix(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(s.substr(i));
        if (n == 0) break;
        i += n;
    }
    return i;
}

}  // namespace

std::string WellFormedUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t good = WellFormedPrefix(text.substr(i));
        out.append(text.substr(i, good));
        i += good;
        if (i < text.size()) {
            out += "\xEF\xBF\xBD";   // U+FFFD for the byte that starts no sequence
            ++i;
        }
    }
    return out;
}

}  // namespace ziwei::cli
