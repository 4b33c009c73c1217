// The end signals' handler and its count (POSIX, shared by both platform sets).
#include "platform/EndSignals.h"

#include <signal.h>

#include <atomic>
#include <cstring>

namespace {

// Written by the handler, on whichever thread the signal lands: a lock-free atomic is
// the one thing a handler may touch besides a few system calls.
std::atomic<unsigned> gSignalsCounted{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);
// Read and written on the main thread only.
unsigned gSignalsTaken = 0;
bool gInstalled = false;

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction gPrevious[sizeof kEndSignals / sizeof kEndSignals[0]];

extern "C" void CountEndSignal(int)
{
    gSignalsCounted.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void InstallEndSignals()
{
    gSignalsCounted.store(0);
    gSignalsTaken = 0;
    if (gInstalled) return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = CountEndSignal;
    sigemptyset(&action.sa_mask);
    // A system call the signal lands in goes on: the program looks at the count when
    // its loops next read their messages, and no read or write sees a stray EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i)
        sigaction(kEndSignals[i], &action, &gPrevious[i]);
    gInstalled = true;
}

void RemoveEndSignals()
{
    if (!gInstalled) return;
    for (size_t i = 0; i < sizeof kEndSignals / sizeof kEndSignals[0]; ++i)
        sigaction(kEndSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}

bool EndSignalled()
{
    return gSignalsCounted.load(std::memory_order_relaxed) != 0;
}

bool TakeEndSignal()
{
    const unsigned counted = gSignalsCounted.load(std::memory_order_relaxed);
    if (counted == gSignalsTaken) return false;
    ++gSignalsTaken;
    return true;
}
