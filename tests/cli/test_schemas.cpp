// The JSON Schemas in schemas/ against real output: chart documents of every
// chart type and both plates, date documents, batch error objects, and the
// people export format, validated with Debian's python3-jsonschema.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"

using ziwei::testing::Lines;
using ziwei::testing::RunCli;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;
using ziwei::testing::WriteFileBytes;

namespace {

using Args = std::vector<std::string>;

std::string Schema(const std::string& name) { return std::string(ZIWEI_SCHEMA_DIR) + "/" + name; }

// Validates the JSON lines `documents` against a schema; the process result
// of the validator (status 0 and "N documents checked, 0 invalid" when all
// are valid).
ziwei::testing::ProcessResult Validate(const std::string& schema, const std::string& documents)
{
    TempDir dir;
    const auto file = dir / "documents.jsonl";
    WriteFileBytes(file, documents);
    return RunProcess(ZIWEI_PYTHON3, {ZIWEI_VALIDATE_JSON, Schema(schema), file.string()});
}

::testing::AssertionResult AllValid(const std::string& schema, const std::string& documents, std::size_t count)
{
    const auto r = Validate(schema, documents);
    const std::string summary = std::to_string(count) + " documents checked, 0 invalid\n";
    if (r.Status == 0 && r.Out == summary) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << schema << ": status " << r.Status << "\n" << r.Out << r.Err;
}

std::string Output(const Args& args, std::string_view input = {})
{
    const auto r = RunCli(args, input);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
}

TEST(Schemas, ChartDocumentsOfEveryTypeAndPlate)
{
    const Args man{"chart", "--birth", "1984-2-2", "--hour", "子", "--gender", "male", "--format", "json"};
    // A woman born in a leap month in the late 子 period.
    const Args woman{"chart", "--birth",  "1990-5-20", "--lunar",  "--leap", "--hour",
                     "夜子",  "--gender", "女",        "--format", "json"};
    // clang-format off
    const std::vector<Args> extras{
        {},
        {"--plate", "earth"},
        {"--type", "decade", "--target", "2013"},
        {"--type", "year", "--target", "2014-01-15"},
        {"--type", "month", "--target", "2023-2", "--target-lunar", "--target-leap"},
        {"--type", "month", "--target", "2023-03-22"},
        {"--type", "day", "--target", "2023-2-1", "--target-lunar", "--target-leap"},
        {"--type", "hour", "--target", "2013-05-01", "--target-hour", "11:30"},
        {"--type", "hour", "--target", "2100-12-31", "--target-hour-item", "13", "--fields", "chart"},
        {"--type", "day", "--target", "2050-6-1", "--fields", "texts"},
        {"--plate", "earth", "--script", "simplified"},
        {"--with-birth", "1986-5-1", "--with-lunar", "--with-hour", "13:00", "--with-gender", "f"},
        {"--with-birth", "1998-5-1", "--with-hour", "寅", "--with-gender", "m", "--type", "year", "--target", "2030",
         "--script", "simplified", "--fields", "chart"},
        {"--type", "hour", "--target", "2013-05-01", "--target-hour", "11:30", "--script", "simplified"},
    };
    // clang-format on
    // Hours given as clock times: a town in summer time within minutes of a
    // period's end, true solar time, a zone and longitude without a town, and
    // the target hour of an hour chart.
    // clang-format off
    const std::vector<Args> clocks{
        {"--birth", "1988-7-10", "--clock", "13:57", "--place", "Beijing"},
        {"--birth", "1990-11-3", "--clock", "23:45", "--place", "臺北", "--solar-time", "true"},
        {"--birth", "2000-1-15", "--clock", "00:20", "--tz", "Asia/Shanghai", "--longitude", "87.6", "--solar-time",
         "mean", "--fields", "texts"},
        {"--birth", "1984-2-2", "--hour", "子", "--type", "hour", "--target", "1991-9-15", "--target-clock", "00:30",
         "--target-place", "Beijing"},
    };
    // clang-format on
    std::string documents;
    for (const Args& birth : {man, woman})
        for (const Args& extra : extras) {
            Args args = birth;
            args.insert(args.end(), extra.begin(), extra.end());
            documents += Output(args);
        }
    for (const Args& clock : clocks) {
        Args args{"chart", "--gender", "male", "--format", "json"};
        args.insert(args.end(), clock.begin(), clock.end());
        documents += Output(args);
    }
    EXPECT_TRUE(AllValid("chart.schema.json", documents, 2 * extras.size() + clocks.size()));
    const std::vector<std::string> lines = Lines(documents);
    const std::string& summer = lines.at(2 * extras.size());
    EXPECT_NE(summer.find(R"("dstInForce":true)"), std::string::npos) << summer;
    EXPECT_NE(summer.find(R"("nearBoundary":{)"), std::string::npos) << summer;

    // The schema is strict enough to tell: a version 1 style marker entry in a
    // star list, a document without its version, a clock-time record
    // written as null where no clock time was given, and a flight to no
    // branch, are refused.
    std::string natal = lines.at(0);
    const std::string old = natal;
    natal.replace(natal.find(R"("main":[)") + 8, 0, R"({"name":"=>(化)祿","mark":"#","marker":true},)");
    std::string unversioned = old;
    unversioned.erase(unversioned.find(R"("schemaVersion":4,)"), 18);
    std::string nullClock = old;
    nullClock.replace(nullClock.find(R"("chart":)"), 0, R"("birthTime":null,)");
    // A flight to something other than a branch or null.
    std::string badFlight = old;
    badFlight.replace(badFlight.find(R"("to":")") + 6, 0, "宮");
    const auto refused =
        Validate("chart.schema.json", natal + "\n" + unversioned + "\n" + nullClock + "\n" + badFlight + "\n");
    EXPECT_EQ(refused.Status, 1) << refused.Out << refused.Err;
    EXPECT_NE(refused.Out.find("4 documents checked, 4 invalid"), std::string::npos) << refused.Out;
}

TEST(Schemas, BatchOutputOfChartsAndErrorsWithAndWithoutIds)
{
    const auto r = RunCli({"chart", "--batch", "-"},
                          "--birth 1984-2-2 --hour 子 --gender male --type year --target 2024 --id 'a \\\"1\\\"'\n"
                          "--birth 1984-2-2 --hour 8 --gender male --id 紫微-2\n"
                          "--birth 1990-8-8 --lunar --hour 亥 --gender female --plate earth\n"
                          "--birth 1984-2-2 --hour 子 --gender male --type hour --target 2013-5-1\n"
                          "--birth 1984-2-2 --hour-item 5 --gender male --type day --target 2020-1-1 --fields texts\n"
                          "--birth 1984-2-2 --hour 子 --gender male --format sheet --id s\n"
                          "--birth 1984-2-2 --hour 子 --gender male --type hour --target 2013-5-1 --target-hour 午 "
                          "--format sheet --select 遷移\n");
    ASSERT_EQ(r.Status, 2);
    std::string charts, errors, sheets;
    for (const std::string& line : Lines(r.Out))
        (line.starts_with(R"({"schemaVersion":)")        ? charts
         : line.find(R"("sheet":)") != std::string::npos ? sheets
                                                         : errors) += line + "\n";
    EXPECT_TRUE(AllValid("chart.schema.json", charts, 3));
    EXPECT_TRUE(AllValid("batch-error.schema.json", errors, 2));
    EXPECT_TRUE(AllValid("batch-sheet.schema.json", sheets, 2));
}

TEST(Schemas, TimelineAndHoursDocuments)
{
    const Args birth{"--birth", "1990-5-20", "--lunar", "--leap",   "--hour",
                     "夜子",    "--gender",  "女",      "--format", "json"};
    Args timeline{"timeline"},
        hours{"hours", "--birth", "1990-5-20", "--lunar", "--leap", "--gender", "女", "--format", "json"};
    timeline.insert(timeline.end(), birth.begin(), birth.end());
    EXPECT_TRUE(AllValid("timeline.schema.json", Output(timeline), 1));
    Args earth = hours;
    earth.insert(earth.end(), {"--plate", "earth"});
    const std::string batch =
        Output({"chart", "--batch", "-"}, "--id h1 --hour all --birth 1984-2-2 --gender m --late-zi next-day\n");
    EXPECT_TRUE(AllValid("hours.schema.json", Output(hours) + Output(earth) + batch, 3));
}

TEST(Schemas, DateDocuments)
{
    std::string documents = Output({"date", "2023-2-1", "--lunar", "--leap"});
    documents += Output({"date", "--from", "1864-02-08", "--to", "1864-02-10"});
    documents += Output({"date", "2103-12-31"});
    EXPECT_TRUE(AllValid("date.schema.json", documents, 5));
}

TEST(Schemas, PeopleExportRecords)
{
    // Records of each kind of birth entry: a Gregorian date with a period, a
    // lunar leap-month date, and clock times with and without a place.
    const std::string records = ziwei::testing::ReadFileBytes(ZIWEI_PEOPLE_EXAMPLE);
    EXPECT_TRUE(AllValid("person.schema.json", records, 4));

    // A birth with both a period and a clock time, and a leap flag on a
    // Gregorian date, are refused.
    const std::string bad =
        R"({"id":5,"name":"x","gender":"male","birth":{"calendar":"gregorian","date":"1984-02-02","hourItem":1,)"
        R"("clock":{"time":"08:00","zone":"UTC","longitude":0,"solarTime":"none"}},)"
        R"("created":"2026-12-01T08:00:00Z","changed":"2026-12-01T08:00:00Z"})"
        "\n"
        R"({"id":6,"name":"y","gender":"female","birth":{"calendar":"gregorian","date":"1984-02-02","leap":true,)"
        R"("hourItem":1},"created":"2026-12-01T08:00:00Z","changed":"2026-12-01T08:00:00Z"})"
        "\n";
    const auto refused = Validate("person.schema.json", bad);
    EXPECT_EQ(refused.Status, 1) << refused.Out << refused.Err;
    EXPECT_NE(refused.Out.find("2 documents checked, 2 invalid"), std::string::npos) << refused.Out;
}

}  // namespace

// What `ziwei-cli people export` and `people list --format json` write for
// persons added through the program fits the record schema.
TEST(Schemas, PeopleRecordsFromTheProgram)
{
    const ziwei::testing::TempDir dir;
    const std::string db = (dir / "people.sqlite").string();
    for (const std::vector<std::string>& add :
         {std::vector<std::string>{"--name", "王小明", "--birth", "1984-2-2", "--hour", "子", "--gender", "m",
                                   "--notes", "初診"},
          std::vector<std::string>{"--name", "Lin Mei", "--birth", "2023-2-1", "--lunar", "--leap", "--hour-item", "13",
                                   "--gender", "f"}}) {
        std::vector<std::string> args{"people", "add", "--db", db};
        args.insert(args.end(), add.begin(), add.end());
        ASSERT_EQ(RunCli(args).Status, 0);
    }
    const auto exported = RunCli({"people", "export", "--db", db});
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    EXPECT_TRUE(AllValid("person.schema.json", exported.Out, 2));
    const auto listed = RunCli({"people", "list", "--format", "json", "--db", db});
    EXPECT_TRUE(AllValid("person.schema.json", listed.Out, 2));

    // The example records, clock times included, import into another book and
    // come back as they were.
    const std::string other = (dir / "other.sqlite").string();
    const auto imported = RunCli({"people", "import", ZIWEI_PEOPLE_EXAMPLE, "--db", other});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(RunCli({"people", "export", "--db", other}).Out, ziwei::testing::ReadFileBytes(ZIWEI_PEOPLE_EXAMPLE));
}
