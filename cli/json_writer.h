// Compact JSON streamed into an output string. Batch runs write one chart
// document per input line, some ten kilobytes each, for millions of lines, so
// a document is written piece by piece without a tree: keys and punctuation
// are copied as they are, numbers are formatted in place, and only string
// values are scanned for characters to escape. Once the output string has
// grown to the size of a document, writing one allocates nothing.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/short_copy.h"

namespace ziwei::cli {

// `text` with every byte that does not belong to a well-formed UTF-8 sequence
// replaced by U+FFFD: for text echoed from the input into JSON, which must be
// valid UTF-8. The program's own texts are valid UTF-8 already.
std::string WellFormedUtf8(std::string_view text);
// The length of the well-formed UTF-8 sequence at the start of `s`; 0 when
// the bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view s);

// Writes JSON values into `out`, inserting the commas between the members of
// an object and the elements of an array. Pieces are gathered in a block of
// the writer's own and appended to `out` a block at a time; Finish() appends
// the rest.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The key of the next member of the current object: one of this
    // program's own names, which hold no character that JSON escapes.
    void Key(std::string_view key)
    {
        if (Room() < key.size() + 4) Spill();
        if (needComma_) *cur_++ = ',';
        *cur_++ = '"';
        Copy(key);
        *cur_++ = '"';
        *cur_++ = ':';
        needComma_ = false;
    }
    // A string value; valid UTF-8 (see WellFormedUtf8 for echoed input).
    void String(std::string_view s)
    {
        BeforeValue();
        Put('"');
        PutEscaped(s);
        Put('"');
    }
    // A string value that is one of this program's own names (a star,
    // palace or stem name, a date in digits), which holds no character that
    // JSON escapes: copied without looking for one.
    void Name(std::string_view s)
    {
        BeforeValue();
        if (Room() < s.size() + 2) {
            Spill();
            if (s.size() + 2 > BlockSize) {
                // Longer than any name: written the long way.
                Put('"');
                PutEscaped(s);
                Put('"');
                return;
            }
        }
        *cur_++ = '"';
        Copy(s);
        *cur_++ = '"';
    }
    // A string value whose content is escaped already, such as chart texts
    // composed with JSON's escapes for their line breaks: copied as it is.
    void EscapedString(std::string_view s)
    {
        BeforeValue();
        Put('"');
        Put(s);
        Put('"');
    }
    void NameMember(std::string_view key, std::string_view name)
    {
        Key(key);
        Name(name);
    }
    void Int(long long v)
    {
        BeforeValue();
        if (Room() < 24) Spill();
        cur_ = std::to_chars(cur_, cur_ + 24, v).ptr;
    }
    void Bool(bool v)
    {
        BeforeValue();
        Put(v ? std::string_view("true") : std::string_view("false"));
    }
    // The shortest decimal form that reads back as the same double, with a
    // fraction part so that it reads as a real number (121.0, not 121).
    void Double(double v)
    {
        BeforeValue();
        if (Room() < 32) Spill();
        char* end = std::to_chars(cur_, cur_ + 30, v).ptr;
        if (std::string_view(cur_, static_cast<std::size_t>(end - cur_)).find_first_of(".en") ==
            std::string_view::npos) {
            *end++ = '.';
            *end++ = '0';
        }
        cur_ = end;
    }
    void Null()
    {
        BeforeValue();
        Put("null");
    }
    // A value that is already JSON, such as a name quoted once for every chart.
    void Raw(std::string_view json)
    {
        BeforeValue();
        Put(json);
    }

    // The start of an object or array that is already JSON text and ends
    // open, such as "a":{"b":1,"c":{ with the members of "c" to follow.
    void RawOpen(std::string_view json)
    {
        BeforeValue();
        Put(json);
        needComma_ = false;
    }

    // Members of the current object that are already JSON text, such as
    // "a":1,"b":2, written once and kept.
    void RawMembers(std::string_view json)
    {
        BeforeValue();
        Put(json);
    }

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

    // Appends what is still gathered to the output.
    void Finish() { Spill(); }

    // Writing through a pointer of the caller's own, for loops that write
    // many short pieces: a pointer in a local variable stays in a register,
    // where the writer's own is read back from memory after every byte stored
    // (a stored char may alias anything). Position() gives the write
    // position, Append() writes a piece there and returns the position after
    // it, and SetPosition() gives the position back to the writer, telling
    // whether values were written in the current object or array; no other
    // call of the writer comes in between. The caller writes the commas
    // between its values.
    char* Position() const { return cur_; }
    char* Append(char* p, std::string_view piece)
    {
        if (static_cast<std::size_t>(block_ + BlockSize - p) >= piece.size()) return CopyShort(p, piece);
        cur_ = p;
        Put(piece);
        return cur_;
    }
    char* Append(char* p, char c)
    {
        if (p != block_ + BlockSize) {
            *p = c;
            return p + 1;
        }
        cur_ = p;
        Put(c);
        return cur_;
    }
    void SetPosition(char* p, bool wroteValues)
    {
        cur_ = p;
        if (wroteValues) needComma_ = true;
    }

private:
    static constexpr std::size_t BlockSize = 8192;

    std::size_t Room() const { return static_cast<std::size_t>(block_ + BlockSize - cur_); }
    void Spill()
    {
        out_.append(block_, static_cast<std::size_t>(cur_ - block_));
        cur_ = block_;
    }
    // Copies `s` into the block, which has room for it.
    void Copy(std::string_view s) { cur_ = CopyShort(cur_, s); }
    void Put(char c)
    {
        if (cur_ == block_ + BlockSize) Spill();
        *cur_++ = c;
    }
    void Put(std::string_view s)
    {
        if (Room() < s.size()) {
            Spill();
            if (s.size() > BlockSize) {
                out_.append(s);
                return;
            }
        }
        Copy(s);
    }
    void PutEscaped(std::string_view s);

    void BeforeValue()
    {
        if (needComma_) Put(',');
        needComma_ = true;
    }
    void Open(char c)
    {
        BeforeValue();
        Put(c);
        needComma_ = false;
    }
    void Close(char c)
    {
        Put(c);
        needComma_ = true;
    }

    void Value(std::string_view s) { String(s); }
    void Value(const std::string& s) { String(s); }
    void Value(const char* s) { String(s); }
    void Value(bool v) { Bool(v); }
    void Value(int v) { Int(v); }
    void Value(unsigned v) { Int(v); }
    void Value(long long v) { Int(v); }
    void Value(std::uint8_t v) { Int(v); }
    void Value(std::uint16_t v) { Int(v); }
    void Value(double v) { Double(v); }

    std::string& out_;
    char block_[BlockSize];
    char* cur_ = block_;
    bool needComma_ = false;  // a value has been written in the current object or array
};

// Appends one JSON document, written by `write(JsonWriter&)`, and a line feed.
// Should writing fail, `out` is left as it was.
template <class WriteDocument>
void AppendJsonLine(std::string& out, WriteDocument&& write)
{
    const std::size_t start = out.size();
    try {
        JsonWriter w(out);
        write(w);
        w.Finish();
        out += '\n';
    } catch (...) {
        out.resize(start);
        throw;
    }
}

}  // namespace ziwei::cli
