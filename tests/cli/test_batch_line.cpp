// Batch lines read by the plain-line tokeniser give the job, and so the
// output or the message, that CLI11 gives for the same line; lines it does
// not know are left to CLI11.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/batch_line.h"
#include "cli_process.h"
#include "core/big5.h"
#include "core/chart_order.h"
#include "core/engine.h"

using namespace ziwei;
using namespace ziwei::cli;

namespace {

// What a batch answers for a line read by `parse`: the chart's JSON line,
// the message of a bad line, or nothing for a blank or comment line.
template <class Parse>
std::string Answer(Parse&& parse)
{
    try {
        const std::optional<ChartJob> job = parse();
        if (!job) return "(skipped)";
        const auto chart = std::make_unique<TChart>();
        TChartTexts texts;
        ComputeChartJob(*job, *chart, texts);
        std::string out;
        AppendChartOutput(*job, *chart, texts, out);
        return out;
    } catch (const UsageError& e) {
        return std::string("error: ") + e.what();
    } catch (const ChartRequestError& e) {
        return std::string("error: ") + e.what();
    }
}

// How the plain-line reader takes a line.
enum class Read {
    Plain,  // reads it
    Cli11,  // leaves it to CLI11
    Split,  // refuses it, as its words cannot be split
};

struct LineCase {
    std::string Line;
    Read How;
};

std::vector<LineCase> Cases()
{
    const std::string longWord(60000, 'x');
    std::string manyWords;
    for (int i = 0; i < 200; ++i) manyWords += "--lunar ";
    // clang-format off
    return {
    // Every chart type and plate, lunar and leap births and targets, hour
    // names, clock hours and numbers, --format json and every --fields.
    {"--birth 1984-2-2 --hour 子 --gender male", Read::Plain},
    {"--birth 1990-8-8 --lunar --hour 亥 --gender female --type year --target 2024", Read::Plain},
    {"--birth 1990-5-8 --lunar --leap --hour-item 12 --gender f --type month --target 2023-2 --target-lunar "
     "--target-leap", Read::Plain},
    {"--birth 1950-3-3 --hour-item 5 --gender m --plate earth", Read::Plain},
    {"--birth 1950-3-3 --hour-item 5 --gender m --plate heaven --type natal", Read::Plain},
    {"--birth 1984-2-2 --hour-item 13 --gender 女 --type hour --target 2013-5-1 --target-hour-item 7", Read::Plain},
    {"--birth 1984-2-2 --hour 早子 --gender 男 --type hour --target 2013-5-1 --target-hour 午時", Read::Plain},
    {"--birth 2001-6-15 --hour 08:30 --gender male --type day --target 2030-1-1", Read::Plain},
    {"--birth 1977-11-30 --hour 夜子 --gender f --type decade --target 2001 --format json --fields texts", Read::Plain},
    {"--birth 1977-11-30 --hour 辰時 --gender f --type month --target 2020-6-6 --fields chart", Read::Plain},
    {"--birth 1977-11-30 --hour 辰 --gender f --fields all --type year --target 2000-3-1 --target-lunar", Read::Plain},
    {"\t--birth 1984-2-2   --hour 子\t--gender male  ", Read::Plain},
    {"--gender male --hour 子 --birth 1984-2-2", Read::Plain},
    // Quoted words, escapes, comments and request ids, as people and
    // scripts write them.
    {"--birth 1871-12-04 --hour '早子' --gender '男'", Read::Plain},
    {"--birth \"1984-2-2\" --hour \"子\" --gender male", Read::Plain},
    {"--birth 1984\\-2-2 --hour 子 --gender male", Read::Plain},
    {"--birth '1984'-2\"-2\" --hour 子 --gender ma'le'", Read::Plain},
    {"'--birth' 1984-2-2 \"--hour\" 子 --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male # a note", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --type year --target 20'2'\"4\"", Read::Plain},
    {"--birth 1984-2-2 --hour '夜 子' --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour \"\\子\" --gender male", Read::Plain},
    {"--birth \"1984-2-2\\\"\" --hour 子 --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --type 'year\x1B[2J'", Read::Plain},
    {"--birth 1984-2-2 --hour '子" + std::string(1, '\0') + "' --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender " + longWord, Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --id 'client 7/row 12'", Read::Plain},
    {"--id \"a \\\"quoted\\\" id\" --birth 1984-2-2 --hour 子 --gender male --type year --target 2105", Read::Plain},
    {"--id " + std::string(256, 'i') + " --birth 1984-2-2 --hour 子 --gender male", Read::Plain},
    {"--id " + std::string(257, 'i') + " --birth 1984-2-2 --hour 子 --gender male", Read::Plain},
    {"--id 'a\x01" "b' --birth 1984-2-2 --hour 子 --gender male", Read::Plain},
    {"--id a\xC2\x85" "b --birth 1984-2-2 --hour 子 --gender male", Read::Plain},
    {"--id a\xFF" "b --birth 1984-2-2 --hour 子 --gender male", Read::Plain},
    {"--id 紫微 --birth 1984-2-2 --hour 子 --gender male --output x.txt", Read::Cli11},
    {"--id '' --birth 1984-2-2 --hour 子 --gender male", Read::Cli11},
    {"--id=7 --birth 1984-2-2 --hour 子 --gender male", Read::Cli11},
    {"--id 7 --id 8 --birth 1984-2-2 --hour 子 --gender male", Read::Cli11},
    {"--id -7 --birth 1984-2-2 --hour 子 --gender male", Read::Cli11},
    // Plain lines that the shared checks refuse.
    {"--birth 1984-2-2 --hour-item 1 --gender male --type week", Read::Plain},
    {"--birth 1950-3-3 --hour-item 5 --gender m --type day", Read::Plain},
    {"--birth 1984-2-30 --hour 子 --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --format text", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --format png", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --hour-item 3 --gender male", Read::Plain},
    {"--birth 1984-2-2 --leap --hour 子 --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子", Read::Plain},
    {"--hour 子 --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --plate earth --type year", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --fields everything", Read::Plain},
    {"--birth 1984-2-2 --hour 13 --gender male", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --target 2020", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --type year --target 2105", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --type hour --target 2013-5-1", Read::Plain},
    {"--birth 1984-2-2 --hour 子 --gender male --type year --target 2013 --target-hour 午", Read::Plain},
    // Lines left to CLI11: = forms, repeated options, options the reader
    // does not know, stray words, missing or empty values, too many words.
    {"--birth=1984-2-2 --hour 子 --gender male", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --gender female", Read::Cli11},
    {"--birth 1984-2-2 --lunar --lunar --hour 子 --gender male", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --output x.txt", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --batch x.txt", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --jobs 2", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --help", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male extra", Read::Cli11},
    {"--birth 1984-2-2 --lunar 1 --hour 子 --gender male", Read::Cli11},
    {"--birth --hour 子 --gender male", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender", Read::Cli11},
    {"--birth 1984-2-2 --hour -1 --gender male", Read::Cli11},
    {"--birth 1984-2-2 --hour '-1' --gender male", Read::Cli11},
    {"--birth 1984-2-2 --hour '' --gender male", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --unknown 1", Read::Cli11},
    {"-x --birth 1984-2-2 --hour 子 --gender male", Read::Cli11},
    {"--birth 1990-1-1 --clock 08:30 --tz Asia/Taipei --longitude 121.5 --gender m", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male --encoding big5", Read::Cli11},
    {"--birth 1984-2-2 --hour 子 --gender male " + manyWords, Read::Cli11},
    {"", Read::Cli11},
    {"   ", Read::Cli11},
    {"# a comment", Read::Cli11},
    {"  '' # an empty word", Read::Cli11},
    // Lines whose words cannot be split, whichever way they are read.
    {"--birth '1984-2-2 --hour 子 --gender male", Read::Split},
    {"--birth 1984-2-2 --hour \"子 --gender male", Read::Split},
    {"--birth 1984-2-2 --hour 子 --gender \"male\\\"", Read::Split},
    {"--birth 1984-2-2 --hour 子 --gender male\\", Read::Split},
    };
    // clang-format on
}

TEST(BatchLine, PlainLinesGiveWhatCli11Gives)
{
    BatchLineParser parser;
    for (const LineCase& c : Cases()) {
        SCOPED_TRACE(::testing::PrintToString(c.Line.substr(0, 200)));
        ChartOptions plain;
        if (c.How == Read::Split) {
            EXPECT_THROW(ReadPlainBatchLine(c.Line, plain), UsageError);
        } else {
            EXPECT_EQ(ReadPlainBatchLine(c.Line, plain), c.How == Read::Plain);
        }
        const std::string viaCli11 = Answer([&] { return parser.ParseWithCli11(c.Line); });
        EXPECT_EQ(Answer([&] { return parser.Parse(c.Line); }), viaCli11);
        // A line read plainly after one read by CLI11 keeps nothing of it.
        EXPECT_EQ(Answer([&] { return parser.Parse(c.Line); }), viaCli11);
    }
}

TEST(BatchLine, WordsAreSplitAsAShellSplitsThem)
{
    struct Case {
        std::string Line;
        std::vector<std::string> Words;
    };
    // clang-format off
    const Case cases[] = {
        {" a\tb\v\fc\r", {"a", "b", "c"}},
        {"a'b c'd \"e f\"g", {"ab cd", "e fg"}},
        {"'' \"\" x''", {"", "", "x"}},
        {"'a\\b' \"a\\b\" a\\b", {"a\\b", "a\\b", "ab"}},
        {"\"\\\" \\\\ \\$ \\` \\'\"", {"\" \\ $ ` \\'"}},
        {"\\ a\\ b \\'", {" a b", "'"}},
        {"a#b '#' \\#c #d e", {"a#b", "#", "#c"}},
        {"''#x", {"#x"}},
        {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
        {std::string("a\0b '\0'", 7), {std::string("a\0b", 3), std::string(1, '\0')}},
        {"# only a comment", {}},
        {"", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Line));
        EXPECT_EQ(SplitShellWords(c.Line), c.Words);
    }
    std::string words;
    for (std::size_t i = 0; i < MaxBatchLineWords; ++i) words += "w ";
    EXPECT_EQ(SplitShellWords(words).size(), MaxBatchLineWords);
    for (const char* bad : {"a 'b", "a \"b", "a \"b\\\"", "a b\\", "'a' \"'\"'"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SplitShellWords(bad), UsageError);
    }
    EXPECT_THROW(SplitShellWords(words + "w"), UsageError);
}

TEST(BatchLine, PlainLineFillsTheOptionsGiven)
{
    ChartOptions o;
    ASSERT_TRUE(ReadPlainBatchLine("--birth 1990-5-8 --lunar --hour 亥 --gender f --type year --target 2024", o));
    EXPECT_EQ(o.Birth, "1990-5-8");
    EXPECT_EQ(o.Hour, "亥");
    EXPECT_EQ(o.Gender, "f");
    EXPECT_EQ(o.Type, "year");
    EXPECT_EQ(o.Target, "2024");
    EXPECT_TRUE(o.Lunar);
    EXPECT_FALSE(o.Leap);
    EXPECT_TRUE(o.Given("--lunar"));
    EXPECT_TRUE(o.Given("--target"));
    EXPECT_FALSE(o.Given("--leap"));
    EXPECT_FALSE(o.Given("--hour-item"));
    EXPECT_FALSE(o.Given("--no-such-option"));
}

// A line's words give the order as entered, whichever reader takes them,
// and its request is the one the order resolves to.
TEST(BatchLine, WordsGiveTheOrderAsEntered)
{
    struct Case {
        std::string Line;
        TChartOrder Order;
    };
    TChartRules lateZiNextDay;
    lateZiNextDay.LateZi = LateZiRule::NextDay;
    const auto moment = [](TEnteredDate date, int hourItem) { return TMoment{date, hourItem, std::nullopt}; };
    const TMoment none;
    // clang-format off
    const Case cases[] = {
        {"--birth 1984-2-2 --hour 子 --gender male",
         {moment({1984, 2, 2}, 1), none, ChartKind::Natal, Gender::Male, Plate::Heaven, {}, TScript::Traditional}},
        {"--birth 1990-5-8 --lunar --leap --hour-item 12 --gender f --type month --target 2023-2 --target-lunar "
         "--target-leap",
         {moment({1990, 5, 8, true, true}, 12), moment({2023, 2, 0, true, true}, 0), ChartKind::Month, Gender::Female,
          Plate::Heaven, {}, TScript::Traditional}},
        {"--birth 1984-2-2 --hour 夜子 --gender 男 --type hour --target 2013-5-1 --target-hour 午時 --late-zi next-day "
         "--script simplified",
         {moment({1984, 2, 2}, 13), moment({2013, 5, 1}, 7), ChartKind::Hour, Gender::Male, Plate::Heaven,
          lateZiNextDay, TScript::Simplified}},
        {"--birth 1977-11-30 --hour 辰 --gender f --type decade --target 2001",
         {moment({1977, 11, 30}, 5), moment({2001}, 0), ChartKind::Decade, Gender::Female, Plate::Heaven, {},
          TScript::Traditional}},
        {"--birth 1950-3-3 --hour-item 5 --gender m --plate earth",
         {moment({1950, 3, 3}, 5), none, ChartKind::Natal, Gender::Male, Plate::Earth, {}, TScript::Traditional}},
    };
    // clang-format on
    BatchLineParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const TResolveResult resolved = Resolve(c.Order);
        ASSERT_TRUE(std::holds_alternative<TResolvedOrder>(resolved)) << std::get<TOrderRefusal>(resolved).Message;
        const TChartRequest& request = std::get<TResolvedOrder>(resolved).Request;
        for (const std::optional<ChartJob>& job : {parser.Parse(c.Line), parser.ParseWithCli11(c.Line)}) {
            ASSERT_TRUE(job);
            EXPECT_TRUE(job->Order == c.Order);
            EXPECT_EQ(job->Req.B_Hr, request.B_Hr);
            EXPECT_EQ(job->Req.C_Day, request.C_Day);
            EXPECT_EQ(job->Req.C_Hr, request.C_Hr);
            EXPECT_EQ(job->Req.PType, request.PType);
            EXPECT_EQ(job->Req.Rules, request.Rules);
        }
    }
}

TEST(BatchLine, EachOptionIsRecordedUnderItsOwnName)
{
    for (std::string_view name : ChartOptionNames) {
        ChartOptions o;
        o.MarkGiven(name);
        for (std::string_view other : ChartOptionNames)
            EXPECT_EQ(o.Given(other), other == name) << name << " " << other;
    }
}

}  // namespace

namespace {

// One line of each kind through the whole program, one job and two, against
// the output kept from before the batch path was made faster: every byte of
// the documents (request, clock time, chart values, palaces, texts), the
// error object and the exit status stay as they were.
// The id a line's chart echoes and the id its error object carries are the
// one word read after --id, whatever it begins with.
TEST(BatchLine, AnIdIsReadAlikeWhetherItsLineIsAnsweredOrRefused)
{
    struct Case {
        std::string Words;              // the id's words, after a birth
        std::optional<std::string> Id;  // the id both readings give
        bool Answered = true;           // whether the line with a good birth is answered
    };
    const Case cases[] = {
        {"--id client-7", "client-7"},
        {"--id -x", "-x"},
        {"--id -", "-"},
        {"--id --", "--"},
        {"--id -h", "-h"},
        {"--id '-x y'", "-x y"},
        {"--id=-x", "-x"},
        {"--id --birth", "--birth"},
        // --place takes the word after it, so only the second --id is one.
        {"--place --id --id x", "x", false},
        {"--id", std::nullopt, false},
        {"--id a --id b", std::nullopt, false},
        {"--id ''", std::nullopt, false},
        {"--id 'a\x01"
         "b'",
         std::nullopt, false},
        {"--place --id", std::nullopt, false},
    };
    BatchLineParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Words);
        const std::string refused = "--birth 1984-2-2 --hour 子 --gender x " + c.Words;
        EXPECT_THROW(parser.Parse(refused), UsageError);
        EXPECT_EQ(parser.RequestIdOf(refused), c.Id);
        const std::string good = "--birth 1984-2-2 --hour 子 --gender male " + c.Words;
        if (!c.Answered) {
            EXPECT_THROW(parser.Parse(good), UsageError);
            continue;
        }
        const std::optional<ChartJob> job = parser.Parse(good);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->Id, c.Id);
    }
    // The batch puts the id in the error object.
    const ziwei::testing::ProcessResult r =
        ziwei::testing::RunCli({"chart", "--batch", "-"}, "--birth 1984-2-2 --hour 子 --gender x --id -x\n");
    EXPECT_EQ(r.Out,
              "{\"id\":\"-x\",\"line\":1,\"error\":\"--gender 'x' is not valid: give male or female (also m, f, "
              "男, 女)\"}\n");
}

TEST(BatchLine, OutputIsByteForByteTheKeptOne)
{
    const std::string input = std::string(ZIWEI_BATCH_GOLDEN) + ".txt";
    const std::string expected = ziwei::testing::ReadFileBytes(std::string(ZIWEI_BATCH_GOLDEN) + ".jsonl");
    ASSERT_FALSE(expected.empty());
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        const ziwei::testing::ProcessResult r = ziwei::testing::RunCli({"chart", "--batch", input, "--jobs", jobs});
        EXPECT_EQ(r.Status, 2) << r.Err;
        EXPECT_EQ(r.Out, expected);
    }
}

}  // namespace
