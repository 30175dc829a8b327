// Batch lines read by the plain-line tokeniser give the job, and so the
// output or the message, that CLI11 gives for the same line; lines it does
// not know are left to CLI11.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "cli/batch_line.h"
#include "cli_process.h"
#include "core/big5.h"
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

struct LineCase {
    const char* Line;
    bool Plain;  // read without CLI11
};

// clang-format off
const LineCase Cases[] = {
    // Every chart type and plate, lunar and leap births and targets, hour
    // names, clock hours and numbers, --format json and every --fields.
    {"--birth 1984-2-2 --hour 子 --gender male", true},
    {"--birth 1990-8-8 --lunar --hour 亥 --gender female --type year --target 2024", true},
    {"--birth 1990-5-8 --lunar --leap --hour-item 12 --gender f --type month --target 2023-2 --target-lunar "
     "--target-leap",
     true},
    {"--birth 1950-3-3 --hour-item 5 --gender m --plate earth", true},
    {"--birth 1950-3-3 --hour-item 5 --gender m --plate heaven --type natal", true},
    {"--birth 1984-2-2 --hour-item 13 --gender 女 --type hour --target 2013-5-1 --target-hour-item 7", true},
    {"--birth 1984-2-2 --hour 早子 --gender 男 --type hour --target 2013-5-1 --target-hour 午時", true},
    {"--birth 2001-6-15 --hour 08:30 --gender male --type day --target 2030-1-1", true},
    {"--birth 1977-11-30 --hour 夜子 --gender f --type decade --target 2001 --format json --fields texts", true},
    {"--birth 1977-11-30 --hour 辰時 --gender f --type month --target 2020-6-6 --fields chart", true},
    {"--birth 1977-11-30 --hour 辰 --gender f --fields all --type year --target 2000-3-1 --target-lunar", true},
    {"\t--birth 1984-2-2   --hour 子\t--gender male  ", true},
    {"--gender male --hour 子 --birth 1984-2-2", true},
    // Plain lines that the shared checks refuse.
    {"--birth 1984-2-2 --hour-item 1 --gender male --type week", true},
    {"--birth 1950-3-3 --hour-item 5 --gender m --type day", true},
    {"--birth 1984-2-30 --hour 子 --gender male", true},
    {"--birth 1984-2-2 --hour 子 --gender male --format text", true},
    {"--birth 1984-2-2 --hour 子 --gender male --format png", true},
    {"--birth 1984-2-2 --hour 子 --hour-item 3 --gender male", true},
    {"--birth 1984-2-2 --leap --hour 子 --gender male", true},
    {"--birth 1984-2-2 --hour 子", true},
    {"--hour 子 --gender male", true},
    {"--birth 1984-2-2 --hour 子 --gender male --plate earth --type year", true},
    {"--birth 1984-2-2 --hour 子 --gender male --fields everything", true},
    {"--birth 1984-2-2 --hour 13 --gender male", true},
    {"--birth 1984-2-2 --hour 子 --gender male --target 2020", true},
    {"--birth 1984-2-2 --hour 子 --gender male --type year --target 2105", true},
    {"--birth 1984-2-2 --hour 子 --gender male --type hour --target 2013-5-1", true},
    {"--birth 1984-2-2 --hour 子 --gender male --type year --target 2013 --target-hour 午", true},
    // Lines left to CLI11: quoting, comments, = forms, repeated options,
    // options the tokeniser does not know, stray words, missing values.
    {"--birth '1984-2-2' --hour \"子\" --gender male", false},
    {"--birth 1984\\-2-2 --hour 子 --gender male", false},
    {"--birth 1984-2-2 --hour 子 --gender male # a note", false},
    {"--birth=1984-2-2 --hour 子 --gender male", false},
    {"--birth 1984-2-2 --hour 子 --gender male --gender female", false},
    {"--birth 1984-2-2 --lunar --lunar --hour 子 --gender male", false},
    {"--birth 1984-2-2 --hour 子 --gender male --output x.txt", false},
    {"--birth 1984-2-2 --hour 子 --gender male --batch x.txt", false},
    {"--birth 1984-2-2 --hour 子 --gender male --jobs 2", false},
    {"--birth 1984-2-2 --hour 子 --gender male --help", false},
    {"--birth 1984-2-2 --hour 子 --gender male extra", false},
    {"--birth 1984-2-2 --lunar 1 --hour 子 --gender male", false},
    {"--birth --hour 子 --gender male", false},
    {"--birth 1984-2-2 --hour 子 --gender", false},
    {"--birth 1984-2-2 --hour -1 --gender male", false},
    {"--birth 1984-2-2 --hour 子 --gender male --unknown 1", false},
    {"-x --birth 1984-2-2 --hour 子 --gender male", false},
    {"--birth 1990-1-1 --clock 08:30 --tz Asia/Taipei --longitude 121.5 --gender m", false},
    {"--birth 1984-2-2 --hour 子 --gender male --encoding big5", false},
    {"", false},
    {"   ", false},
    {"# a comment", false},
};
// clang-format on

TEST(BatchLine, PlainLinesGiveWhatCli11Gives)
{
    BatchLineParser parser;
    for (const LineCase& c : Cases) {
        SCOPED_TRACE(c.Line);
        ChartOptions plain;
        EXPECT_EQ(ReadPlainBatchLine(c.Line, plain), c.Plain);
        const std::string viaCli11 = Answer([&] { return parser.ParseWithCli11(c.Line); });
        EXPECT_EQ(Answer([&] { return parser.Parse(c.Line); }), viaCli11);
        // A line read plainly after one read by CLI11 keeps nothing of it.
        EXPECT_EQ(Answer([&] { return parser.Parse(c.Line); }), viaCli11);
    }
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
