// Standard output as a byte sink: bytes are collected in a buffer and written
// in blocks, exactly as given (no newline translation, nothing added). A
// failed write (a full disk, a closed pipe) raises WriteError.
//
// Once a stop signal has been recorded (see stop_signals.h), a write ends
// after the last complete line and the process dies by that signal: the
// reader of a long run never gets half a line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace ziwei::cli {

class StdoutSink {
public:
    static constexpr std::size_t BlockSize = 1 << 16;

    StdoutSink();
    StdoutSink(const StdoutSink&) = delete;
    StdoutSink& operator=(const StdoutSink&) = delete;

    // The buffer to append to; call FlushIfFull after each piece.
    std::string& Buffer() { return buffer_; }
    void Write(std::string_view bytes);
    void FlushIfFull()
    {
        if (buffer_.size() >= BlockSize) Flush();
    }
    // Writes out everything collected so far.
    void Flush();

private:
    std::string buffer_;
};

// Writes `bytes` to standard output at once, as StdoutSink::Flush does.
void WriteStdout(std::string_view bytes);
}  // namespace ziwei::cli
