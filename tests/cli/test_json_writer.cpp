// The JSON writer of ziwei-cli: every string comes back byte for byte through
// a JSON parser, whatever its length and wherever its special bytes fall, and
// documents are compact with commas in the right places.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "cli/json_writer.h"

using ziwei::cli::AppendJsonLine;
using ziwei::cli::JsonWriter;

namespace {

std::string StringLine(const std::string& s)
{
    std::string out;
    AppendJsonLine(out, [&](JsonWriter& w) { w.String(s); });
    return out;
}

TEST(JsonWriter, EscapesWhatJsonRequiresAndNothingElse)
{
    EXPECT_EQ(StringLine("a\"b\\c/d"), "\"a\\\"b\\\\c/d\"\n");
    EXPECT_EQ(StringLine("\r\n\t\b\f"), "\"\\r\\n\\t\\b\\f\"\n");
    EXPECT_EQ(StringLine(std::string("\x00\x01\x1a\x1c\x1f\x20\x7f", 7)),
              "\"\\u0000\\u0001\\u001A\\u001C\\u001F \x7f\"\n");
    EXPECT_EQ(StringLine("紫微 =>(化)祿"), "\"紫微 =>(化)祿\"\n");
}

TEST(JsonWriter, LongStringsRoundTripWhereverTheirSpecialBytesFall)
{
    // Special bytes at every offset of a sixteen-byte step, in strings short
    // and long, and long enough to cross the writer's blocks several times.
    const std::string specials = std::string("\"\\\r\n\x1f\x1c\x01", 7) + std::string(1, '\0');
    for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 33u, 100u, 8191u, 8192u, 8193u, 30000u}) {
        for (std::size_t step = 1; step <= 17; step += 4) {
            const char* const plain[] = {"天機", "a", "紫微 ", "bc"};
            std::string s;
            for (std::size_t i = 0; s.size() < length; ++i) {
                if (i % step == step - 1) s += specials[i % specials.size()];
                else s += plain[i % 4];
            }
            const std::string line = StringLine(s);
            SCOPED_TRACE(std::to_string(length) + " bytes, a special one every " + std::to_string(step));
            ASSERT_EQ(line.back(), '\n');
            EXPECT_EQ(line.find_first_of(std::string("\r\x01\x1f\x1c", 4) + std::string(1, '\0')), std::string::npos);
            EXPECT_EQ(nlohmann::json::parse(line).get<std::string>(), s);
        }
    }
}

TEST(JsonWriter, WritesCompactDocuments)
{
    std::string out = "before\n";
    AppendJsonLine(out, [](JsonWriter& w) {
        w.BeginObject();
        w.Member("n", -12);
        w.Member("b", true);
        w.NullMember("z");
        w.Key("list");
        w.BeginArray();
        w.Int(1);
        w.BeginObject();
        w.EndObject();
        w.BeginArray();
        w.EndArray();
        w.Raw("\"kept\"");
        w.EndArray();
        w.Key("o");
        w.BeginObject();
        w.RawMembers("\"x\":1,\"y\":2");
        w.Member("s", "t");
        w.EndObject();
        w.EndObject();
    });
    EXPECT_EQ(
        out,
        "before\n{\"n\":-12,\"b\":true,\"z\":null,\"list\":[1,{},[],\"kept\"],\"o\":{\"x\":1,\"y\":2,\"s\":\"t\"}}\n");
}

// Longitudes and other reals: the shortest text that reads back as the same
// double, always with a fraction or an exponent so that it reads as a real.
TEST(JsonWriter, WritesDoublesThatReadBackExactly)
{
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{121.0, "121.0"}, {-0.5, "-0.5"},    {121.4737, "121.4737"}, {0.1 + 0.2, "0.30000000000000004"},
                 {1e21, "1e+21"},  {-180.0, "-180.0"}};
    for (const auto& c : cases) {
        std::string out;
        AppendJsonLine(out, [&](JsonWriter& w) {
            w.BeginArray();
            w.Double(c.Value);
            w.Int(7);
            w.EndArray();
        });
        EXPECT_EQ(out, "[" + std::string(c.Text) + ",7]\n");
        EXPECT_EQ(nlohmann::json::parse(out)[0].get<double>(), c.Value) << c.Text;
    }
}

}  // namespace
