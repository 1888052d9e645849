/*
 * Starts real programs with startChild and checks what they are given: a process group, signal
 * settings, descriptors and environment. The children report on themselves: cat prints its own
 * /proc/self/status, and a shell echoes variables and writes to descriptor 9. The helper run()
 * collects that output through a pipe and then reaps the child. Signal mask and environment belong
 * to the whole test process, so the tests that change them put them back.
 */
#include "platform/posix/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/posix/posix_handles.h"

namespace ohm {
namespace {

// Runs `program` with its standard output on a pipe: what it wrote, its
// exit status, and whether it led a process group of its own.
struct Ran {
    std::string out;
    int status = -1;
    bool ownGroup = false;
};

// Takes the program by value because it adds a descriptor of its own to the list.
Ran run(ChildProgram program) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
    program.descriptors.emplace_back(writeEnd.get(), STDOUT_FILENO);
    pid_t pid = -1;
    Ran ran;
    EXPECT_EQ(startChild(program, pid), 0);
    // This process must give up its write end before reading, or the pipe would never report its
    // end and the loop below would hang.
    writeEnd.reset();
    // Asked before waitpid, since a child that has exited keeps its process id only until it is
    // reaped.
    ran.ownGroup = ::getpgid(pid) == pid;
    char buffer[4096];
    // The output is drained before the wait; a child blocked on a full pipe would otherwise never
    // exit.
    for (ssize_t n; (n = ::read(readEnd.get(), buffer, sizeof buffer)) > 0;)
        ran.out.append(buffer, static_cast<std::size_t>(n));
    ::waitpid(pid, &ran.status, 0);
    return ran;
}

// A mask of /proc/self/status ("SigIgn", "SigBlk") as `status` shows it.
unsigned long long maskOf(const std::string& status, const std::string& name) {
    const auto at = status.find(name + ":\t");
    // With all bits set, a missing line makes the check that SIGUSR1 is not ignored fail instead
    // of passing unnoticed.
    if (at == std::string::npos) return ~0ULL;
    // Skips the name, the colon and the tab; the mask is in hexadecimal.
    return std::strtoull(status.c_str() + at + name.size() + 2, nullptr, 16);
}

// Signal n is bit n - 1 of the mask: SIGTERM, number 15, is 0x4000.
unsigned long long bit(int signal) { return 1ULL << (signal - 1); }

TEST(ChildProcess, StartsInAGroupOfItsOwnWithTheSignalsAsAsked) {
    IgnoredSignal ignoredTerm(SIGTERM), ignoredUser(SIGUSR1);
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    // Children inherit the blocked signals, so SIGUSR2 shows whether unblockSignals took effect.
    sigaddset(&blocked, SIGUSR2);
    ::sigprocmask(SIG_BLOCK, &blocked, &previous);
    struct Case {
        bool unblock;
        bool userBlocked;  // SIGUSR2, blocked here
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        ChildProgram cat;
        cat.arguments = {"cat", "/proc/self/status"};  // looked up in PATH
        cat.defaultSignals = {SIGUSR1};
        cat.unblockSignals = c.unblock;
        const Ran ran = run(cat);
        EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0) << ran.status;
        EXPECT_TRUE(ran.ownGroup);
        const unsigned long long ignored = maskOf(ran.out, "SigIgn"), mask = maskOf(ran.out, "SigBlk");
        EXPECT_TRUE(ignored & bit(SIGTERM)) << "an ignored signal stays ignored";
        EXPECT_FALSE(ignored & bit(SIGUSR1)) << "unless it is to have its default";
        EXPECT_EQ((mask & bit(SIGUSR2)) != 0, c.userBlocked) << "unblock " << c.unblock;
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

TEST(ChildProcess, GivesDescriptorsAndTheEnvironmentAsAsked) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
    // A descriptor that keeps its number: nine, the number the command
    // interpreter's start-up script has.
    ASSERT_EQ(::dup3(writeEnd.get(), 9, O_CLOEXEC), 9);
    UniqueFd nine(9);
    ChildProgram sh;
    sh.arguments = {"/bin/sh", "-c", "echo \"$OHM_A $OHM_B\"; echo nine >&9"};
    sh.environment = {"OHM_A=new"};
    // Source and target are the same number. dup2 does nothing in that case and would leave the
    // close-on-exec flag set, so the shell could not write to 9.
    sh.descriptors = {{nine.get(), 9}};
    ::setenv("OHM_A", "old", 1);
    ::setenv("OHM_B", "kept", 1);
    const Ran ran = run(sh);
    ::unsetenv("OHM_A");
    ::unsetenv("OHM_B");
    // The shell has ended and its line waits in the pipe. With both write ends closed, the read
    // returns at once even if nothing was written.
    nine.reset();
    writeEnd.reset();
    char buffer[64] = {};
    const ssize_t n = ::read(readEnd.get(), buffer, sizeof buffer - 1);
    EXPECT_EQ(ran.out, "new kept\n");
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "nine\n");
}

// A failed start comes back as the result of startChild, not as the exit status of a child.
// /dev/null exists but is not executable, hence EACCES.
TEST(ChildProcess, AProgramThatCannotStartIsItsErrorNumber) {
    pid_t pid = -1;
    ChildProgram missing;
    missing.arguments = {"/nonexistent/program"};
    EXPECT_EQ(startChild(missing, pid), ENOENT);
    missing.arguments = {"ohmwise-no-such-program-in-path"};
    EXPECT_EQ(startChild(missing, pid), ENOENT);
    ChildProgram notAProgram;
    notAProgram.arguments = {"/dev/null"};
    EXPECT_EQ(startChild(notAProgram, pid), EACCES);
}

}  // namespace
}  // namespace ohm
