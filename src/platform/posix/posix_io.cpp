/*
 * Retries write() until all bytes are taken or a lasting error comes, and reads the monotonic
 * clock, where the coarse reading falls back on the fine one.
 */
#include "platform/posix/posix_io.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace ohm {

bool writeFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Waits at most 100 ms at a time, then tries the write again; the whole call has
                // no time limit.
                pollfd pfd{fd, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
                continue;
            }
            return false;
        }
        // A write may take only part: with 4 of 10 bytes taken, 6 remain from p + 4.
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::int64_t monotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long nowMs() { return static_cast<long>(monotonicNs() / 1000000); }

std::int64_t coarseMonotonicNs() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec ts{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) == 0)
        return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
#endif
    return monotonicNs();
}

}  // namespace ohm
