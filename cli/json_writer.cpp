#include "cli/json_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace ziwei::cli {

void JsonWriter::Grow(std::size_t n)
{
    // The string's own capacity doubles as it grows; the slack only saves
    // calls here, and is trimmed again when the writer ends.
    out_.resize(len_ + n + 4096);
}

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) {
        if (hasItem_[depth_ - 1]) Put(',');
        hasItem_[depth_ - 1] = true;
    }
}

void JsonWriter::Open(char c)
{
    BeforeValue();
    if (depth_ == MaxDepth) throw std::logic_error("JSON nested too deeply");
    Put(c);
    hasItem_[depth_++] = false;
}

void JsonWriter::Close(char c)
{
    if (depth_ == 0) throw std::logic_error("JSON closed more often than opened");
    --depth_;
    Put(c);
}

void JsonWriter::String(std::string_view s)
{
    BeforeValue();
    Escaped(s);
}

void JsonWriter::Int(long long v)
{
    BeforeValue();
    char* p = Room(24);
    len_ += static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p);
}

void JsonWriter::Bool(bool v)
{
    BeforeValue();
    Put(v ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::Null()
{
    BeforeValue();
    Put(std::string_view("null"));
}

namespace {

// Byte classes for writing strings: plain ASCII copied as it is, ASCII that
// needs an escape, the lead bytes of two-, three- and four-byte UTF-8
// sequences, and bytes that cannot start a well-formed sequence.
enum ByteClass : std::uint8_t { Plain, Escape, Lead2, Lead3, Lead4, Invalid };

constexpr std::array<std::uint8_t, 256> MakeByteClasses()
{
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        if (b < 0x20 || b == '"' || b == '\\') t[b] = Escape;
        else if (b < 0x80) t[b] = Plain;
        else if (b >= 0xC2 && b <= 0xDF) t[b] = Lead2;
        else if (b >= 0xE0 && b <= 0xEF) t[b] = Lead3;
        else if (b >= 0xF0 && b <= 0xF4) t[b] = Lead4;
        else t[b] = Invalid;
    }
    return t;
}
constexpr std::array<std::uint8_t, 256> ByteClasses = MakeByteClasses();

// Length of the well-formed UTF-8 sequence of class `cls` that starts at
// s[i]; 0 when the bytes there are not well-formed (overlong forms and
// surrogates included).
inline std::size_t Utf8SequenceLength(std::string_view s, std::size_t i, std::uint8_t cls)
{
    const std::size_t len = cls == Lead2 ? 2 : cls == Lead3 ? 3 : cls == Lead4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const auto cont = [](unsigned b) { return (b & 0xC0) == 0x80; };
    const unsigned lead = byte(0);
    const unsigned second = byte(1);
    if (!cont(second)) return 0;
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second > 0x9F) return 0;   // surrogate
    if (lead == 0xF0 && second < 0x90) return 0;   // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;   // beyond U+10FFFF
    for (std::size_t k = 2; k < len; ++k)
        if (!cont(byte(k))) return 0;
    return len;
}

}  // namespace

void JsonWriter::Key(std::string_view key)
{
    BeforeValue();
    char* p = Room(key.size() + 3);
    *p++ = '"';
    std::memcpy(p, key.data(), key.size());
    p += key.size();
    *p++ = '"';
    *p = ':';
    len_ += key.size() + 3;
    afterKey_ = true;
}

// Writes `s` as a JSON string. Text the program composed is valid UTF-8; text
// echoed from the input may not be, and each byte that does not belong to a
// well-formed sequence becomes U+FFFD so that the output stays valid JSON.
void JsonWriter::Escaped(std::string_view s)
{
    static constexpr char Hex[] = "0123456789abcdef";
    // Every input byte becomes at most six output bytes ("\u001f", "\ufffd").
    char* const start = Room(6 * s.size() + 2);
    char* p = start;
    *p++ = '"';
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::uint8_t cls = ByteClasses[c];
        if (cls == Plain) {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        if (cls != Escape) {
            if (const std::size_t len = Utf8SequenceLength(s, i, cls)) {
                for (const std::size_t end = i + len; i < end; ++i) *p++ = s[i];
                continue;
            }
        }
        *p++ = '\\';
        switch (c) {
        case '"': *p++ = '"'; break;
        case '\\': *p++ = '\\'; break;
        case '\n': *p++ = 'n'; break;
        case '\r': *p++ = 'r'; break;
        case '\t': *p++ = 't'; break;
        default:
            *p++ = 'u';
            if (c >= 0x80) {
                std::memcpy(p, "fffd", 4);
            } else {
                p[0] = '0';
                p[1] = '0';
                p[2] = Hex[c >> 4];
                p[3] = Hex[c & 0xF];
            }
            p += 4;
        }
        ++i;
    }
    *p++ = '"';
    len_ += static_cast<std::size_t>(p - start);
}

}  // namespace ziwei::cli
