// `ziwei-cli people` and `ziwei-cli chart --person`, run as the real program:
// a stored person charts byte for byte as the same birth given by options,
// export and import round-trip, an import is all or nothing, and refused
// commands leave the book as it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli_process.h"

using namespace ziwei::testing;

namespace {

// A book in a scratch folder and the commands that use it.
class Book {
public:
    std::string File() const { return (dir_ / "people.sqlite").string(); }
    const TempDir& Dir() const { return dir_; }

    ProcessResult Run(std::vector<std::string> args, std::string_view input = {}) const
    {
        args.push_back("--db");
        args.push_back(File());
        return RunCli(args, input);
    }
    // Adds a person and returns its id as printed.
    std::string Add(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"people", "add"});
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out.empty() ? '?' : r.Out.back(), '\n');
        return r.Out.empty() ? "" : r.Out.substr(0, r.Out.size() - 1);
    }
    std::string Export() const
    {
        const ProcessResult r = Run({"people", "export"});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return r.Out;
    }

private:
    TempDir dir_;
};

}  // namespace

// The same birth stored and given by options computes the same bytes, for
// both calendars, a leap month, late 子, the earth plate and projected types,
// in every output format.
TEST(PeopleCli, StoredPersonChartsAsItsOptions)
{
    const Book book;
    struct Case {
        std::vector<std::string> Birth;  // the birth options, as add and chart both take them
        std::vector<std::string> Chart;  // the other chart options
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{"--birth", "1984-2-2", "--hour", "子", "--gender", "m"}, {}},
        {{"--birth", "2023-2-1", "--lunar", "--leap", "--hour", "夜子", "--gender", "female"},
         {"--type", "year", "--target", "2030", "--format", "json"}},
        {{"--birth", "1990-12-31", "--hour", "23:30", "--gender", "女"},
         {"--type", "hour", "--target", "2001-5-6", "--target-hour", "午", "--format", "html", "--encoding", "big5"}},
        {{"--birth", "1975-11-2", "--lunar", "--hour", "辰", "--gender", "m"}, {"--plate", "earth", "--format", "json"}},
        // Clock times: summer time in force, and true solar time that moves
        // the date back a day.
        {{"--birth", "1988-7-10", "--clock", "12:30", "--place", "Beijing", "--gender", "m"}, {"--format", "json"}},
        {{"--birth", "1999-12-9", "--lunar", "--clock", "00:20", "--tz", "Asia/Shanghai", "--longitude", "87.6",
          "--solar-time", "true", "--gender", "f"},
         {"--type", "day", "--target", "2020-1-1", "--format", "json"}},
        // A person's own school.
        {{"--birth", "1968-7-7", "--hour", "夜子", "--gender", "m", "--transformations", "zhongzhou", "--late-zi",
          "next-day"},
         {"--type", "year", "--target", "2030", "--format", "json"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::string> add = c.Birth;
        add.insert(add.end(), {"--name", "王小明"});
        const std::string id = book.Add(add);

        std::vector<std::string> byOptions{"chart"};
        byOptions.insert(byOptions.end(), c.Birth.begin(), c.Birth.end());
        byOptions.insert(byOptions.end(), c.Chart.begin(), c.Chart.end());
        std::vector<std::string> byPerson{"chart", "--person", id};
        byPerson.insert(byPerson.end(), c.Chart.begin(), c.Chart.end());

        const ProcessResult expected = RunCli(byOptions);
        const ProcessResult stored = book.Run(byPerson);
        ASSERT_EQ(expected.Status, 0) << expected.Err;
        ASSERT_EQ(stored.Status, 0) << stored.Err;
        EXPECT_FALSE(stored.Out.empty());
        EXPECT_EQ(stored.Out, expected.Out) << "person " << id;
    }
    // Repeated names are told apart by their ids.
    EXPECT_EQ(Lines(book.Run({"people", "list", "--search", "小明"}).Out).size(), cases.size());
}

// A person's own school of transformations does not stop an earth-plate
// chart, which takes no transformation table: it charts as the birth alone
// does, the palaces' flights by the default table, while the person's other
// choices still apply.
TEST(PeopleCli, EarthPlateSetsAStoredTransformationTableAside)
{
    const Book book;
    const std::vector<std::string> birth{"--birth", "1968-7-7", "--hour", "夜子", "--gender", "m"};
    std::vector<std::string> add = birth;
    add.insert(add.end(), {"--name", "王小明", "--transformations", "zhongzhou", "--late-zi", "next-day"});
    const std::string id = book.Add(add);

    std::vector<std::string> byOptions{"chart", "--plate", "earth", "--format", "json", "--late-zi", "next-day"};
    byOptions.insert(byOptions.end(), birth.begin(), birth.end());
    const ProcessResult expected = RunCli(byOptions);
    const ProcessResult stored = book.Run({"chart", "--person", id, "--plate", "earth", "--format", "json"});
    ASSERT_EQ(expected.Status, 0) << expected.Err;
    ASSERT_EQ(stored.Status, 0) << stored.Err;
    EXPECT_NE(stored.Out.find("\"lateZi\":\"next-day\""), std::string::npos) << stored.Out;
    EXPECT_EQ(stored.Out, expected.Out);
}

// A clock time's longitude is listed with its side, west as west.
TEST(PeopleCli, ListWritesALongitudeWithItsSide)
{
    const Book book;
    book.Add({"--name", "x", "--birth", "1990-1-1", "--clock", "10:00", "--tz", "America/Los_Angeles", "--longitude",
              "-122.419", "--gender", "m"});
    const std::string out = book.Run({"people", "list"}).Out;
    EXPECT_NE(out.find("1990-01-01 10:00 America/Los_Angeles 122.419°W"), std::string::npos) << out;
    EXPECT_EQ(out.find("-122"), std::string::npos) << out;
}

// The drawn chart of a stored person tells whose it is and the birth as
// entered in its centre; the same birth given by options is not named.
TEST(PeopleCli, DrawnChartNamesThePerson)
{
    const Book book;
    const std::vector<std::string> birth{"--birth", "2023-2-1", "--lunar", "--leap", "--hour", "夜子", "--gender", "f"};
    std::vector<std::string> add = birth;
    add.insert(add.end(), {"--name", "林美"});
    const std::string id = book.Add(add);
    const std::string stored = (book.Dir() / "stored.svg").string(), given = (book.Dir() / "given.svg").string();
    ASSERT_EQ(book.Run({"chart", "--person", id, "--format", "svg", "--output", stored}).Status, 0);
    std::vector<std::string> byOptions{"chart", "--format", "svg", "--output", given};
    byOptions.insert(byOptions.end(), birth.begin(), birth.end());
    ASSERT_EQ(RunCli(byOptions).Status, 0);

    const std::string storedSvg = ReadFileBytes(stored), givenSvg = ReadFileBytes(given);
    // Lunar 2023, leap month 2, day 1 (2023-03-22), late 子.
    for (const std::string& svg : {storedSvg, givenSvg}) {
        EXPECT_NE(svg.find("農曆 2023年閏二月初一 夜子時"), std::string::npos);
        EXPECT_NE(svg.find("四柱 癸卯 乙卯"), std::string::npos);
    }
    EXPECT_NE(storedSvg.find(">林美<"), std::string::npos);
    EXPECT_EQ(givenSvg.find("林美"), std::string::npos);
}

TEST(PeopleCli, ExportImportRoundTrip)
{
    const Book from;
    from.Add({"--name", "Wang Xiaoming", "--birth", "1984-2-2", "--hour", "子", "--gender", "m", "--notes",
              "first visit\nsecond line \"quoted\" ✓"});
    from.Add({"--name", "林美", "--birth", "2023-2-1", "--lunar", "--leap", "--hour", "夜子", "--gender", "f"});
    const std::string third = from.Add({"--name", "gone", "--birth", "2000-1-1", "--hour", "子", "--gender", "f"});
    from.Add({"--name", "WANG Da", "--birth", "1999-9-9", "--hour", "未", "--gender", "m"});
    ASSERT_EQ(from.Run({"people", "remove", third}).Status, 0);  // a gap in the ids
    const std::string exported = from.Export();
    EXPECT_EQ(Lines(exported).size(), 3u);

    const Book to;
    const ProcessResult imported = to.Run({"people", "import", "-"}, exported);
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    EXPECT_EQ(imported.Out, "");
    for (const std::vector<std::string>& list :
         {std::vector<std::string>{"people", "list", "--format", "json"},
          std::vector<std::string>{"people", "list", "--format", "json", "--sort", "changed"},
          std::vector<std::string>{"people", "list", "--search", "wang"}}) {
        const ProcessResult a = from.Run(list), b = to.Run(list);
        EXPECT_EQ(a.Status, 0);
        EXPECT_FALSE(a.Out.empty());
        EXPECT_EQ(b.Out, a.Out);
    }
    EXPECT_EQ(Lines(from.Run({"people", "list", "--search", "wang"}).Out).size(), 2u);
    EXPECT_EQ(to.Export(), exported);
}

// A bad line names its number, quotes no notes, and nothing of the import is
// stored; refused commands write nothing to standard output and leave the
// book as it was.
TEST(PeopleCli, RefusalsLeaveTheBookUnchanged)
{
    const Book book;
    const std::string id = book.Add({"--name", "Kept", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"});
    const std::string before = book.Export();

    const std::string good =
        R"({"name":"New","gender":"male","birth":{"calendar":"gregorian","date":"1990-01-01","hourItem":2}})";
    const std::string badGender =
        R"({"name":"Bad","gender":"other","notes":"SECRET-NOTE","birth":{"calendar":"gregorian","date":"1990-01-01","hourItem":2}})";
    const TempDir scratch;
    WriteFileBytes(scratch / "bad.jsonl", good + "\n\n" + badGender + "\n" + good + "\n");
    const ProcessResult bad = book.Run({"people", "import", (scratch / "bad.jsonl").string()});
    EXPECT_TRUE(IsUsageError(bad, "line 3"));
    EXPECT_NE(bad.Err.find("gender"), std::string::npos) << bad.Err;
    EXPECT_EQ(bad.Err.find("SECRET"), std::string::npos) << bad.Err;

    struct Case {
        std::vector<std::string> Args;
        const char* Phrase;
    };
    // clang-format off
    const std::vector<Case> usage = {
        {{"people", "import", "-"}, "line 1: not valid JSON"},
        {{"people", "show", "99"}, "no person with id 99"},
        {{"people", "edit", "99", "--name", "x"}, "no person with id 99"},
        {{"people", "remove", "99"}, "no person with id 99"},
        {{"chart", "--person", "99"}, "no person with id 99"},
        {{"people", "show", "abc"}, "not a person's id"},
        {{"people", "add", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"}, "--name"},
        {{"people", "add", "--name", " ", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"}, "name is empty"},
        {{"people", "add", "--name", "x", "--birth", "1984-2-30", "--hour", "子", "--gender", "m"}, "does not exist"},
        {{"people", "add", "--name", "x", "--birth", "1984-2-2", "--gender", "m"}, "missing --hour"},
        {{"people", "edit", id}, "nothing to change"},
        {{"people", "edit", id, "--lunar"}, "give --birth too"},
        {{"people", "edit", id, "--birth", "2023-3-1", "--lunar", "--leap"}, "not a leap month"},
        {{"people", "list", "--sort", "age"}, "--sort"},
        {{"chart", "--person", id, "--gender", "f"}, "--gender does not go with --person"},
    };
    // clang-format on
    for (const Case& c : usage) {
        const ProcessResult r = book.Run(c.Args, "{not json\n");
        EXPECT_TRUE(IsUsageError(r, c.Phrase)) << c.Args[1];
    }
    EXPECT_EQ(book.Export(), before);

    // A file that is no book: status 1, and the file is untouched.
    WriteFileBytes(scratch / "text.txt", "just some text\n");
    const ProcessResult foreign = RunCli({"people", "add", "--name", "x", "--birth", "1984-2-2", "--hour", "子",
                                          "--gender", "m", "--db", (scratch / "text.txt").string()});
    EXPECT_EQ(foreign.Status, 1);
    EXPECT_EQ(foreign.Out, "");
    EXPECT_NE(foreign.Err.find("not a ziwei people book"), std::string::npos) << foreign.Err;
    EXPECT_EQ(ReadFileBytes(scratch / "text.txt"), "just some text\n");
    const ProcessResult noFolder = RunCli({"people", "list", "--db", (scratch / "no" / "b.sqlite").string()});
    EXPECT_EQ(noFolder.Status, 1);
    EXPECT_EQ(noFolder.Out, "");
}

// An export written to a file is for its owner alone, also under umask 000
// and also where it replaces a file that others could read.
TEST(PeopleCli, ExportFileIsOwnerOnly)
{
    const Book book;
    book.Add({"--name", "x", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"});
    const std::string out = (book.Dir() / "export.jsonl").string();
    WriteFileBytes(out, "old");
    ::chmod(out.c_str(), 0644);
    const mode_t old = ::umask(0);
    const ProcessResult r = book.Run({"people", "export", "--output", out});
    ::umask(old);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFileBytes(out), book.Export());
}

namespace {

// A person's own rules: shown, exported, overridden by a rule option of the
// chart call, and cleared by an empty value.
TEST(PeopleCli, PersonsOwnRules)
{
    const Book book;
    const std::vector<std::string> birth{"--birth", "1968-7-7", "--hour", "午", "--gender", "m"};
    std::vector<std::string> add = birth;
    add.insert(add.end(), {"--name", "戊申", "--transformations", "zhongzhou", "--leap-month", "same"});
    const std::string id = book.Add(add);

    const std::string shown = book.Run({"people", "show", id}).Out;
    EXPECT_NE(shown.find("transformations: zhongzhou\nleapMonth: same\n"), std::string::npos) << shown;
    EXPECT_NE(book.Export().find(R"("rules":{"transformations":"zhongzhou","leapMonth":"same"})"), std::string::npos);

    auto byOptions = [&](std::vector<std::string> rules) {
        std::vector<std::string> args{"chart", "--format", "json"};
        args.insert(args.end(), birth.begin(), birth.end());
        args.insert(args.end(), rules.begin(), rules.end());
        return RunCli(args).Out;
    };
    EXPECT_EQ(book.Run({"chart", "--person", id, "--format", "json"}).Out,
              byOptions({"--transformations", "zhongzhou", "--leap-month", "same"}));
    EXPECT_EQ(book.Run({"chart", "--person", id, "--format", "json", "--transformations", "default"}).Out,
              byOptions({"--leap-month", "same"}));

    ASSERT_EQ(book.Run({"people", "edit", id, "--transformations", "", "--leap-month", ""}).Status, 0);
    EXPECT_EQ(book.Run({"people", "show", id}).Out.find("transformations:"), std::string::npos);
    EXPECT_EQ(book.Export().find("\"rules\""), std::string::npos);
    EXPECT_EQ(book.Run({"chart", "--person", id, "--format", "json"}).Out, byOptions({}));

    EXPECT_TRUE(IsUsageError(book.Run({"people", "edit", id, "--late-zi", "later"}),
                             "--late-zi \"later\" is not valid: give same-day or next-day"));
    EXPECT_TRUE(
        IsUsageError(book.Run({"people", "list", "--late-zi", "next-day"}), "--late-zi chooses a rule of the chart"));
}

}  // namespace
