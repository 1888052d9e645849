// A key poll that finds no key, as long work makes between its steps: the
// terminal front end on a pseudo-terminal that sends nothing, against one
// look at the kernel's coarse clock, which every poll makes to decide whether
// the signals, the window size and the terminal are due to be looked at, and
// one look at the fine monotonic clock.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/console.h"
#include "platform/posix/posix_io.h"
#include "platform/terminal/terminal_front_end.h"

namespace {

void BM_PollWithNoKeyWaiting(benchmark::State& state) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    // What the front end writes is taken away, so that it never waits to write.
    std::atomic<bool> done{false};
    std::thread drain([&] {
        char buf[4096];
        while (!done) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && ::read(master, buf, sizeof buf) <= 0) break;
        }
    });
    {
        ohm::Console console;
        ohm::TerminalFrontEnd terminal(console, ohm::TerminalCaps{}, slave, slave);
        benchmark::DoNotOptimize(terminal.readKey());  // the first frame and the key table
        for (auto _ : state) benchmark::DoNotOptimize(terminal.readKey());
    }
    done = true;
    drain.join();
    ::close(slave);
    ::close(master);
}
BENCHMARK(BM_PollWithNoKeyWaiting);

void BM_BaselineCoarseClockLook(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ohm::coarseMonotonicNs());
}
BENCHMARK(BM_BaselineCoarseClockLook);

void BM_BaselineFineClockLook(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ohm::monotonicNs());
}
BENCHMARK(BM_BaselineFineClockLook);

}  // namespace
