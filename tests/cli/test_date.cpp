// `ziwei-cli date`: single dates in either calendar, ranges, and refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli_process.h"

using ziwei::testing::IsUsageError;
using ziwei::testing::Lines;
using ziwei::testing::RunCli;

namespace {

// Each case gives the words that follow `date`. The test adds the final line feed itself, so
// `line` must not end with one.
struct DateCase {
    std::vector<std::string> args;
    std::string line;  // the exact output line, without its "\n"
};

TEST(DateCommand, CompletesDatesInBothCalendars)
{
    // All three spellings name one day, because day 1 of leap month 2 in lunar 2023 is 22 March
    // 2023, a Wednesday (weekday 3). They must give identical bytes whether or not the numbers are
    // padded with zeros and whether the flags stand before or after the date.
    const std::string leapMonthDay = R"({"gregorian":"2023-03-22","lunar":{"year":2023,"month":2,"leap":true,"day":1},)"
                                     R"("yearPillar":"癸卯","dayPillar":"己卯","weekday":3})";
    // clang-format off
    const DateCase cases[] = {
        {{"2023-03-22"}, leapMonthDay},
        {{"2023-2-1", "--lunar", "--leap"}, leapMonthDay},
        {{"--lunar", "--leap", "2023-02-01"}, leapMonthDay},
        // The first day of the calendar.
        {{"1864-2-8"},
         R"({"gregorian":"1864-02-08","lunar":{"year":1864,"month":1,"leap":false,"day":1},)"
         R"("yearPillar":"甲子","dayPillar":"癸卯","weekday":1})"},
        {{"1949-10-1"},
         R"({"gregorian":"1949-10-01","lunar":{"year":1949,"month":8,"leap":false,"day":10},)"
         R"("yearPillar":"己丑","dayPillar":"甲子","weekday":6})"},
        // Before the lunar new year the date belongs to the lunar year before.
        {{"2000-01-01"},
         R"({"gregorian":"2000-01-01","lunar":{"year":1999,"month":11,"leap":false,"day":25},)"
         R"("yearPillar":"己卯","dayPillar":"戊午","weekday":6})"},
        {{"1999-11-25", "--lunar"},
         R"({"gregorian":"2000-01-01","lunar":{"year":1999,"month":11,"leap":false,"day":25},)"
         R"("yearPillar":"己卯","dayPillar":"戊午","weekday":6})"},
    };
    // clang-format on
    for (const DateCase& c : cases) {
        std::vector<std::string> args{"date"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The cases share the assertions below, so the trace is what tells which command failed.
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto r = RunCli(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
        // The output is compared as text and not as parsed JSON, so key order, spacing, zero
        // padding and the single closing line feed all count.
        EXPECT_EQ(r.Out, c.line + "\n");
    }
}

// Lunar dates go in and only the Gregorian day is checked. Lunar 2103-12-3 is the calendar's last
// day. Leap month 10 of 1984 starts on 23 November and month 11 on 22 December, so the two rows 29
// days apart show that the leap month is counted between months 10 and 11. Lunar 1933-12-30 falls
// in the following Gregorian year.
TEST(DateCommand, ReachesTheLastLunarDayAndLeapMonths)
{
    struct Case {
        std::vector<std::string> args;
        std::string gregorian;
    };
    // clang-format off
    const Case cases[] = {
        {{"2103-12-3", "--lunar"}, "2103-12-31"},
        {{"1984-10-1", "--lunar", "--leap"}, "1984-11-23"},
        {{"1984-11-1", "--lunar"}, "1984-12-22"},
        {{"1933-12-30", "--lunar"}, "1934-02-13"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> args{"date"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto r = RunCli(args);
        // A refused command leaves no document to read, so the test stops here before the parser
        // can throw on it.
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(nlohmann::json::parse(r.Out).at("gregorian"), c.gregorian);
    }
}

TEST(DateCommand, RefusesInvalidDatesAndOptions)
{
    // Many rows sit one step past a limit: 1864-02-07 is the day before the calendar starts and
    // lunar 2103-12-4 the day after it ends. 2100 is divisible by 100 but not by 400, so its
    // February has 28 days. Each phrase pins the reason given, so a refusal for another cause
    // fails the test.
    struct Case {
        std::vector<std::string> args;
        std::string phrase;  // part of the one-line message
    };
    // clang-format off
    const Case cases[] = {
        {{"1864-02-07"}, "Gregorian dates run from 1864-02-08 to 2103-12-31"},
        {{"2104-01-01"}, "Gregorian dates run from 1864-02-08 to 2103-12-31"},
        {{"2103-12-4", "--lunar"}, "lunar dates run from 1864-1-1 to 2103-12-3"},
        {{"1863-12-1", "--lunar"}, "lunar dates run from 1864-1-1 to 2103-12-3"},
        {{"2023-5-1", "--lunar", "--leap"}, "leap month follows month 2"},
        {{"2024-5-1", "--lunar", "--leap"}, "lunar year 2024 has no leap month"},
        {{"2023-03-22", "--leap"}, "--leap marks a lunar leap month and needs --lunar"},
        {{"2023-02-29"}, "February 2023 has 28 days"},
        {{"2100-2-29"}, "February 2100 has 28 days"},
        {{"2023-4-31"}, "April 2023 has 30 days"},
        {{"2023-1-30", "--lunar"}, "month 1 of lunar year 2023 has 29 days"},
        {{"2023-2-30", "--lunar", "--leap"}, "leap month 2 of lunar year 2023 has 29 days"},
        {{"2023-13-1"}, "months run 1-12"},
        {{"2023-0-1"}, "months run 1-12"},
        {{"2023-3-0"}, "March 2023 has 31 days"},
        {{"2023-3-x"}, "write Y-M-D"},
        {{"20231-3-1"}, "four-digit year"},
        {{"2023-3-1-1"}, "write Y-M-D"},
        {{"2023-3"}, "write Y-M-D"},
        {{"+2023-3-1"}, "write Y-M-D"},
        {{"--from", "2024-01-02", "--to", "2024-01-01"}, "--from 2024-01-02 lies after --to 2024-01-01"},
        {{"--from", "2024-01-01"}, "missing --to"},
        {{"--to", "2024-01-01"}, "missing --from"},
        {{"--from", "1864-2-7", "--to", "1864-3-1"}, "1864-02-08 to 2103-12-31"},
        {{"--from", "2023-1-1", "--to", "2023-1-2", "--lunar"}, "excludes"},
        {{"2023-1-1", "--from", "2023-1-1", "--to", "2023-1-2"}, "excludes"},
        {{}, "missing DATE"},
        {{"2023-03-22", "--bogus"}, "unknown option or unexpected argument: --bogus"},
        {{"2023-03-22", "2023-03-23"}, "unexpected argument"},
        {{"2023-03-22", "--lunar=yes"}, "--lunar is a flag and takes no value"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> args{"date"};
        // For the row with no words nothing is added, and plain `date` runs.
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        // EXPECT lets the loop go on after a failure, so one run reports every row that is wrong.
        EXPECT_TRUE(IsUsageError(RunCli(args), c.phrase));
    }
}

TEST(DateCommand, RangeGivesOneLinePerDayInOrder)
{
    // The range crosses a year's end and its last day is written without zeros, yet the output
    // must show 2024-01-02. Both ends are included, which makes four lines.
    const auto r = RunCli({"date", "--from", "2023-12-30", "--to", "2024-1-2"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = Lines(r.Out);
    const std::vector<std::string> days{"2023-12-30", "2023-12-31", "2024-01-01", "2024-01-02"};
    // The loop below indexes `lines` by the positions in `days`, so a differing count has to stop
    // the test first.
    ASSERT_EQ(lines.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Every line is what the single-date form prints for that day.
        EXPECT_EQ(lines[i] + "\n", RunCli({"date", days[i]}).Out);
    }
    // Equal ends are a valid range of one day, here a leap day.
    const auto one = RunCli({"date", "--from", "2024-02-29", "--to", "2024-02-29"});
    EXPECT_EQ(one.Out, RunCli({"date", "2024-02-29"}).Out);
}

TEST(DateCommand, RangeCoversTheWholeCalendar)
{
    // The count checked below can be worked out: the 240 years 1864 to 2103 have 240 * 365 = 87600
    // days plus 58 leap days (1900 and 2100 have none), which is 87658. Taking off the 38 days
    // before 8 February 1864 leaves 87620.
    const auto r = RunCli({"date", "--from", "1864-02-08", "--to", "2103-12-31"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = Lines(r.Out);
    // 8 February 1864 .. 31 December 2103 inclusive.
    ASSERT_EQ(lines.size(), 87620u);
    // The empty string sorts before every date, so the first line passes the comparison without a
    // special case.
    std::string previous;
    for (const std::string& line : lines) {
        // Dates are padded to YYYY-MM-DD, so comparing them as strings gives their order in time.
        const std::string day = nlohmann::json::parse(line).at("gregorian");
        ASSERT_LT(previous, day);  // strictly increasing, so no day repeats
        previous = day;
    }
    EXPECT_EQ(nlohmann::json::parse(lines.front()).at("gregorian"), "1864-02-08");
    // The last line is checked by its lunar side: 2103-12-31 is day 3 of lunar month 12.
    EXPECT_EQ(nlohmann::json::parse(lines.back()).at("lunar").at("day"), 3);
}

}  // namespace
