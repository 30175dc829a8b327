#include "cli/stdout_sink.h"

#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "cli/stop_signals.h"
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
    // Emptied even when the write fails, so that nothing is written twice.
    struct Emptied {
        std::string& Buffer;
        ~Emptied() { Buffer.clear(); }
    } emptied{buffer_};
    WriteStdout(buffer_);
}

void WriteStdout(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        std::size_t chunk = left;
        if (StopRequested()) {
            // Stopping: finish the line begun, if any, and write no more.
            if (p == bytes.data() || p[-1] == '\n') DieByStopSignal();
            const void* lineEnd = std::memchr(p, '\n', left);
            if (lineEnd != nullptr) chunk = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - p) + 1;
        }
        const ssize_t n = ::write(STDOUT_FILENO, p, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Standard output was left non-blocking by whoever set it up:
                // wait until the reader has made room, as a blocking write would.
                pollfd ready{STDOUT_FILENO, POLLOUT, 0};
                if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            throw WriteError(std::string("cannot write to standard output: ") + std::strerror(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace ziwei::cli
