// Compact JSON written straight into an output string through RapidJSON's
// streaming writer. Batch runs write one chart document per input line, some
// ten to twenty kilobytes each, so documents are streamed rather than built
// as a tree first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace ziwei::cli {

// `text` with every byte that does not belong to a well-formed UTF-8 sequence
// replaced by U+FFFD: for text echoed from the input into JSON, which must be
// valid UTF-8. The program's own texts are valid UTF-8 already.
std::string WellFormedUtf8(std::string_view text);

using RapidWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes one JSON value (usually an object) through a RapidJSON writer into
// the buffer that writer was reset to.
class JsonWriter {
public:
    explicit JsonWriter(RapidWriter& writer) : writer_(writer) {}

    void BeginObject() { writer_.StartObject(); }
    void EndObject() { writer_.EndObject(); }
    void BeginArray() { writer_.StartArray(); }
    void EndArray() { writer_.EndArray(); }

    // The key of the next member of the current object.
    void Key(std::string_view key) { writer_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }
    // A string value; valid UTF-8 (see WellFormedUtf8 for echoed input).
    void String(std::string_view s) { writer_.String(s.data(), static_cast<rapidjson::SizeType>(s.size())); }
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

    RapidWriter& writer_;
};

// Appends one JSON document, written by `write(JsonWriter&)`, and a line feed.
// The document is written into a buffer, through a writer, both kept from call
// to call (the writer's own nesting stack included), so a batch of charts
// allocates nothing per document once they have grown.
template <class WriteDocument>
void AppendJsonLine(std::string& out, WriteDocument&& write)
{
    thread_local rapidjson::StringBuffer buffer;
    thread_local RapidWriter writer;
    buffer.Clear();
    writer.Reset(buffer);
    JsonWriter w(writer);
    write(w);
    out.append(buffer.GetString(), buffer.GetSize());
    out += '\n';
}

}  // namespace ziwei::cli
