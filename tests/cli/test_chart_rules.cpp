// The rule options of `ziwei-cli chart`, run as the real program: the default
// choices keep the kept text and HTML of every chart type byte for byte; the
// other choices reach the chart through options, batch lines and JSON; bad
// values and misplaced rule options are refused with one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli_process.h"

using namespace ziwei::testing;

namespace {

// A file kept beside the batch's kept output.
std::string KeptFile(std::string_view name)
{
    return (std::filesystem::path(ZIWEI_BATCH_GOLDEN).parent_path() / name).string();
}

// One sample of every chart type; births in a leap month's second half and
// in late 子 among them, where the leap-month and late-子 rules apply.
const std::vector<std::vector<std::string>> Samples = {
    {"--birth", "1990-5-20", "--lunar", "--leap", "--hour", "夜子", "--gender", "m"},
    {"--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--plate", "earth"},
    {"--birth", "1988-3-4", "--hour-item", "13", "--gender", "female", "--type", "decade", "--target", "2020"},
    {"--birth", "1968-7-7", "--hour", "午", "--gender", "m", "--type", "year", "--target", "2024"},
    {"--birth", "2023-4-10", "--hour", "23:30", "--gender", "f", "--type", "month", "--target", "2030-6-1"},
    {"--birth", "1950-3-3", "--hour", "亥", "--gender", "m", "--type", "day", "--target", "2000-1-1"},
    {"--birth", "1980-12-31", "--hour", "夜子", "--gender", "m", "--type", "hour", "--target", "2010-8-8",
     "--target-hour", "夜子"},
};

// Every sample in `format`, with no rule option or with each default given.
std::string AllSamples(const std::string& format, bool defaultsGiven)
{
    std::string out;
    for (const auto& sample : Samples) {
        std::vector<std::string> args{"chart", "--format", format};
        args.insert(args.end(), sample.begin(), sample.end());
        if (defaultsGiven) {
            args.insert(args.end(), {"--leap-month", "split", "--late-zi", "same-day"});
            // The earth plate takes no transformation table.
            if (std::find(sample.begin(), sample.end(), "earth") == sample.end())
                args.insert(args.end(), {"--transformations", "default"});
        }
        const ProcessResult r = RunCli(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        out += r.Out;
    }
    return out;
}

TEST(ChartRulesCli, DefaultChoicesKeepTheKeptTextAndHtml)
{
    for (const char* format : {"text", "html"}) {
        const std::string kept = ReadFileBytes(KeptFile(std::string("default-rules.") + format));
        ASSERT_FALSE(kept.empty()) << format;
        EXPECT_EQ(AllSamples(format, false), kept) << format << ", no rule options";
        EXPECT_EQ(AllSamples(format, true), kept) << format << ", the defaults given";
    }
}

// The palaces of a JSON chart, which the rules decide; the request and the
// summary texts name the birth as entered.
std::string Palaces(std::vector<std::string> args)
{
    args.insert(args.begin(), "chart");
    args.insert(args.end(), {"--format", "json", "--fields", "chart"});
    const ProcessResult r = RunCli(args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    const auto at = r.Out.find("\"palaces\":");
    EXPECT_NE(at, std::string::npos) << r.Out;
    return at == std::string::npos ? "" : r.Out.substr(at);
}

// The star `star` of the palaces' JSON carries a transformation of `kind`.
bool TransformedBy(const std::string& palaces, std::string_view star, std::string_view kind)
{
    const auto at = palaces.find("{\"name\":\"" + std::string(star) + "\"");
    if (at == std::string::npos) return false;
    const auto next = palaces.find("{\"name\":", at + 1);
    return palaces.substr(at, next - at).find("\"kind\":\"" + std::string(kind) + "\"") != std::string::npos;
}

TEST(ChartRulesCli, ChoicesReachTheChart)
{
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> sameAs;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {{"--birth", "2023-1-21", "--hour", "23:30", "--gender", "m", "--late-zi", "next-day"},
         {"--birth", "2023-1-22", "--hour", "早子", "--gender", "m"}, "23:30 on lunar new year's eve"},
        {{"--birth", "2023-12-31", "--hour", "夜子", "--gender", "f", "--type", "year", "--target", "2030",
          "--late-zi", "next-day"},
         {"--birth", "2024-1-1", "--hour-item", "1", "--gender", "f", "--type", "year", "--target", "2030"},
         "夜子 at the Gregorian year's end"},
        // Mean solar time an hour behind the clock moves 00:30 back into the
        // previous day's late 子, which the rule then charts on this day.
        {{"--birth", "2023-1-22", "--clock", "00:30", "--tz", "Asia/Shanghai", "--longitude", "105",
          "--solar-time", "mean", "--gender", "m", "--late-zi", "next-day"},
         {"--birth", "2023-1-22", "--hour", "早子", "--gender", "m"}, "a clock time solar time moves"},
        {{"--birth", "2023-1-22", "--clock", "00:30", "--tz", "Asia/Shanghai", "--longitude", "105",
          "--solar-time", "mean", "--gender", "m"},
         {"--birth", "2023-1-21", "--hour", "子", "--gender", "m"}, "the same clock time on its own day"},
        {{"--birth", "2023-2-20", "--lunar", "--leap", "--hour", "卯", "--gender", "m", "--leap-month", "same"},
         {"--birth", "2023-2-20", "--lunar", "--hour", "卯", "--gender", "m"}, "leap month as the same month"},
        {{"--birth", "2023-2-3", "--lunar", "--leap", "--hour", "卯", "--gender", "m", "--leap-month", "next"},
         {"--birth", "2023-3-3", "--lunar", "--hour", "卯", "--gender", "m"}, "leap month as the next month"},
        {{"--birth", "2023-2-3", "--lunar", "--leap", "--hour", "卯", "--gender", "m"},
         {"--birth", "2023-2-3", "--lunar", "--hour", "卯", "--gender", "m"}, "split, first half"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Palaces(c.given), Palaces(c.sameAs)) << c.what;

    // A 戊 year: 化科 on 右弼 with the 中州 table, on 太陽 without.
    const std::vector<std::string> wu{"--birth", "1968-7-7", "--hour", "午", "--gender", "m"};
    std::vector<std::string> zhongzhou = wu;
    zhongzhou.insert(zhongzhou.end(), {"--transformations", "zhongzhou"});
    EXPECT_TRUE(TransformedBy(Palaces(zhongzhou), "右弼", "科"));
    EXPECT_FALSE(TransformedBy(Palaces(zhongzhou), "太陽", "科"));
    EXPECT_TRUE(TransformedBy(Palaces(wu), "太陽", "科"));
    EXPECT_FALSE(TransformedBy(Palaces(wu), "右弼", "科"));
}

TEST(ChartRulesCli, RequestNamesTheChoices)
{
    const ProcessResult plain = RunCli(
        {"chart", "--birth", "1984-2-2", "--hour", "子", "--gender", "m", "--format", "json", "--fields", "texts"});
    EXPECT_NE(plain.Out.find(R"("rules":{"transformations":"default","leapMonth":"split","lateZi":"same-day"}})"),
              std::string::npos)
        << plain.Out;
    // Batch lines, plain and quoted, take the options too; a bad value is the
    // error object of its line.
    const ProcessResult batch =
        RunCli({"chart", "--batch", "-"},
               "--birth 1984-2-2 --hour 子 --gender m --transformations zhongzhou --late-zi next-day --fields texts\n"
               "--birth '1984-2-2' --hour 子 --gender m --leap-month same --fields texts\n"
               "--birth 1984-2-2 --hour 子 --gender m --late-zi tomorrow\n");
    const std::vector<std::string> lines = Lines(batch.Out);
    ASSERT_EQ(lines.size(), 3u) << batch.Out << batch.Err;
    EXPECT_NE(lines[0].find(R"("rules":{"transformations":"zhongzhou","leapMonth":"split","lateZi":"next-day"})"),
              std::string::npos);
    EXPECT_NE(lines[1].find(R"("rules":{"transformations":"default","leapMonth":"same","lateZi":"same-day"})"),
              std::string::npos);
    EXPECT_NE(lines[2].find("--late-zi \\\"tomorrow\\\" is not valid: give same-day or next-day"), std::string::npos)
        << lines[2];
}

TEST(ChartRulesCli, RefusedWithOneMessage)
{
    const std::vector<std::string> birth{"chart", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"};
    struct Case {
        std::vector<std::string> extra;
        const char* message;
    };
    const Case cases[] = {
        {{"--transformations", "zhong"}, "--transformations \"zhong\" is not valid: give default or zhongzhou"},
        {{"--leap-month", "Next"}, "--leap-month \"Next\" is not valid: give next, same or split"},
        {{"--late-zi", ""}, "--late-zi \"\" is not valid: give same-day or next-day"},
        {{"--plate", "earth", "--transformations", "zhongzhou"},
         "--transformations does not apply to an earth-plate chart"},
        {{"--leap-month", "same", "--leap-month", "next"}, "--leap-month is given more than once"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = birth;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_TRUE(IsUsageError(RunCli(args), c.message)) << c.message;
    }
    EXPECT_TRUE(IsUsageError(RunCli({"date", "2020-1-1", "--late-zi", "next-day"}),
                             "--late-zi chooses a rule of the chart: it goes with ziwei-cli chart and ziwei-cli "
                             "people add|edit, not with ziwei-cli date"));
    EXPECT_TRUE(IsUsageError(RunCli({"date", "2020-1-1", "--transformations=zhongzhou"}),
                             "--transformations chooses a rule of the chart"));
    // The calendar's last day has no next day for a late-子 birth.
    EXPECT_TRUE(IsUsageError(
        RunCli({"chart", "--birth", "2103-12-31", "--hour", "夜子", "--gender", "m", "--late-zi", "next-day"}),
        "out of range: Gregorian dates run from 1864-02-08 to 2103-12-31"));
}

}  // namespace
