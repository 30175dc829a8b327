// Runs a program as a child process with its standard input fed from a
// string and its standard output and standard error captured separately
// (through files, so that large outputs never block), and a scratch folder
// that is removed with everything in it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/scratch_files.h"

extern char** environ;

namespace ziwei::testing {

struct ProcessResult {
    int Status = -1;         // exit status, or 128 + signal number
    std::string Out;         // standard output, byte for byte
    std::string Err;         // standard error
    long MaxResidentKb = 0;  // the child's peak resident set size in KB (OutputTo::Discard only)
};

// Where the child's standard output goes. A child whose output is discarded
// is also measured for its peak resident set size.
enum class OutputTo { Capture, Discard };

// Runs `program` with `args` and waits for it.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                std::string_view input = {}, OutputTo output = OutputTo::Capture)
{
    TempDir io;
    const auto inPath = io / "stdin";
    const auto outPath = io / "stdout";
    const auto errPath = io / "stderr";
    WriteFileBytes(inPath, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     output == OutputTo::Capture ? outPath.c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // A watched child is started through peak_resident, which reports the
    // child's own peak: started from here it would count this test's memory
    // (its inputs of megabytes included) as its own.
    const auto peakPath = io / "peak";
    const std::string starter = output == OutputTo::Discard ? ZIWEI_PEAK_RESIDENT_PATH : program;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(starter.c_str()));
    if (output == OutputTo::Discard) {
        argv.push_back(const_cast<char*>(peakPath.c_str()));
        argv.push_back(const_cast<char*>(program.c_str()));
    }
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, starter.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    ProcessResult r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.Out = ReadFileBytes(outPath);
    r.Err = ReadFileBytes(errPath);
    if (output == OutputTo::Discard && std::filesystem::exists(peakPath))
        r.MaxResidentKb = std::atol(ReadFileBytes(peakPath).c_str());
    return r;
}

// Runs the ziwei-cli under test.
inline ProcessResult RunCli(const std::vector<std::string>& args, std::string_view input = {},
                            OutputTo output = OutputTo::Capture)
{
    return RunProcess(ZIWEI_CLI_PATH, args, input, output);
}

// The lines of `text`, split at "\n" (a final "\n" ends the last line).
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A refused command: status 2, nothing on standard output, and exactly one
// line on standard error that names the problem (contains `phrase`).
inline ::testing::AssertionResult IsUsageError(const ProcessResult& r, std::string_view phrase)
{
    if (r.Status != 2) return ::testing::AssertionFailure() << "status " << r.Status << ", stderr: " << r.Err;
    if (!r.Out.empty()) return ::testing::AssertionFailure() << "stdout not empty: " << r.Out;
    if (r.Err.empty() || r.Err.back() != '\n' || r.Err.find('\n') != r.Err.size() - 1)
        return ::testing::AssertionFailure() << "stderr is not one line: [" << r.Err << "]";
    if (r.Err.rfind("ziwei-cli: ", 0) != 0) return ::testing::AssertionFailure() << "no program prefix: " << r.Err;
    if (r.Err.find(phrase) == std::string::npos)
        return ::testing::AssertionFailure() << "stderr lacks \"" << phrase << "\": " << r.Err;
    return ::testing::AssertionSuccess();
}

}  // namespace ziwei::testing
