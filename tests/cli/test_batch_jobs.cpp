// `ziwei-cli chart --batch --jobs N`: charts computed side by side give the
// bytes of one job, in input order; an interrupted or cut-off run ends after a
// complete line; a batch split across processes by GNU parallel gives the
// bytes of one process, or, gathered in any order, answers joined back by
// their request ids.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "cli_process.h"

using ziwei::testing::IsUsageError;
using ziwei::testing::ProcessResult;
using ziwei::testing::RunCli;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;

namespace {

// Every chart type, the earth plate, comments, blank lines and bad lines.
const char* const RequestKinds[] = {
    "--birth 1984-2-2 --hour-item 1 --gender male",
    "--birth 1990-8-8 --lunar --hour 亥 --gender female --type year --target 2024",
    "# a comment",
    "--birth 1950-3-3 --hour-item 5 --gender m --plate earth",
    "--birth 1984-2-2 --hour-item 13 --gender 女 --type hour --target 2013-5-1 --target-hour-item 7",
    "--birth 1984-2-2 --hour-item 1 --gender male --type week",  // bad: no such chart type
    "",
    "--birth 1977-11-30 --hour-item 3 --gender f --type decade --target 2001",
    "--birth 1990-8-8 --lunar --hour-item 12 --gender f --type month --target 2023-2 --target-lunar --target-leap",
    "--birth 1950-3-3 --hour-item 5 --gender m --type day",  // bad: no target
    "--birth 2001-6-15 --hour 08:30 --gender male --type day --target 2030-1-1",
};

// `count` lines cycling through the kinds above, with the date of birth moved
// along so that neighbouring charts differ.
std::string MixedRequests(int count)
{
    std::string input;
    for (int i = 0; i < count; ++i) {
        std::string line = RequestKinds[i % std::size(RequestKinds)];
        const auto birth = line.find("--birth 1984-2-");
        if (birth != std::string::npos) line.replace(birth + 15, 1, std::to_string(1 + i % 28));
        input += line + "\n";
    }
    return input;
}

TEST(BatchJobs, EveryJobCountGivesTheBytesOfOneJob)
{
    std::string longLine = "--birth 1984-2-2 --hour-item 1 --gender " + std::string(1100 * 1024, 'x') + "\n";
    // clang-format off
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"mixed, several blocks, bad lines", MixedRequests(300)},
        {"empty", ""},
        {"one line without a line feed", "--birth 1984-2-2 --hour-item 1 --gender male"},
        {"a line longer than 1 MB among others", MixedRequests(70) + longLine + MixedRequests(20)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult one = RunCli({"chart", "--batch", "-", "--jobs", "1"}, c.input);
        for (const char* jobs : {"2", "3", "4"}) {
            SCOPED_TRACE(jobs);
            const ProcessResult many = RunCli({"chart", "--batch", "-", "--jobs", jobs}, c.input);
            EXPECT_EQ(many.Status, one.Status);
            EXPECT_EQ(many.Err, one.Err);
            EXPECT_TRUE(many.Out == one.Out)
                << "outputs of " << many.Out.size() << " and " << one.Out.size() << " bytes differ";
        }
    }
    // The mixed batch itself: bad lines reported in place, exit status 2.
    const ProcessResult mixed = RunCli({"chart", "--batch", "-", "--jobs", "3"}, MixedRequests(300));
    EXPECT_EQ(mixed.Status, 2);
    // 27 rounds of the eleven kinds and three lines more: 245 requests, of
    // which 54 are bad.
    EXPECT_NE(mixed.Err.find("54 of 245 batch requests failed"), std::string::npos) << mixed.Err;
    const auto lines = ziwei::testing::Lines(mixed.Out);
    ASSERT_EQ(lines.size(), 245u);
    EXPECT_EQ(lines[4].rfind("{\"line\":6,\"error\":", 0), 0u) << lines[4].substr(0, 80);
    EXPECT_EQ(lines[241].rfind("{\"line\":296,\"error\":", 0), 0u) << lines[241].substr(0, 80);
    EXPECT_EQ(lines[244].rfind("{\"schemaVersion\":", 0), 0u) << lines[244].substr(0, 80);
}

TEST(BatchJobs, RefusesABadJobCount)
{
    for (const char* bad : {"0", "x", "257", "-1", "2.5", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(
            IsUsageError(RunCli({"chart", "--batch", "-", "--jobs", bad}), "give a whole number from 1 to 256"));
    }
    EXPECT_TRUE(
        IsUsageError(RunCli({"chart", "--birth", "1984-2-2", "--hour-item", "1", "--gender", "m", "--jobs", "2"}),
                     "--jobs goes with --batch"));
    const ProcessResult inLine =
        RunCli({"chart", "--batch", "-"}, "--birth 1984-2-2 --hour-item 1 --gender m --jobs 2\n");
    EXPECT_EQ(inLine.Status, 2);
    EXPECT_NE(inLine.Out.find("--jobs cannot be given inside a batch line"), std::string::npos) << inLine.Out;
}

TEST(BatchJobs, MemoryStaysFlatForLongInput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
    const std::string shortInput = MixedRequests(2000);
    const std::string longInput = MixedRequests(40000);
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        const auto shortRun =
            RunCli({"chart", "--batch", "-", "--jobs", jobs}, shortInput, ziwei::testing::OutputTo::Discard);
        const auto longRun =
            RunCli({"chart", "--batch", "-", "--jobs", jobs}, longInput, ziwei::testing::OutputTo::Discard);
        ASSERT_EQ(longRun.Status, 2) << longRun.Err;
        ASSERT_GT(shortRun.MaxResidentKb, 0) << "the peak could not be read";
        // Twenty times the input, and the peak grows by less than a megabyte.
        EXPECT_LT(longRun.MaxResidentKb - shortRun.MaxResidentKb, 1024)
            << shortRun.MaxResidentKb << " KB for 2000 lines, " << longRun.MaxResidentKb << " KB for 40000 lines";
    }
}

TEST(BatchJobs, LinesOfManyWordsOrBytesAreRefusedInLittleMemoryForAnyJobs)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
    const std::string request = "--birth 1984-2-2 --hour 子 --gender male\n";
    // Lines of one-letter words: 1 MiB each, and just under 64 KiB each.
    std::string mib, underCap;
    while (mib.size() < (1u << 20)) mib += "a ";
    while (underCap.size() + 2 < (64u << 10)) underCap += "a ";
    std::string longLines, wordyLines;
    for (int i = 0; i < 32; ++i) longLines += mib + "\n";
    for (int i = 0; i < 512; ++i) wordyLines += underCap + "\n";
    struct Case {
        const char* what;
        std::string input;
        std::string phrase;  // in each error object
        std::size_t errors;
    };
    const Case cases[] = {
        {"32 lines of 1 MiB", longLines + request, "bytes long: a batch line holds at most 65536 bytes", 32},
        {"512 lines of 32,000 words", wordyLines + request, "the line holds more than 128 words", 512},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"1", "16", "256"}) {
            SCOPED_TRACE(std::string(c.what) + ", --jobs " + jobs);
            const auto peak =
                RunCli({"chart", "--batch", "-", "--jobs", jobs}, c.input, ziwei::testing::OutputTo::Discard);
            EXPECT_EQ(peak.Status, 2) << peak.Err;
            ASSERT_GT(peak.MaxResidentKb, 0) << "the peak could not be read";
            EXPECT_LT(peak.MaxResidentKb, 200 * 1024);
        }
        const auto r = RunCli({"chart", "--batch", "-", "--jobs", "2"}, c.input);
        const auto lines = ziwei::testing::Lines(r.Out);
        ASSERT_EQ(lines.size(), c.errors + 1);
        for (std::size_t i = 0; i < c.errors; i += c.errors - 1) {
            EXPECT_EQ(lines[i].rfind("{\"line\":" + std::to_string(i + 1) + ",\"error\":\"", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.phrase), std::string::npos) << lines[i];
            EXPECT_LT(lines[i].size(), 200u) << "a short error object, not the line echoed";
        }
        EXPECT_EQ(lines.back().rfind("{\"schemaVersion\":4,", 0), 0u);
    }
}

TEST(BatchJobs, AClosedPipeEndsTheRunWithAPrefix)
{
    TempDir dir;
    const auto input = dir / "requests.txt";
    ziwei::testing::WriteFileBytes(input, MixedRequests(3000));
    const std::string full = RunCli({"chart", "--batch", input.string(), "--jobs", "1"}).Out;
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        // The status of ziwei-cli itself, not of head, goes to standard error.
        const std::string script = std::string("'") + ZIWEI_CLI_PATH + "' chart --batch '" + input.string() +
                                   "' --jobs " + jobs + " | head -c 100; echo ${PIPESTATUS[0]} >&2";
        const ProcessResult r = RunProcess("/bin/bash", {"-c", script});
        EXPECT_EQ(r.Out, full.substr(0, 100));
        EXPECT_EQ(r.Err, "141\n");  // killed by SIGPIPE, as a Unix filter is
    }
}

TEST(BatchJobs, AFailedWriteEndsTheRunWithTheSystemMessage)
{
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const auto input = dir / "requests.txt";
    ziwei::testing::WriteFileBytes(input, MixedRequests(500));
    for (const char* jobs : {"1", "2", "4"}) {
        SCOPED_TRACE(jobs);
        // Every write fails with ENOSPC; the workers still busy stop too.
        const std::string script = std::string("'") + ZIWEI_CLI_PATH + "' chart --batch '" + input.string() +
                                   "' --jobs " + jobs + " > /dev/full";
        const ProcessResult r = RunProcess("/bin/bash", {"-c", script});
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_NE(r.Err.find(std::strerror(ENOSPC)), std::string::npos) << r.Err;
    }
}

// A ziwei-cli run whose standard output is a pipe read by the test.
class PipedRun {
public:
    PipedRun(const std::vector<std::string>& args, const std::filesystem::path& input)
    {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> all{ZIWEI_CLI_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, ZIWEI_CLI_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        read_ = out[0];
        if (spawned != 0) throw std::runtime_error("cannot start ziwei-cli");
    }
    ~PipedRun()
    {
        ::close(read_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PipedRun(const PipedRun&) = delete;
    PipedRun& operator=(const PipedRun&) = delete;

    // Reads until `bytes` have come or the output ends.
    void ReadAtLeast(std::size_t bytes)
    {
        char chunk[65536];
        while (Out.size() < bytes) {
            const ssize_t n = ::read(read_, chunk, sizeof chunk);
            if (n <= 0) return;
            Out.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Reads to the end of the output and waits for the process; false when it
    // has not ended within `seconds`.
    bool Finish(int seconds, int& status)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        char chunk[65536];
        for (;;) {
            pollfd p{read_, POLLIN, 0};
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::read(read_, chunk, sizeof chunk);
            if (n <= 0) break;
            Out.append(chunk, static_cast<std::size_t>(n));
        }
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return true;
    }
    void Signal(int sig) { ::kill(pid_, sig); }

    std::string Out;

private:
    pid_t pid_ = -1;
    int read_ = -1;
};

TEST(BatchJobs, AnInterruptEndsTheOutputAfterACompleteLine)
{
    TempDir dir;
    const auto input = dir / "requests.txt";
    ziwei::testing::WriteFileBytes(input, MixedRequests(2000));
    const std::string full = RunCli({"chart", "--batch", input.string(), "--jobs", "1"}).Out;
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        // The test reads slowly, so the run waits on a full pipe, a write
        // begun, when the interrupt comes.
        PipedRun run({"chart", "--batch", "-", "--jobs", jobs}, input);
        run.ReadAtLeast(300 * 1024);
        run.Signal(SIGINT);
        int status = 0;
        ASSERT_TRUE(run.Finish(20, status)) << "still running 20 s after SIGINT";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
        ASSERT_FALSE(run.Out.empty());
        EXPECT_LT(run.Out.size(), full.size());
        EXPECT_EQ(run.Out.back(), '\n');
        EXPECT_TRUE(full.compare(0, run.Out.size(), run.Out) == 0) << "not a prefix of the full output";
    }
}

TEST(BatchJobs, AnInterruptEndsARunWaitingForInput)
{
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        int in[2];
        ASSERT_EQ(::pipe(in), 0);
        // Standard input stays open and empty: the run waits in a read.
        const std::string self = "/proc/self/fd/" + std::to_string(in[0]);
        PipedRun run({"chart", "--batch", self, "--jobs", jobs}, "/dev/null");
        ::close(in[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        run.Signal(SIGINT);
        int status = 0;
        const bool ended = run.Finish(10, status);
        ::close(in[1]);
        ASSERT_TRUE(ended) << "still waiting for input 10 s after SIGINT";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
        EXPECT_EQ(run.Out, "");
    }
}

TEST(BatchJobs, GnuParallelSplitsABatchAcrossProcesses)
{
    // Batch mode is a line filter: blocks of lines sent to separate processes
    // and joined in order give the bytes of one process. (Error objects number
    // lines within their block, so this input has good lines only.)
    std::string input;
    for (int i = 0; i < 400; ++i) {
        input += "--birth 19" + std::to_string(50 + i % 50) + "-" + std::to_string(1 + i % 12) + "-" +
                 std::to_string(1 + i % 28) + " --hour-item " + std::to_string(1 + i % 13) + " --gender " +
                 (i % 2 ? "female" : "male") + (i % 3 ? "" : " --type year --target 2030") + "\n";
        if (i % 50 == 0) input += "# a comment\n";
    }
    const ProcessResult one = RunCli({"chart", "--batch", "-"}, input);
    ASSERT_EQ(one.Status, 0) << one.Err;
    const ProcessResult split = RunProcess(
        "/usr/bin/parallel",
        {"--will-cite", "--pipe", "-k", "--block", "4k", ZIWEI_CLI_PATH, "chart", "--batch", "-", "--jobs", "1"},
        input);
    EXPECT_EQ(split.Status, 0) << split.Err;
    EXPECT_TRUE(split.Out == one.Out) << "outputs of " << split.Out.size() << " and " << one.Out.size()
                                      << " bytes differ";
}

}  // namespace

namespace {

// The answers of a batch output by their request id, each answer with its
// id taken out and, for an error object, its line number too: what stays
// the same however the input was split.
std::map<std::string, std::string> AnswersById(const std::string& output)
{
    std::map<std::string, std::string> byId;
    for (std::string answer : ziwei::testing::Lines(output)) {
        nlohmann::json doc = nlohmann::json::parse(answer);
        const std::string id = doc.at("id");
        // The id comes first, after the version of a chart document.
        const std::string idMember = R"("id":)" + nlohmann::json(id).dump() + ",";
        EXPECT_TRUE(answer.starts_with("{" + idMember) || answer.starts_with(R"({"schemaVersion":4,)" + idMember))
            << answer.substr(0, 80);
        doc.erase("id");
        doc.erase("line");
        EXPECT_TRUE(byId.emplace(id, doc.dump()).second) << "id " << id << " answered twice";
    }
    return byId;
}

TEST(BatchJobs, AnswersOfBlocksRunApartJoinBackById)
{
    // Each request line carries its line number as its id; a third of the
    // lines are bad, and comments and blank lines are in between.
    std::string input;
    std::size_t requests = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string id = std::to_string(i + 1);
        if (i % 40 == 0) {
            input += "# a comment\n";
        } else if (i % 41 == 0) {
            input += "\n";
        } else {
            input += "--id " + id + " --birth 19" + std::to_string(50 + i % 50) + "-" + std::to_string(1 + i % 12) +
                     "-" + std::to_string(1 + i % 28) + " --hour-item " + std::to_string(1 + i % 13) +
                     (i % 3 == 0 ? " --type week" : " --gender female") + "\n";
            ++requests;
        }
    }
    const ProcessResult one = RunCli({"chart", "--batch", "-"}, input);
    EXPECT_EQ(one.Status, 2) << one.Err;
    const auto expected = AnswersById(one.Out);
    ASSERT_EQ(expected.size(), requests);
    for (const auto& [id, answer] : expected)
        EXPECT_NE(input.find("--id " + id + " "), std::string::npos) << id;  // every id is one given
    // Blocks of a few lines each, answered by several processes at once and
    // gathered in whatever order they finish.
    const ProcessResult split = RunProcess(
        "/usr/bin/parallel",
        {"--will-cite", "--pipe", "-j", "4", "--block", "2k", ZIWEI_CLI_PATH, "chart", "--batch", "-", "--jobs", "1"},
        input);
    EXPECT_GT(split.Status, 0) << "blocks with a failed line";
    EXPECT_TRUE(AnswersById(split.Out) == expected);
}

}  // namespace
