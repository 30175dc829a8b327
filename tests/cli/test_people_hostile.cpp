// The people commands on hostile input and in hostile surroundings: import
// lines that nest without end, repeat members or hold births no other
// command would take; standard output that cannot be written; books that are
// not there or are write-protected; names that hold terminal controls.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>

#include "cli_process.h"

using namespace ziwei::testing;

namespace {

using Args = std::vector<std::string>;

// Runs a command on the book `file`.
ProcessResult OnBook(const std::string& file, Args args, std::string_view input = {})
{
    args.push_back("--db");
    args.push_back(file);
    return RunCli(args, input);
}

// An import line of a clock-time birth with the given members of "clock".
std::string ClockLine(const std::string& date, const std::string& clock)
{
    return R"({"name":"c","gender":"male","birth":{"calendar":"gregorian","date":")" + date + R"(","clock":{)" + clock +
           "}}}";
}

}  // namespace

TEST(PeopleHostile, ImportRefusesWhatAddRefusesAndMalformedLines)
{
    const TempDir dir;
    const std::string book = (dir / "people.sqlite").string();
    ASSERT_EQ(OnBook(book, {"people", "add", "--name", "Kept", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"})
                  .Status,
              0);
    const std::string before = OnBook(book, {"people", "export"}).Out;
    const std::string good =
        R"({"name":"New","gender":"male","birth":{"calendar":"gregorian","date":"1990-01-01","hourItem":2}})";
    const std::string deep(300000, '[');
    struct Case {
        const char* what;
        std::string line;
        std::string phrase;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown zone", ClockLine("1990-01-01", R"("time":"08:00","zone":"Mars/Olympus","longitude":0)"),
         "'Mars/Olympus' is not known"},
        {"zone as a path", ClockLine("1990-01-01", R"("time":"08:00","zone":"../../../etc/passwd","longitude":0)"),
         "is not known"},
        {"place with a control character", ClockLine("1990-01-01", R"("time":"08:00","place":"Beijing\u001b[2J","zone":"Asia/Shanghai","longitude":116.4)"),
         "no town matches"},
        {"a clock time that was skipped", ClockLine("2021-03-14", R"("time":"02:30","zone":"America/New_York","longitude":-74)"),
         "did not exist"},
        {"a repeated clock time without dst", ClockLine("2021-11-07", R"("time":"01:30","zone":"America/New_York","longitude":-74)"),
         "occurred twice"},
        {"a member given twice", R"({"name":"a","name":"b","gender":"male","birth":{"calendar":"gregorian","date":"1990-01-01","hourItem":2}})",
         "member \"name\" is given twice"},
        {"a birth member given twice", R"({"name":"a","gender":"male","birth":{"calendar":"gregorian","date":"1990-01-01","date":"1991-01-01","hourItem":2}})",
         "member \"date\" is given twice in \"birth\""},
        {"arrays nested 300000 deep", deep + std::string(deep.size(), ']'), "a person must be a JSON object"},
        {"a name nested 300000 deep", R"({"name":)" + deep + std::string(deep.size(), ']') + "}", "\"name\" must be a string"},
        {"unclosed nesting", deep, "not valid JSON"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = OnBook(book, {"people", "import", "-"}, good + "\n" + c.line + "\n");
        EXPECT_TRUE(IsUsageError(r, "line 2: ")) << r.Err.substr(0, 300);
        EXPECT_NE(r.Err.find(c.phrase), std::string::npos) << r.Err.substr(0, 300);
    }
    EXPECT_EQ(OnBook(book, {"people", "export"}).Out, before);
}

// An add whose id cannot be written fails and stores nothing, so that a
// script that tries again makes no second person.
TEST(PeopleHostile, AnAddWhoseIdCannotBeWrittenStoresNothing)
{
    const TempDir dir;
    const std::string book = (dir / "people.sqlite").string();
    const Args add{"people", "add", "--name",   "Once", "--birth", "1984-2-2",
                   "--hour", "子",  "--gender", "m",    "--db",    book};
    ASSERT_EQ(RunCli(add).Status, 0);
    const std::string before = OnBook(book, {"people", "export"}).Out;
    for (const char* output : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(output);
        Args shell{"-c", std::string("exec \"$0\" \"$@\" ") + output, ZIWEI_CLI_PATH};
        shell.insert(shell.end(), add.begin(), add.end());
        const ProcessResult r = RunProcess("/bin/sh", shell);
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_NE(r.Err.find("cannot write to standard output"), std::string::npos) << r.Err;
        EXPECT_EQ(OnBook(book, {"people", "export"}).Out, before);
    }
}

// Only adding and importing create a book: every other command refuses a
// book that is not there and leaves nothing behind.
TEST(PeopleHostile, CommandsThatDoNotAddCreateNoBook)
{
    const TempDir dir;
    const std::string typo = (dir / "typo.sqlite").string();
    // clang-format off
    const Args commands[] = {
        {"people", "list"}, {"people", "show", "1"}, {"people", "export"}, {"people", "edit", "1", "--name", "x"},
        {"people", "remove", "1"}, {"chart", "--person", "1"},
    };
    // clang-format on
    for (const Args& c : commands) {
        SCOPED_TRACE(c[1]);
        const ProcessResult r = OnBook(typo, c);
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("there is no people book '" + typo + "'"), std::string::npos) << r.Err;
    }
    const ProcessResult batch = RunCli({"chart", "--batch", "-"}, "--person 1 --db " + typo + "\n");
    EXPECT_EQ(batch.Status, 2) << batch.Err;
    EXPECT_NE(batch.Out.find("there is no people book"), std::string::npos) << batch.Out;
    EXPECT_FALSE(std::filesystem::exists(typo));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

// Reading a book its user may not write leaves nothing that blocks a change
// once the user makes it writable again. Run as an ordinary user: root may
// write any file.
TEST(PeopleHostile, ReadingAWriteProtectedBookBlocksNoLaterChange)
{
    const TempDir dir;
    const std::string book = (dir / "people.sqlite").string();
    Args user;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
        user = {"--reuid=65534", "--regid=65534", "--clear-groups", ZIWEI_CLI_PATH};
    }
    const auto run = [&](Args args) {
        args.insert(args.end(), {"--db", book});
        if (user.empty()) return RunCli(args);
        args.insert(args.begin(), user.begin(), user.end());
        return RunProcess("/usr/bin/setpriv", args);
    };
    const Args add{"people", "add", "--name", "A", "--birth", "1984-2-2", "--hour", "子", "--gender", "m"};
    ASSERT_EQ(run(add).Status, 0);
    ASSERT_EQ(::chmod(book.c_str(), 0400), 0);
    const ProcessResult list = run({"people", "list"});
    EXPECT_EQ(list.Status, 0) << list.Err;
    EXPECT_EQ(Lines(list.Out).size(), 1u);
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) {
        if (f.path() == book) continue;
        struct stat st {};
        ASSERT_EQ(::stat(f.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.path();
    }
    ASSERT_EQ(::chmod(book.c_str(), 0600), 0);
    const ProcessResult again = run(add);
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_EQ(Lines(run({"people", "list"}).Out).size(), 2u);
}

// Control characters, C1 controls and stray bytes reach no terminal: echoed
// values escape them, and so do the plain-text list and show of a stored
// name (a hostile import file could set one).
TEST(PeopleHostile, ControlCharactersReachNoTerminal)
{
    struct Case {
        std::string value;
        std::string shown;
    };
    // clang-format off
    const Case cases[] = {
        {"x\xC2\x9B" "2Jy", "x\\u009B2Jy"},       // CSI, as a character
        {"x\x9B" "2Jy", "x\\x9B2Jy"},             // CSI, as a raw byte
        {"x\xC2\x85\xC2\x80y", "x\\u0085\\u0080y"},
        {"x\x1B[2J\x7F", "x\\x1B[2J\\x7F"},
        {"x\xFFy", "x\\xFFy"},
        {"紫微\xC2\xA0\xC3\xA9", "紫微\xC2\xA0\xC3\xA9"},  // no controls: kept
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_TRUE(IsUsageError(RunCli({"date", c.value}), "date '" + c.shown + "' is not valid"));
    }

    const TempDir dir;
    const std::string book = (dir / "people.sqlite").string();
    const std::string line =
        R"({"id":1,"name":"Evil\u001b[2J\u009b31m\u0085","gender":"male","notes":"one\ttwo\nthree\u001b]0;t\u0007\u009b",)"
        R"("birth":{"calendar":"gregorian","date":"1990-01-01","hourItem":2}})";
    ASSERT_EQ(OnBook(book, {"people", "import", "-"}, line + "\n").Status, 0);
    const std::string name = "Evil\\x1B[2J\\u009B31m\\u0085";
    const ProcessResult list = OnBook(book, {"people", "list"});
    const ProcessResult show = OnBook(book, {"people", "show", "1"});
    for (const ProcessResult* r : {&list, &show}) {
        EXPECT_EQ(r->Status, 0) << r->Err;
        EXPECT_NE(r->Out.find(name), std::string::npos) << r->Out;
        EXPECT_EQ(r->Out.find('\x1B'), std::string::npos) << r->Out;
        EXPECT_EQ(r->Out.find("\xC2\x9B"), std::string::npos) << r->Out;
    }
    EXPECT_NE(show.Out.find("notes:\none\ttwo\nthree\\x1B]0;t\\x07\\u009B\n"), std::string::npos) << show.Out;
}

// A rule column holding a value outside its set (written with the book's
// checks off) is damage: every command that reads the person refuses the
// book with status 1 and leaves it byte for byte, and none takes the value
// for "no choice" or writes the column back.
TEST(PeopleHostile, ARuleValueOutsideItsSetIsRefusedAsDamage)
{
    const TempDir dir;
    const std::string book = (dir / "people.sqlite").string();
    ASSERT_EQ(OnBook(book, {"people", "add", "--name", "A", "--birth", "1984-2-2", "--hour", "子", "--gender", "m",
                            "--leap-month", "same"})
                  .Status,
              0);
    {
        SQLite::Database db(book, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA ignore_check_constraints = ON");
        ASSERT_EQ(db.exec("UPDATE person SET rule_leap_month = 'sideways' WHERE id = 1"), 1);
    }
    const std::string before = ReadFileBytes(book);
    for (const Args& args : {Args{"people", "list"}, Args{"people", "show", "1"}, Args{"people", "export"},
                             Args{"people", "edit", "1", "--notes", "x"}, Args{"chart", "--person", "1"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ProcessResult r = OnBook(book, args);
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_NE(r.Err.find("the file is damaged (person 1 has a rule_leap_month that is none of next, same, split)"),
                  std::string::npos)
            << r.Err;
        EXPECT_TRUE(r.Out.empty()) << r.Out;
        EXPECT_TRUE(ReadFileBytes(book) == before) << "the book changed";
    }
}
