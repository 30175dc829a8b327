// `ziwei-cli chart --batch`: one JSON line per request line, in input order,
// shell quoting, comments, per-line errors, and standard input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "cli_process.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::Lines;
using ziwei::testing::RunCli;
using ziwei::testing::TempDir;

namespace {

// Line numbers are those of the input, comments and blank lines included.
const std::string MixedInput =
    "# charts for the test\n"                                                                   // 1
    "--birth '1984-2-2' --hour \"子\" --gender male\n"                                          // 2
    "\n"                                                                                        // 3
    "--birth 1984-2-2 --hour 子 --gender male --type year\n"                                    // 4
    "  --birth 1984\\-2-2 --hour-item 13 --gender 女 --type year --target 2013   # a note\r\n"  // 5
    "--birth \"1984-2-2 --hour 子 --gender male\n"                                              // 6
    "--birth 1984-2-2 --hour '夜 子' --gender male\n"                                           // 7
    "   # indented comment\n"                                                                   // 8
    "--birth 1984-2-2 --hour 子 --gender male --output chart.txt\n"                             // 9
    "--birth 1984-2-2 --hour 子 --gender male --format text\n"                                  // 10
    "--birth \"2000-1-1\" --hour 辰 --gender f --plate earth --format json\n"                   // 11
    "--birth 1984-2-2 --hour 子 --gender male --type year --target 2105";                       // 12, no final LF

void ExpectMixedOutput(const ziwei::testing::ProcessResult& r)
{
    // Status 2 goes with a run that did reach its end: bad lines are answered in place and the
    // good ones after them still get their charts.
    EXPECT_EQ(r.Status, 2);
    // Standard error holds one line, the closing count; the message for each bad line goes to
    // standard output as a JSON object.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find("6 of 9 batch requests failed"), std::string::npos) << r.Err;

    const auto lines = Lines(r.Out);
    // Must be an ASSERT, since the checks below index up to element 8.
    ASSERT_EQ(lines.size(), 9u) << r.Out;
    std::vector<json> docs;
    for (const std::string& line : lines) docs.push_back(json::parse(line));

    // Good lines, in input order, each the document a single call prints.
    EXPECT_EQ(lines[0] + "\n",
              RunCli({"chart", "--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--format", "json"}).Out);
    EXPECT_EQ(docs[2].at("request").at("birth").at("hour"), 13);
    EXPECT_EQ(docs[2].at("request").at("gender"), "female");
    // The year pillar is derived from the target 2013, so this shows the target was computed with
    // and not merely echoed.
    EXPECT_EQ(docs[2].at("request").at("target").at("yearPillar"), "癸巳");
    EXPECT_EQ(docs[7].at("request").at("plate"), "earth");

    struct Failure {
        std::size_t output;  // index of the output line
        int line;            // input line number
        std::string phrase;
    };
    // clang-format off
    const Failure failures[] = {
        {1, 4, "missing --target"},
        {3, 6, "double quote is not closed"},
        {4, 7, "'夜 子' is not an hour"},   // the quoted blank stays inside the word
        {5, 9, "--output is not available in a batch line"},
        {6, 10, "--format text is not available in a batch line"},
        {8, 12, "lunar year 2105 is out of range"},
    };
    // clang-format on
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.line);
        const json& e = docs[f.output];
        // Exactly two members, line and error: none of these requests gives an --id, which would
        // add a third.
        ASSERT_EQ(e.size(), 2u) << e;
        EXPECT_EQ(e.at("line"), f.line);
        // Matches a phrase only, so the wording around it may change without breaking the test.
        EXPECT_NE(e.at("error").get<std::string>().find(f.phrase), std::string::npos) << e;
    }
}

TEST(BatchMode, AnswersEveryRequestLineInOrder)
{
    TempDir dir;
    const auto input = dir / "requests.txt";
    ziwei::testing::WriteFileBytes(input, MixedInput);
    ExpectMixedOutput(RunCli({"chart", "--batch", input.string()}));
    EXPECT_FALSE(std::filesystem::exists(dir / "chart.txt"));
}

TEST(BatchMode, ReadsStandardInput)
{
    const auto r = RunCli({"chart", "--batch", "-"}, MixedInput);
    ExpectMixedOutput(r);
    TempDir dir;
    const auto input = dir / "requests.txt";
    ziwei::testing::WriteFileBytes(input, MixedInput);
    // The helper checks selected fields; this compares the bytes, so the source of the input must
    // not show in the output at all.
    EXPECT_EQ(r.Out, RunCli({"chart", "--batch", input.string()}).Out);
}

TEST(BatchMode, EchoedBytesThatAreNotUtf8StayValidJson)
{
    // A Big5 word and a stray byte in a request line: the error object still
    // parses, with the input's bytes that were no UTF-8 written as escapes.
    const auto r = RunCli({"chart", "--batch", "-"}, "--birth 1984-2-2 --hour \xA4\x6C\xFF --gender male\n");
    EXPECT_EQ(r.Status, 2);
    const auto lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 1u) << r.Out;
    const json e = json::parse(lines[0]);
    EXPECT_EQ(e.at("line"), 1);
    // The middle byte 0x6C is plain ASCII and stays the letter l, while A4 and FF become a
    // backslash, an x and two hex digits. The doubled backslashes are C++ escapes: after JSON
    // parsing the message holds single ones.
    EXPECT_NE(e.at("error").get<std::string>().find("--hour '\\xA4l\\xFF' is not"), std::string::npos) << e;
}

TEST(BatchMode, ChartsDoNotCarryOverFromLineToLine)
{
    // A flow-hour chart fills every layer; the natal and earth-plate charts
    // after it must come out as they do on their own.
    // clang-format off
    const std::vector<std::vector<std::string>> requests{
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--type", "hour", "--target", "2013-5-1",
         "--target-hour", "午"},
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male"},
        {"--birth", "1990-8-8", "--lunar", "--hour", "亥", "--gender", "female", "--type", "month", "--target",
         "2023-2", "--target-lunar", "--target-leap"},
        {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--plate", "earth"},
    };
    // clang-format on
    std::string input;
    // Built from one separate process per request, so nothing can leak between those charts; the
    // batch must equal their outputs joined together.
    std::string expected;
    for (const auto& words : requests) {
        // The words are joined with blanks and no quoting, so a request added above must not hold
        // words with blanks, quotes, backslashes or a leading #.
        for (const std::string& w : words) input += w + " ";
        input += "\n";
        std::vector<std::string> args{"chart"};
        args.insert(args.end(), words.begin(), words.end());
        // A batch line answers in JSON without being told to, but the single call is given the
        // format explicitly to get the same document.
        args.insert(args.end(), {"--format", "json"});
        const auto single = RunCli(args);
        ASSERT_EQ(single.Status, 0) << single.Err;
        expected += single.Out;
    }
    const auto r = RunCli({"chart", "--batch", "-"}, input);
    EXPECT_EQ(r.Status, 0) << r.Err;
    // With no failed line there is no closing count either, so standard error stays empty.
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, expected);
}

TEST(BatchMode, MemoryStaysFlatForLongInput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
    const std::string requests =
        "--birth 1984-2-2 --hour 子 --gender male --type hour --target 2013-5-1 --target-hour 午\n"
        "--birth 1990-8-8 --lunar --hour 亥 --gender female --type year --target 2024\n"
        "--birth 1950-3-3 --hour 辰 --gender m --plate earth\n"
        "--birth 1950-3-3 --hour 辰 --gender m --type day\n";  // an error line
    std::string shortInput, longInput;
    // Four lines a round: 500 rounds make 2000 lines and 10000 rounds make 40000. One line in each
    // round fails for want of a target, hence the 10000 of 40000 expected below.
    for (int i = 0; i < 500; ++i) shortInput += requests;
    for (int i = 0; i < 10000; ++i) longInput += requests;
    const auto shortRun = RunCli({"chart", "--batch", "-"}, shortInput, ziwei::testing::OutputTo::Discard);
    const auto longRun = RunCli({"chart", "--batch", "-"}, longInput, ziwei::testing::OutputTo::Discard);
    ASSERT_EQ(shortRun.Status, 2) << shortRun.Err;
    ASSERT_EQ(longRun.Status, 2) << longRun.Err;
    EXPECT_NE(longRun.Err.find("10000 of 40000"), std::string::npos) << longRun.Err;
    // A peak of zero in both runs would give a difference of zero and let the comparison below
    // pass without measuring anything.
    ASSERT_GT(shortRun.MaxResidentKb, 0) << "the peak could not be read";
    // Twenty times the input, and the peak grows by less than a megabyte.
    EXPECT_LT(longRun.MaxResidentKb - shortRun.MaxResidentKb, 1024)
        << shortRun.MaxResidentKb << " KB for 2000 lines, " << longRun.MaxResidentKb << " KB for 40000 lines";
}

TEST(BatchMode, RefusesOtherOptionsAndMissingInput)
{
    EXPECT_TRUE(IsUsageError(RunCli({"chart", "--batch", "-", "--format", "text"}), "--batch takes no other options"));
    // JSON is the one format accepted next to --batch, and empty input counts as success: no
    // requests, so none failed.
    EXPECT_EQ(RunCli({"chart", "--batch", "-", "--format", "json"}, "").Status, 0);
    TempDir dir;
    // The directory is new and none.txt is never written, so opening the input has to fail, and
    // that is reported as a usage error rather than as an empty batch.
    EXPECT_TRUE(IsUsageError(RunCli({"chart", "--batch", (dir / "none.txt").string()}), "cannot read"));
}

}  // namespace
