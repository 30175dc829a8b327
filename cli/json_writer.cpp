#include "cli/json_writer.h"

#include <array>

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

bool NeedsEscape(char c) { return EscapeLetter[static_cast<unsigned char>(c)] != 0; }

// The position of the first byte of s[from..] that needs an escape, or the
// size of `s`. Chart texts run for hundreds of bytes between their line
// breaks, so they are scanned sixteen bytes at a time.
std::size_t NextEscape(std::string_view s, std::size_t from)
{
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        // A byte is a control character when the unsigned minimum of it and
        // 0x1F is the byte itself.
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                         _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (i < s.size() && !NeedsEscape(s[i])) ++i;
    return i;
}

}  // namespace

// `"` and `\` escaped with a backslash, the control characters below U+0020
// as \b \t \n \f \r or \u00XX; every other byte is copied as it is.
void JsonWriter::PutEscaped(std::string_view s)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::size_t i = 0;
    for (;;) {
        const std::size_t next = NextEscape(s, i);
        Put(s.substr(i, next - i));
        if (next == s.size()) return;
        const unsigned char c = static_cast<unsigned char>(s[next]);
        const char letter = EscapeLetter[c];
        if (letter == 'u') {
            const char escape[6] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
            Put(std::string_view(escape, 6));
        } else {
            const char escape[2] = {'\\', letter};
            Put(std::string_view(escape, 2));
        }
        i = next + 1;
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
            out += "\xEF\xBF\xBD";   // U+FFFD for the byte that starts no sequence
            ++i;
        }
    }
    return out;
}

}  // namespace ziwei::cli
