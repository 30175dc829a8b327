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

void JsonWriter::String(std::string_view s)
{
    std::size_t good = WellFormedPrefix(s);
    if (good == s.size()) {
        writer_.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        return;
    }
    std::string repaired(s.substr(0, good));
    while (good < s.size()) {
        repaired += "\xEF\xBF\xBD";   // U+FFFD for the byte that starts no sequence
        const std::string_view rest = s.substr(good + 1);
        const std::size_t n = WellFormedPrefix(rest);
        repaired.append(rest.substr(0, n));
        good += 1 + n;
    }
    writer_.String(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()));
}

}  // namespace ziwei::cli
