#include "cli/stop_signals.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>

namespace ziwei::cli {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores into an atomic");

std::array<struct sigaction, StopSignals.size()> previous{};

extern "C" void RecordStop(int sig) { stopSignal.store(sig, std::memory_order_relaxed); }

}  // namespace

StopOnSignals::StopOnSignals()
{
    stopSignal.store(0);
    struct sigaction action {};
    action.sa_handler = RecordStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read or write blocked at the moment of the signal
    // returns, so the run notices the stop. SA_RESETHAND: a second signal
    // takes its default action and ends the process at once.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < StopSignals.size(); ++i) {
        sigaction(StopSignals[i], nullptr, &previous[i]);
        // A signal ignored when the program started (a background job, nohup)
        // stays ignored.
        if (previous[i].sa_handler != SIG_IGN) sigaction(StopSignals[i], &action, nullptr);
    }
}

StopOnSignals::~StopOnSignals()
{
    for (std::size_t i = 0; i < StopSignals.size(); ++i) sigaction(StopSignals[i], &previous[i], nullptr);
}

bool StopRequested() { return stopSignal.load(std::memory_order_relaxed) != 0; }

void DieByStopSignal()
{
    const int sig = stopSignal.load();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::_Exit(128 + sig);  // not reached: the default action of a stop signal ends the process
}

}  // namespace ziwei::cli
