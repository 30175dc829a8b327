#include "cli/stdout_sink.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "core/safe_write.h"

namespace ziwei::cli {

StdoutSink::StdoutSink() { buffer_.reserve(2 * BlockSize); }

void StdoutSink::Write(std::string_view bytes)
{
    buffer_.append(bytes);
    FlushIfFull();
}

void StdoutSink::Flush()
{
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Standard output was left non-blocking by whoever set it up:
                // wait until the reader has made room, as a blocking write would.
                pollfd ready{STDOUT_FILENO, POLLOUT, 0};
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            const int err = errno;
            buffer_.clear();
            throw WriteError(std::string("cannot write to standard output: ") + std::strerror(err));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

}  // namespace ziwei::cli
