// A streaming JSON writer that appends compact JSON (no blanks, no line
// breaks) to a string. Batch runs write one chart document per input line,
// some ten to twenty kilobytes each, so the documents are written straight
// into the output buffer instead of being built as a tree first.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ziwei::cli {

// Writes into `out` from its current end. The string is grown ahead in large
// steps and trimmed to the bytes written when the writer goes out of scope,
// so nothing else may append to `out` while the writer lives.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out), len_(out.size()) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    ~JsonWriter() { out_.resize(len_); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The key of the next member of the current object. Keys are the
    // program's own names (ASCII letters), written without escaping.
    void Key(std::string_view key);

    void String(std::string_view s);
    void Int(long long v);
    void Bool(bool v);
    void Null();

    // Key and value in one call.
    template <class T>
    void Member(std::string_view key, const T& value)
    {
        Key(key);
        Value(value);
    }
    void NullMember(std::string_view key)
    {
        Key(key);
        Null();
    }

private:
    void Value(std::string_view s) { String(s); }
    void Value(const std::string& s) { String(s); }
    void Value(const char* s) { String(s); }
    void Value(bool v) { Bool(v); }
    void Value(int v) { Int(v); }
    void Value(unsigned v) { Int(v); }
    void Value(long long v) { Int(v); }
    void Value(std::uint8_t v) { Int(v); }
    void Value(std::uint16_t v) { Int(v); }

    // Room for `n` more bytes at the end of what has been written.
    char* Room(std::size_t n)
    {
        if (len_ + n > out_.size()) Grow(n);
        return out_.data() + len_;
    }
    void Grow(std::size_t n);
    void Put(char c)
    {
        *Room(1) = c;
        ++len_;
    }
    void Put(std::string_view s)
    {
        std::memcpy(Room(s.size()), s.data(), s.size());
        len_ += s.size();
    }

    void BeforeValue();
    void Open(char c);
    void Close(char c);
    void Escaped(std::string_view s);

    static constexpr std::size_t MaxDepth = 16;
    std::string& out_;
    std::size_t len_;                        // bytes of out_ in use
    std::array<bool, MaxDepth> hasItem_{};   // per open level: a member or element was written
    std::size_t depth_ = 0;
    bool afterKey_ = false;
};

// Appends one JSON document, written by `write(JsonWriter&)`, and a line feed.
template <class WriteDocument>
void AppendJsonLine(std::string& out, WriteDocument&& write)
{
    {
        JsonWriter w(out);
        write(w);
    }
    out += '\n';
}

}  // namespace ziwei::cli
