// Writing a file so that a failure never costs the user the file that was
// there before: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the target.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ziwei {

// Why a file could not be written, for a window to say in its own words.
enum class TWriteProblem {
    System,        // the system refused: SystemError() is its errno
    DanglingLink,  // a symbolic link to a file that does not exist
    LinkLoop,      // a symbolic link that leads round in a loop
};

// A failed write; what() holds the system's error text (and the path).
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    WriteError(std::filesystem::path target, TWriteProblem problem, int systemError, const std::string& message)
        : std::runtime_error(message), target_(std::move(target)), problem_(problem), systemError_(systemError)
    {}
    // The file that was to be written; empty for standard output.
    const std::filesystem::path& Target() const noexcept { return target_; }
    TWriteProblem Problem() const noexcept { return problem_; }
    int SystemError() const noexcept { return systemError_; }

private:
    std::filesystem::path target_;
    TWriteProblem problem_ = TWriteProblem::System;
    int systemError_ = 0;
};

// Writes `bytes` to `target`, replacing it only once every byte is on disk.
// On failure the earlier file is intact, no temporary file is left behind, and
// WriteError is thrown. A symbolic link to a regular file updates that file
// and stays a link. An existing device, FIFO or terminal is written directly
// (there is no earlier content to keep); a symbolic link that leads to no file
// or round in a loop is refused and left as it is. While the temporary file
// exists, SIGINT, SIGTERM and SIGHUP remove it before the process dies, and a
// file size limit fails the save instead of killing the process.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes);

// The same for a file of personal data: it ends up readable and writable by
// its owner alone (0600), whatever the umask, also where it replaces a file
// that others could read.
void WriteOwnerOnlyFileSafely(const std::filesystem::path& target, std::string_view bytes);

}  // namespace ziwei
