// Compact JSON written straight into an output string through RapidJSON's
// streaming writer. Batch runs write one chart document per input line, some
// ten to twenty kilobytes each, so documents are streamed rather than built
// as a tree first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/writer.h>

namespace ziwei::cli {

// RapidJSON output stream that appends to a std::string.
class StringSink {
public:
    using Ch = char;
    explicit StringSink(std::string& out) : out_(out) {}
    void Put(char c) { out_.push_back(c); }
    void Flush() {}

private:
    std::string& out_;
};

// Writes one JSON value (usually an object) into `out`, after what is there.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : sink_(out), writer_(sink_) {}

    void BeginObject() { writer_.StartObject(); }
    void EndObject() { writer_.EndObject(); }
    void BeginArray() { writer_.StartArray(); }
    void EndArray() { writer_.EndArray(); }

    // The key of the next member of the current object.
    void Key(std::string_view key) { writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }
    // A string value. Text the program composed is valid UTF-8; text echoed
    // from the input may not be, and each byte that does not belong to a
    // well-formed sequence is written as U+FFFD so the output stays valid JSON.
    void String(std::string_view s);
    void Int(long long v) { writer_.Int64(v); }
    void Bool(bool v) { writer_.Bool(v); }
    void Null() { writer_.Null(); }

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

    StringSink sink_;
    rapidjson::Writer<StringSink> writer_;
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
