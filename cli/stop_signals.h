// A clean stop on an interrupt: while a StopOnSignals lives, SIGINT, SIGTERM
// and SIGHUP only record that a stop was asked for. Long runs that write
// line after line check StopRequested() between lines, end their output after
// the last complete line and then die by the same signal, so that the caller
// sees the usual status for it. A second such signal ends the process at once.
#pragma once

#include <array>
#include <csignal>

namespace ziwei::cli {

// The signals that ask for a stop.
inline constexpr std::array<int, 3> StopSignals{SIGINT, SIGTERM, SIGHUP};

class StopOnSignals {
public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
};

// A stop signal has arrived since the last StopOnSignals was set up.
bool StopRequested();

// Ends the process by the stop signal that arrived.
[[noreturn]] void DieByStopSignal();

}  // namespace ziwei::cli
