// ziwei-cli on hostile input and in hostile surroundings: control bytes in
// echoed values, huge and endless batch lines, output files that are no
// regular files, file size limits, pipes that close early or do not block,
// closed standard streams, and a program that talks to a batch line by line.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include "cli_process.h"

using nlohmann::json;
using ziwei::testing::IsUsageError;
using ziwei::testing::Lines;
using ziwei::testing::OutputTo;
using ziwei::testing::ReadFileBytes;
using ziwei::testing::RunCli;
using ziwei::testing::RunProcess;
using ziwei::testing::TempDir;
using ziwei::testing::WriteFileBytes;

namespace {

using Args = std::vector<std::string>;

const Args Birth{"--birth", "1984-2-2", "--hour", "子", "--gender", "male"};
const std::string BirthLine = "--birth 1984-2-2 --hour 子 --gender male";

Args Chart(const Args& extra)
{
    Args args{"chart"};
    args.insert(args.end(), Birth.begin(), Birth.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// A ziwei-cli whose standard input and output are pipes held by the test;
// standard error goes to a file.
class PipedCli {
public:
    explicit PipedCli(const Args& args, bool nonBlockingOutput = false)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
        // The flag belongs to the pipe, so the child's standard output is
        // non-blocking too.
        if (nonBlockingOutput) ::fcntl(out[1], F_SETFL, O_NONBLOCK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir_ / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv{const_cast<char*>(ZIWEI_CLI_PATH)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, ZIWEI_CLI_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
        if (spawned != 0) throw std::runtime_error("cannot start ziwei-cli");
    }
    PipedCli(const PipedCli&) = delete;
    PipedCli& operator=(const PipedCli&) = delete;
    ~PipedCli()
    {
        CloseInput();
        CloseOutput();
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    void Send(std::string_view bytes) { ASSERT_EQ(::write(in_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void CloseInput()
    {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    void CloseOutput()
    {
        if (out_ >= 0) ::close(out_);
        out_ = -1;
    }

    // Reads until a line feed has come, or until `timeout` passes without one.
    std::string ReadLine(std::chrono::milliseconds timeout)
    {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (got.find('\n') == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }
    std::string ReadAll()
    {
        std::string got;
        char buf[1 << 16];
        for (ssize_t n; (n = ::read(out_, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
        return got;
    }
    // The exit status, or 128 + the signal that ended the program.
    int Wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Err() const { return ReadFileBytes(dir_ / "stderr"); }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

TEST(HostileInput, EchoedValuesKeepAMessageOnOneLineAndWhole)
{
    TempDir dir;
    struct Case {
        Args args;
        std::string phrase;
    };
    // clang-format off
    const Case cases[] = {
        {{"date", "x\ny"}, "date 'x\\ny' is not valid"},
        {Chart({"--type", "year\x1B[2J"}), "--type 'year\\x1B[2J' is not valid"},
        {{"chart", "--birth", "1984-2-2\r", "--hour", "子", "--gender", "m"}, "--birth '1984-2-2\\r' is not valid"},
        // CLI11's own messages, rephrased.
        {Chart({"a", "b\tc", "d"}), "unexpected argument: a b\\tc d ("},
        {{"date", "2023-1-1", "--from", "2023-1-1", "--to", "2023-1-2"}, "DATE excludes --from"},
        {{"chart", "--birth=", "--hour", "子", "--gender", "m"}, "--birth needs a value"},
        // Flags behave as value options do: once, and without a value.
        {Chart({"--lunar", "--lunar"}), "--lunar is given more than once"},
        {Chart({"--target-lunar=true"}), "--target-lunar is a flag and takes no value"},
        {{"date", "2023-1-1", "--leap=false"}, "--leap is a flag and takes no value"},
        // A folder is a wrong value like a missing file.
        {{"chart", "--batch", dir.path().string()}, "Is a directory"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_TRUE(IsUsageError(RunCli(c.args), c.phrase));
    }
}

TEST(HostileInput, BatchErrorObjectsStayValidJsonForEveryControlByte)
{
    std::string allControls;
    for (char c = 1; c < 0x20; ++c)
        if (c != '\n' && c != '\r') allControls += c;
    struct Case {
        std::string line;
        std::string phrase;  // in the decoded error text
    };
    // clang-format off
    const Case cases[] = {
        {BirthLine + " --type AB\x1C" "C", "--type 'AB\\x1CC' is not valid"},
        {BirthLine + " --type 'x" + allControls + "\x7Fy'", "\\x1A\\x1B\\x1C\\x1D\\x1E\\x1F\\x7Fy'"},
        {BirthLine + " --type 'm" + std::string(1, '\0') + "'", "--type 'm\\x00' is not valid"},
        {BirthLine + " --bogus" + std::string(1, '\0') + "x", "unexpected argument: --bogus\\x00x ("},
        {BirthLine + " \\", "the line ends with a backslash"},
        {BirthLine + " \\\r", "the line ends with a backslash"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        const auto r = RunCli({"chart", "--batch", "-"}, c.line + "\n" + BirthLine + "\n");
        EXPECT_EQ(r.Status, 2);
        const auto lines = Lines(r.Out);
        ASSERT_EQ(lines.size(), 2u) << r.Out;
        json e;
        ASSERT_NO_THROW(e = json::parse(lines[0])) << lines[0];
        EXPECT_EQ(e.at("line"), 1);
        EXPECT_NE(e.at("error").get<std::string>().find(c.phrase), std::string::npos) << e;
        EXPECT_NO_THROW((void)json::parse(lines[1]).at("chart"));
    }
}

TEST(HostileInput, HugeAndEndlessBatchLinesStayInBoundedMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
    const std::size_t huge = 4u << 20;
    std::string words;
    while (words.size() < huge) words += "a ";
    struct Case {
        const char* what;
        std::string input;
        std::size_t length;  // of the first line
        std::size_t lines;   // output lines
    };
    // clang-format off
    const Case cases[] = {
        {"a line of one-letter words, then a request", words + "\n" + BirthLine + "\n", words.size(), 2},
        {"NUL bytes without a line feed, as from /dev/zero", std::string(huge, '\0'), huge, 1},
    };
    // clang-format on
    const auto small = RunCli({"chart", "--batch", "-"}, BirthLine + "\n", OutputTo::Discard);
    ASSERT_EQ(small.Status, 0) << small.Err;
    ASSERT_GT(small.MaxResidentKb, 0) << "the peak could not be read";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = RunCli({"chart", "--batch", "-"}, c.input);
        EXPECT_EQ(r.Status, 2);
        const auto lines = Lines(r.Out);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_LT(lines[0].size(), 200u) << "a short error object, not the line echoed";
        const json e = json::parse(lines[0]);
        EXPECT_EQ(e.at("line"), 1);
        EXPECT_NE(e.at("error").get<std::string>().find("the line is " + std::to_string(c.length) + " bytes long"),
                  std::string::npos)
            << e;
        const auto peak = RunCli({"chart", "--batch", "-"}, c.input, OutputTo::Discard);
        EXPECT_LT(peak.MaxResidentKb - small.MaxResidentKb, 4096)
            << small.MaxResidentKb << " KB for one request, " << peak.MaxResidentKb << " KB here";
    }
}

TEST(HostileInput, FailedSavesExitOneAndLeaveNothingBehind)
{
    TempDir dir;
    const auto keep = dir / "keep.txt";
    WriteFileBytes(keep, "earlier chart");
    // A file size limit below the chart's size: the write fails with EFBIG
    // instead of killing the program, and the temporary file goes.
    Args limited{"--fsize=1000", ZIWEI_CLI_PATH};
    const Args chart = Chart({"--output", keep.string()});
    limited.insert(limited.end(), chart.begin(), chart.end());
    auto r = RunProcess("/usr/bin/prlimit", limited);
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_NE(r.Err.find(std::strerror(EFBIG)), std::string::npos) << r.Err;
    EXPECT_EQ(ReadFileBytes(keep), "earlier chart");

    // A private copy of /dev/full is written, fails, and stays a device.
    const auto full = dir / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {
        r = RunCli(Chart({"--output", full.string()}));
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_NE(r.Err.find(std::strerror(ENOSPC)), std::string::npos) << r.Err;
        EXPECT_TRUE(std::filesystem::is_character_file(full));
        std::filesystem::remove(full);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only keep.txt";
}

TEST(HostileInput, PipesThatCloseEarlyOrDoNotBlock)
{
    const Args wholeCalendar{"date", "--from", "1864-2-8", "--to", "2103-12-31"};
    {
        // A reader that stops early ends the program by SIGPIPE, as any filter.
        PipedCli cli(wholeCalendar);
        cli.CloseInput();
        EXPECT_EQ(cli.ReadLine(std::chrono::seconds(20)).substr(0, 14), R"({"gregorian":")");
        cli.CloseOutput();
        EXPECT_EQ(cli.Wait(), 128 + SIGPIPE);
        EXPECT_EQ(cli.Err(), "");
    }
    {
        // A non-blocking pipe and a slow reader: the program waits for room.
        PipedCli cli(wholeCalendar, true);
        cli.CloseInput();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string out = cli.ReadAll();
        EXPECT_EQ(cli.Wait(), 0) << cli.Err();
        const auto lines = Lines(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.size(), 87620u);  // every day of the calendar
        EXPECT_EQ(lines.back().substr(0, 25), R"({"gregorian":"2103-12-31")");
    }
}

TEST(HostileInput, ABatchAnswersEachLineBeforeWaitingForTheNext)
{
    // A coprocess sends one request and reads its answer before the next.
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        PipedCli cli({"chart", "--batch", "-", "--jobs", jobs});
        for (const std::string& line :
             {BirthLine + " --type year --target 2024", std::string("--birth 1984-13-1"), BirthLine}) {
            SCOPED_TRACE(line);
            cli.Send(line + "\n");
            const std::string answer = cli.ReadLine(std::chrono::seconds(10));
            ASSERT_FALSE(answer.empty()) << "no answer before the next line";
            EXPECT_EQ(answer.back(), '\n');
            EXPECT_TRUE(json::accept(answer)) << answer;
        }
        cli.CloseInput();
        EXPECT_EQ(cli.ReadAll(), "");
        EXPECT_EQ(cli.Wait(), 2);
    }
}

}  // namespace

namespace {

// Starts ziwei-cli with the standard descriptors in `closed` closed and the
// others on /dev/null (input) or on files in `dir` (output and error).
pid_t StartWithClosed(const Args& args, std::initializer_list<int> closed, const TempDir& dir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    for (int fd : closed) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv{const_cast<char*>(ZIWEI_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, ZIWEI_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start ziwei-cli");
    return pid;
}

// The exit status of `pid` once it ends, or -1 (having killed it) when it is
// still running after `timeout`.
int WaitAtMost(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(HostileInput, AClosedStandardInputEndsABatchAtOnce)
{
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        TempDir dir;
        const pid_t pid = StartWithClosed({"chart", "--batch", "-", "--jobs", jobs}, {STDIN_FILENO}, dir);
        EXPECT_EQ(WaitAtMost(pid, std::chrono::seconds(10)), 1) << "-1: still waiting after 10 s";
        EXPECT_EQ(ReadFileBytes(dir / "stdout"), "");
        EXPECT_EQ(ReadFileBytes(dir / "stderr"),
                  "ziwei-cli: --batch: reading standard input failed: " + std::string(std::strerror(EBADF)) + "\n");
    }
}

TEST(HostileInput, NoInternalFileOrPipeTakesAStandardDescriptor)
{
    // A batch with all three closed, waiting on a named pipe for its input:
    // neither the input nor the jobs' wake-up pipe sits on 0, 1 or 2.
    TempDir dir;
    const auto fifo = dir / "requests";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = StartWithClosed({"chart", "--batch", fifo.string(), "--jobs", "2"},
                                      {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, dir);
    int writer = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(writer, 0) << "the batch never opened its input";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its open returns
    for (int fd = 0; fd <= 2; ++fd) {
        std::error_code error;
        const auto target =
            std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error).string();
        SCOPED_TRACE(fd);
        EXPECT_NE(target, fifo.string());
        EXPECT_FALSE(target.starts_with("pipe:")) << target;
    }
    ::close(writer);
    EXPECT_EQ(WaitAtMost(pid, std::chrono::seconds(10)), 0);
}

}  // namespace
