// The tz database's source text reader refuses a text that is not whole and
// sane, and every zone of the system's database passes the checks made as a
// zone is loaded (the compiled file against the source text).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/time_zones.h"
#include "core/time_zones_testing.h"

namespace ziwei {
namespace {

using detail::TimeZoneSourceProblem;

// A small sound source: a zone with its rules and one link.
constexpr std::string_view SoundSource =
    "# version test\n"
    "R X 1980 1985 - Ap Su>=1 2 1 D\n"
    "R X 1980 1985 - O lastSu 2 0 S\n"
    "Z Test/Zone 8:5:43 - LMT 1901\n"
    "8 X C%sT 1990 May 28 2s\n"
    "8 - CST\n"
    "L Test/Zone Test/Alias\n";

// The sound source with `from` replaced by `to` (which must be there).
std::string Damaged(std::string_view from, std::string_view to)
{
    // The copy keeps SoundSource itself unchanged, so each case starts from the sound text and
    // carries only its own damage.
    std::string text(SoundSource);
    const std::size_t at = text.find(from);
    // A pattern that no longer matches throws while the case table is being built, which ends the
    // test before any case is checked. The message names the pattern.
    if (at == std::string::npos) throw std::logic_error("not in the sound source: " + std::string(from));
    return text.replace(at, from.size(), to);
}

// The expected messages count lines from 1, the comment line included: 2 and 3 are the rules, 4 to
// 6 the zone with its continuations, 7 the link. A line added to SoundSource or moved in it shifts
// these numbers.
TEST(TimeZoneSource, RefusesATextThatIsNotWholeAndSane)
{
    // An empty answer means no problem was found. The test stops here otherwise, since a fault in
    // the base text could hide the one a case puts in.
    ASSERT_EQ(TimeZoneSourceProblem(SoundSource), "");
    const std::string sound(SoundSource);
    // Some numbers sit at the edge of integer types: 596524 hours are 2147486400 seconds, just
    // over 2^31-1, and would turn negative in 32 bits, yet must still be reported as more than a
    // day.
    struct Case {
        const char* What;
        std::string Text;
        // Matched anywhere in the answer, so a case may leave out the start of the message. An
        // empty string here would match every answer.
        const char* Problem;  // a part of the message
    };
    // clang-format off
    const Case cases[] = {
        {"no final line break", sound.substr(0, sound.size() - 1), "tzdata.zi is cut short: its last line has no line break"},
        {"cut inside a zone's line", sound.substr(0, sound.find(" 1901")), "its last line has no line break"},
        {"cut after a line with an end", sound.substr(0, sound.find("8 - CST")), "cut short: the zone Test/Zone ends on line 5, which has an UNTIL date"},
        {"a rule line inside a zone", Damaged("8 - CST\n", "R X 1990 o - Ap 1 2 1 D\n8 - CST\n"), "the zone Test/Zone ends on line 5"},
        {"empty", "", "holds no zones"},
        {"comments alone", "# version test\n\n", "holds no zones"},
        {"summer time of 25 hours", Damaged("2 1 D", "2 25 D"), "line 2 gives summer time of more than a day"},
        {"summer time of 596524 hours", Damaged("2 1 D", "2 596524 D"), "line 2 gives summer time of more than a day"},
        {"summer time of a billion hours", Damaged("2 1 D", "2 1000000000 D"), "line 2 holds a number out of range"},
        {"a fixed summer time of two days", Damaged("8 - CST", "8 48 CST"), "line 6 gives summer time of more than a day"},
        {"minutes of 75", Damaged("2 1 D", "2 1:75 D"), "line 2 holds a number out of range"},
        {"negative minutes", Damaged("8:5:43", "8:-5:43"), "line 4 does not parse"},
        {"a doubled sign", Damaged("8:5:43", "--8"), "line 4 does not parse"},
        {"an offset of 26 hours", Damaged("8 - CST", "26 - CST"), "line 6 gives an offset from UTC beyond 25 hours"},
        {"an UNTIL day of -2^31", Damaged("May 28", "May -2147483648"), "line 5 does not parse"},
        {"an UNTIL day of 32", Damaged("May 28", "May 32"), "line 5 holds a number out of range"},
        {"the 30th of February", Damaged("May 28", "F 30"), "line 5 holds a number out of range"},
        {"a weekday on day 0", Damaged("Su>=1", "Su>=0"), "line 2 holds a number out of range"},
        {"an UNTIL year of 2^63-1", Damaged("LMT 1901", "LMT 9223372036854775807"), "line 4 holds a number out of range"},
        {"an UNTIL year of 0", Damaged("LMT 1901", "LMT 0"), "line 4 holds a number out of range"},
        {"an UNTIL time of 2^31 hours", Damaged("28 2s", "28 2147483648s"), "line 5 holds a number out of range"},
        {"an UNTIL time of a fortnight", Damaged("28 2s", "28 336s"), "line 5 holds a number out of range"},
        {"UNTIL going backwards", Damaged("LMT 1901", "LMT 1995"), "line 5 ends no later than the line before it"},
        {"UNTIL standing still", Damaged("1990 May 28 2s", "1901"), "line 5 ends no later than the line before it"},
        {"a TO year before FROM", Damaged("1980 1985", "1985 1980"), "line 2 has a TO year before its FROM year"},
        {"FROM written as only", Damaged("1980 1985", "o 1985"), "line 2 does not parse"},
        {"a rule line short of a field", Damaged(" D\n", "\n"), "line 2 does not parse"},
        {"rules the text does not hold", Damaged("8 X C%sT", "8 Y C%sT"), "line 5 uses the rules Y, which it does not hold"},
        {"a link to no zone", Damaged("L Test/Zone", "L Test/Nowhere"), "line 7 links to Test/Nowhere, which is not a zone"},
        {"a name given twice", Damaged("Test/Alias", "test/zone"), "line 7 repeats the name test/zone"},
        {"a zone named twice", sound + "Z Test/Zone 8 - CST\n", "line 8 repeats the name Test/Zone"},
        {"a name out of the directory", Damaged("Z Test/Zone", "Z ../Test/Zone"), "line 4 does not parse"},
        {"a name from the root", Damaged("L Test/Zone Test/Alias", "L Test/Zone /dev/zero"), "line 7 does not parse"},
        {"a continuation without a zone", "8 - CST\n" + sound, "line 1 does not parse"},
        {"a continuation after a whole zone", sound + "8 - CST\n", "line 8 does not parse"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_NE(TimeZoneSourceProblem(c.Text).find(c.Problem), std::string::npos)
            << c.What << ": " << TimeZoneSourceProblem(c.Text);
}

// A file that cannot be opened gives an empty text, which the reader reports as holding no zones,
// so a system without the database fails the test instead of passing it.
std::string SystemSource()
{
    std::ifstream in("/usr/share/zoneinfo/tzdata.zi", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TimeZoneSource, EveryZoneOfTheSystemDatabaseLoads)
{
    const std::string text = SystemSource();
    ASSERT_EQ(TimeZoneSourceProblem(text), "");
    std::vector<std::string> zones;
    std::istringstream lines(text);
    // Zone names come from the "Z " lines; rules, links and continuations are passed over. In "Z
    // Test/Zone 8:5:43" the space after the name is at index 11, so 11 - 2 = 9 characters are
    // taken from index 2.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Z ")) zones.push_back(line.substr(2, line.find(' ', 2) - 2));
    // Without this floor, a scan that found no names would leave the loop below empty and the test
    // would pass.
    ASSERT_GT(zones.size(), 300u);
    for (const std::string& zone : zones) {
        const auto loaded = LoadTimeZone(zone);
        // Null when the zone loaded. The pointer looks into `loaded`, so it is good only within
        // this turn of the loop.
        const auto* refused = std::get_if<TTimeZoneError>(&loaded);
        // EXPECT lets the loop go on, so one run names every zone refused.
        EXPECT_EQ(refused, nullptr) << zone << ": " << (refused ? refused->Message : "");
    }
}

}  // namespace
}  // namespace ziwei
