#include "cli/json_writer.h"

#include <array>
#include <cstring>

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The escape of each byte that JSON does not allow bare inside a string: the
// letter after the backslash, or 'u' for the \u00XX form. 0 for every byte
// that is copied as it is.
constexpr std::array<char, 256> EscapeLetter = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = 'u';
    t['\b'] = 'b';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\f'] = 'f';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

}  // namespace

// `"` and `\` escaped with a backslash, the control characters below U+0020
// as \b \t \n \f \r or \u00XX; every other byte is copied as it is. Chart
// texts run for hundreds of bytes between their line breaks, so they are
// copied sixteen bytes at a time, stopping only at a byte to escape.
void JsonWriter::PutEscaped(std::string_view s)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // Room for one step: a sixteen-byte store, or up to fifteen plain bytes
    // and the longest escape (six bytes).
    constexpr std::size_t StepRoom = 15 + 6 + 1;
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end) {
        if (Room() < StepRoom) Spill();
#if defined(__SSE2__)
        if (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cur_), v);
            // A byte is a control character when the unsigned minimum of it
            // and 0x1F is the byte itself.
            const __m128i hit = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
            const int mask = _mm_movemask_epi8(hit);
            if (mask == 0) {
                p += 16;
                cur_ += 16;
                continue;
            }
            const int clean = __builtin_ctz(static_cast<unsigned>(mask));  // bytes before the first to escape
            p += clean;
            cur_ += clean;
        }
#endif
        const unsigned char c = static_cast<unsigned char>(*p++);
        const char letter = EscapeLetter[c];
        if (letter == 0) {
            *cur_++ = static_cast<char>(c);
        } else if (letter == 'u') {
            const char escape[6] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
            std::memcpy(cur_, escape, 6);
            cur_ += 6;
        } else {
            cur_[0] = '\\';
            cur_[1] = letter;
            cur_ += 2;
        }
    }
}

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
            out += "\xEF\xBF\xBD";  // U+FFFD for the byte that starts no sequence
            ++i;
        }
    }
    return out;
}

}  // namespace ziwei::cli
