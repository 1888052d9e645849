#pragma once
// An output stream onto a file descriptor, for the command line's standard
// output and error. The standard library's own streams (std::cout) are made
// before main() at every start, full screen too, where they cost the first
// frame some 0.15 ms; these are made only when the command line runs.
#include <array>
#include <istream>
#include <ostream>
#include <streambuf>

namespace ohm {

// Buffers what is written and hands it to the descriptor whole at each flush
// (and whenever the buffer fills); a failed write fails the stream.
class FdBuffer : public std::streambuf {
public:
    explicit FdBuffer(int fd);
    ~FdBuffer() override;
    FdBuffer(const FdBuffer&) = delete;
    FdBuffer& operator=(const FdBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    int fd_;
    std::array<char, 4096> buffer_{};
};

class FdStream : public std::ostream {
public:
    explicit FdStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

private:
    FdBuffer buffer_;
};

// An input stream from a file descriptor, for the command line's standard
// input: read a buffer at a time; a failed read ends the input with the
// stream's bad state (bad()), the end of the input with its end state only.
class FdInputBuffer : public std::streambuf {
public:
    explicit FdInputBuffer(int fd) : fd_(fd) {}
    FdInputBuffer(const FdInputBuffer&) = delete;
    FdInputBuffer& operator=(const FdInputBuffer&) = delete;

protected:
    int_type underflow() override;

private:
    int fd_;
    std::array<char, 4096> buffer_{};
};

class FdInputStream : public std::istream {
public:
    explicit FdInputStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

private:
    FdInputBuffer buffer_;
};

}  // namespace ohm
