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

// Writes the escape of `c`, a byte JSON does not allow bare in a string, at
// `out`; returns its end.
inline char* WriteEscape(char* out, unsigned char c)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const char letter = EscapeLetter[c];
    if (letter == 'u') {
        const char escape[6] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
        std::memcpy(out, escape, 6);
        return out + 6;
    }
    out[0] = '\\';
    out[1] = letter;
    return out + 2;
}

}  // namespace

// `"` and `\` escaped with a backslash, the control characters below U+0020
// as \b \t \n \f \r or \u00XX; every other byte is copied as it is. Chart
// texts are long, with a CR LF every few dozen bytes, so they are taken
// sixteen bytes at a time: the bytes to escape in the sixteen are found at
// once, and the plain runs between them are copied from the input by
// sixteen-byte stores (the block has room for the overshoot, which the next
// piece overwrites). The last bytes, where such a copy would read past the
// input, go one by one.
void JsonWriter::PutEscaped(std::string_view s)
{
    const char* p = s.data();
    const char* const end = p + s.size();
    char* out = cur_;  // kept in a register, written back at the end
#if defined(__SSE2__)
    // Room for one step: sixteen bytes that all need the longest escape,
    // and the overshoot of the last store.
    constexpr std::size_t StepRoom = 16 * 6 + 16;
    while (end - p >= 16) {
        if (static_cast<std::size_t>(block_ + BlockSize - out) < StepRoom) {
            cur_ = out;
            Spill();
            out = cur_;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A byte is a control character when the unsigned minimum of it
        // and 0x1F is the byte itself.
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                         _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            p += 16;
            out += 16;
            continue;
        }
        if (end - p < 32) break;  // a run's sixteen-byte copy could read past the input
        unsigned done = 0;        // bytes of the sixteen written so far
        while (mask != 0) {
            const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
            mask &= mask - 1;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done)));
            out += at - done;
            // The texts break their lines with CR LF: the pair is written
            // as one piece.
            if (p[at] == '\r' && (mask & (1u << (at + 1))) != 0 && p[at + 1] == '\n') {
                std::memcpy(out, "\\r\\n", 4);
                out += 4;
                mask &= mask - 1;
                done = at + 2;
                continue;
            }
            out = WriteEscape(out, static_cast<unsigned char>(p[at]));
            done = at + 1;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done)));
        out += 16 - done;
        p += 16;
    }
#endif
    while (p < end) {
        if (static_cast<std::size_t>(block_ + BlockSize - out) < 6) {
            cur_ = out;
            Spill();
            out = cur_;
        }
        const unsigned char c = static_cast<unsigned char>(*p++);
        if (EscapeLetter[c] == 0) *out++ = static_cast<char>(c);
        else out = WriteEscape(out, c);
    }
    cur_ = out;
}

std::size_t Utf8SequenceLength(std::string_view s)
{
    rapidjson::MemoryStream in(s.data(), s.size());
    DiscardStream discard;
    return rapidjson::UTF8<>::Validate(in, discard) ? in.Tell() : 0;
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
