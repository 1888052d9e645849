#include "platform/posix/fd_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/posix/posix_handles.h"

namespace ohm {
namespace {

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

// Text longer than the buffer arrives whole and in order, nothing of it
// before the flush that ends a short line, and the stream stays good.
TEST(FdStreamTest, EverythingWrittenArrivesAtTheFlushInOrder) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
    ASSERT_EQ(::fcntl(readEnd.get(), F_SETFL, O_NONBLOCK), 0);
    std::string expected;
    {
        FdStream out(writeEnd.get());
        out << "first ";
        EXPECT_EQ(readAll(readEnd.get()), "") << "nothing goes out before a flush";
        for (int i = 0; i < 2000; ++i) {
            out << i << ' ';
            expected += std::to_string(i) + ' ';
        }
        out << std::flush;
        EXPECT_TRUE(out.good());
        expected = "first " + expected;
        EXPECT_EQ(readAll(readEnd.get()), expected);
        out << "last";
    }  // the stream's end sends what is left
    EXPECT_EQ(readAll(readEnd.get()), "last");
}

TEST(FdStreamTest, AFailedWriteFailsTheStream) {
    UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    ASSERT_GE(full.get(), 0);
    FdStream out(full.get());
    out << "Result =  6\n";
    EXPECT_TRUE(out.good()) << "still only in the buffer";
    EXPECT_FALSE(out.flush().good());
}

// The end of the input and a read that fails end the lines alike, but only
// the failure leaves the stream bad: a folder cannot be read, a closed pipe
// has ended.
TEST(FdStreamTest, AFailedReadIsToldFromTheEnd) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    UniqueFd readEnd(fds[0]);
    {
        UniqueFd writeEnd(fds[1]);
        ASSERT_EQ(::write(writeEnd.get(), "1\n2", 3), 3);
    }
    UniqueFd folder(::open("/", O_RDONLY | O_CLOEXEC));
    ASSERT_GE(folder.get(), 0);
    // A non-blocking pipe whose writer is not done yet: its input is waited for.
    int late[2];
    ASSERT_EQ(::pipe2(late, O_CLOEXEC | O_NONBLOCK), 0);
    UniqueFd lateRead(late[0]);
    std::thread writer([end = late[1]] {
        ::usleep(20000);
        (void)!::write(end, "3\n", 2);
        ::close(end);
    });
    const struct {
        int fd;
        std::string lines;
        bool bad;
    } table[] = {{readEnd.get(), "1|2|", false}, {folder.get(), "", true}, {lateRead.get(), "3|", false}};
    for (const auto& k : table) {
        FdInputStream in(k.fd);
        std::string lines;
        for (std::string line; std::getline(in, line);) lines += line + "|";
        EXPECT_EQ(lines, k.lines);
        EXPECT_EQ(in.bad(), k.bad) << k.lines;
        EXPECT_TRUE(in.eof() || in.bad());
    }
    writer.join();
}

}  // namespace
}  // namespace ohm
