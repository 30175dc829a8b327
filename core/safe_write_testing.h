// The system calls behind WriteFileSafely, made replaceable so that tests can
// let a save fail at the step they choose (a write that stops midway, a
// failing flush or close). Not for use outside the core and its tests.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace ziwei::detail {

struct TFileOps {
    std::function<ssize_t(int fd, const void* buf, std::size_t count)> Write;
    std::function<int(int fd)> Sync;
    std::function<int(int fd)> Close;
};

// The real system calls: write(2), fsync(2) and close(2).
TFileOps SystemFileOps();

// WriteFileSafely with the given operations on the temporary file; with
// `ownerOnly` the file is readable and writable by its owner alone.
void WriteFileSafely(const std::filesystem::path& target, std::string_view bytes, const TFileOps& ops,
                     bool ownerOnly = false);

}  // namespace ziwei::detail
