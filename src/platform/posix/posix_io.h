#pragma once
// Small system-call helpers the platform's adapters share: writing a whole
// buffer, and the monotonic clock.
#include <cstdint>
#include <string_view>

namespace ohm {

// Writes all of `bytes` to `fd`, going on after an interruption and waiting
// while a non-blocking descriptor is full; false when the descriptor fails
// (the terminal or the reader is gone). Async-signal-safe.
bool writeFully(int fd, std::string_view bytes);

// The monotonic clock, in nanoseconds and in milliseconds, from any start.
std::int64_t monotonicNs();
long nowMs();
// The same clock as the kernel last noted it: it moves in steps of its tick
// (1-10 ms) and costs a tenth of monotonicNs() to read; the fine clock where
// there is no such clock.
std::int64_t coarseMonotonicNs();

}  // namespace ohm
