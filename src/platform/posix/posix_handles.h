#pragma once
// Small owners of operating-system resources, for the platform's own use.
#include <signal.h>
#include <unistd.h>

#include <utility>

namespace ohm {

// A file descriptor closed on every path out.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&&) = delete;

    int get() const { return fd_; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor held and takes `fd` instead.
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Ignores a signal for as long as it lives, so that a write the signal would
// interrupt fails with an error number instead (SIGPIPE: EPIPE, SIGXFSZ: EFBIG).
class IgnoredSignal {
public:
    explicit IgnoredSignal(int signal) : signal_(signal) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(signal_, &ignore, &old_) == 0;
    }
    ~IgnoredSignal() {
        if (restore_) ::sigaction(signal_, &old_, nullptr);
    }
    IgnoredSignal(const IgnoredSignal&) = delete;
    IgnoredSignal& operator=(const IgnoredSignal&) = delete;

private:
    int signal_;
    struct sigaction old_ {};
    bool restore_;
};

}  // namespace ohm
