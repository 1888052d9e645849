#include "platform/posix/fd_stream.h"

#include <cerrno>
#include <ios>
#include <string_view>

#include <poll.h>
#include <unistd.h>

#include "platform/posix/posix_io.h"

namespace ohm {

FdBuffer::FdBuffer(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

FdBuffer::~FdBuffer() { drain(); }

bool FdBuffer::drain() {
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Only the pointers are reset, so `pending` still sees its bytes; they are dropped even if the
    // write fails.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return pending.empty() || writeFully(fd_, pending);
}

FdBuffer::int_type FdBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int FdBuffer::sync() { return drain() ? 0 : -1; }

FdInputBuffer::int_type FdInputBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = -1;
    for (;;) {
        got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got >= 0) break;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        // A descriptor left non-blocking by whoever made it: wait for input.
        pollfd ready{fd_, POLLIN, 0};
        ::poll(&ready, 1, -1);
    }
    // The stream turns the exception into its bad state: a failed read is
    // told apart from the end of the input.
    if (got < 0) throw std::ios_base::failure("read failed");
    if (got == 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
}

}  // namespace ohm
