/*
 * Collects stream output in a fixed buffer that drain empties to the descriptor when it fills, at
 * a flush and at destruction.
 */
#include "platform/posix/fd_stream.h"

#include <string_view>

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

}  // namespace ohm
